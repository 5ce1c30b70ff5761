// Ships in the physics world: the cost of copying one from its template and building its body
// (against building the same body with bare Box2D), the cost of a frame of N ships stepped by
// their strategies plus the world step (against the world step alone, on the same world), for
// N from 10 to 1,000, and a frame of a busy stage (40 ships, 10 swords in flight).
// Growth is linear when "us_per_ship" and "vs_box2d_step" stay flat as N grows; every size keeps
// the same crowding ("overlaps_per_ship"), so no size pays for more neighbours than another.
// Medians of five runs are printed; machine load still shows in the absolute times.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "engine/files.h"
#include "engine/ref.h"
#include "game/board/board.h"
#include "game/entities/en_ship.h"
#include "game/entities/units.h"

namespace {

const eng::Rect kVisible(-1000, -1000, 3000, 4000);
constexpr float kDt = 1.0f / 60;

cBoard* loadedBoard() {
    eng::FileUtils::instance().setContentRoot(BT_ASSETS);
    eng::FileUtils::instance().setSearchPaths({"hd"});
    cBoard* board = new cBoard();
    board->initScene();
    board->loadXML();
    board->loadGameLibFromXML("levels/g_lib.xml");
    board->loadLevelsFromXML("levels/levels.xml");
    return board;
}

void dropBoard(cBoard* board) {
    board->removeAllChildren();
    board->release();
    eng::AutoreleasePool::current().drain();
}

// A ship as the board makes one: copied from a shield, set at its wave line's height plus the
// template's own offset, facing its direction, given a strategy, placed once.
cEnShip* makeShip(cBoard* board, size_t kind, eng::Vec2 at, int direction) {
    const sShieldInLib& shield = board->m_shields[kind % board->m_shields.size()];
    cEnShip* ship = static_cast<cEnShip*>(board->createEntinityByType(toShip));
    board->getPlayLayer()->addChild(ship);
    ship->loadFromEntity(shield.m_entity);
    ship->setShipLife(3);
    ship->m_position = eng::Vec2(at.x, at.y + shield.m_entity->m_position.y);
    ship->m_direction = direction;
    ship->create_phisic_obj(board->getWorld());
    ship->showAnimate(direction < 0 ? "left" : "right", direction >= 0, 0);
    ship->m_strategic = board->m_strategics[kind % board->m_strategics.size()];
    ship->pre_work();
    ship->showPicture();
    ship->updatePicturePos(kVisible);
    return ship;
}

void removeEntity(cBoard* board, cEntity* e) {
    e->destroy_all_joints(board->getWorld());
    e->destroy_all_body(board->getWorld());
    e->removeFromParent();
}

// Ten ships fill a field: five wave lines 70 pixels apart, two ships 420 pixels apart on each,
// each line with its own direction. Larger scenes are copies of that field laid out in a grid
// far enough apart (5,000 by 1,000 pixels) that ships of different fields never meet in five
// seconds of play, and near enough to the origin that no body reaches Box2D's bounds.
constexpr size_t kShipsPerField = 10, kLinesPerField = 5, kFieldsPerRow = 10;

cEnShip* makeFieldShip(cBoard* board, size_t i) {
    size_t field = i / kShipsPerField, k = i % kShipsPerField;
    size_t line = k % kLinesPerField, slot = k / kLinesPerField;
    eng::Vec2 origin((float(field % kFieldsPerRow) - 4.5f) * 5000, float(field / kFieldsPerRow) * 1000);
    eng::Vec2 at = origin + eng::Vec2(-300 + float(slot) * 420 + float(line) * 84, 200 + float(line) * 70);
    return makeShip(board, k, at, line % 2 ? 1 : -1);
}

// Broad-phase neighbours of the ships' proxies on other bodies, per ship: the crowding that the
// pair search pays for.
double overlapsPerShip(b2World* world, const std::vector<cEnShip*>& ships) {
    struct Count : b2QueryCallback {
        const b2Body* self = nullptr;
        long n = 0;
        bool ReportFixture(b2Fixture* f) override {
            n += f->GetBody() != self;
            return true;
        }
    } count;
    for (cEnShip* s : ships) {
        count.self = s->getBody();
        for (b2Fixture* f = s->getBody()->GetFixtureList(); f; f = f->GetNext())
            for (int c = 0; c < f->GetShape()->GetChildCount(); ++c) world->QueryAABB(&count, f->GetAABB(c));
    }
    return double(count.n) / double(ships.size());
}

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// One frame as the board runs it: the world step, then every entity moved and drawn in order.
// Returns the time of the world step alone.
template <class Entities>
double frame(b2World* world, const Entities& entities, double& whole) {
    auto start = Clock::now();
    world->Step(kDt, 10, 10);
    auto stepped = Clock::now();
    for (cEntity* e : entities) {
        float t = kDt;
        e->math_move(t);
        e->updatePicturePos(kVisible);
    }
    whole += seconds(start, Clock::now());
    return seconds(start, stepped);
}

void BM_ShipFromTemplate(benchmark::State& state) {
    srand48(1);
    cBoard* board = loadedBoard();
    size_t i = 0;
    double total = 0;
    long n = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        cEnShip* ship = makeFieldShip(board, i++ % kShipsPerField);
        total += seconds(start, Clock::now());
        ++n;
        state.PauseTiming();
        removeEntity(board, ship);
        eng::AutoreleasePool::current().drain();
        // Box2D lets go of a removed body's broad-phase entries at the next step, as in play.
        board->getWorld()->Step(0, 1, 1);
        state.ResumeTiming();
    }
    // The same body and fixtures built straight with Box2D: the floor of what a ship can cost.
    const int rounds = 2000;
    b2World* world = board->getWorld();
    auto start = Clock::now();
    for (int r = 0; r < rounds; ++r) {
        b2BodyDef def;
        def.type = b2_kinematicBody;
        b2Body* body = world->CreateBody(&def);
        const std::vector<b2Vec2>& pts = *board->m_shields[size_t(r) % board->m_shields.size()].m_entity->m_points;
        for (size_t p = 0; p + 4 <= pts.size(); p += 4) {
            b2PolygonShape polygon;
            polygon.Set(&pts[p], 4);
            body->CreateFixture(&polygon, 1);
        }
        world->DestroyBody(body);
        world->Step(0, 1, 1);
    }
    double bare = seconds(start, Clock::now()) / rounds;
    state.counters["us_per_ship"] = total / double(n) * 1e6;
    state.counters["vs_bare_body"] = (total / double(n)) / bare;
    dropBoard(board);
}
BENCHMARK(BM_ShipFromTemplate)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FrameOfShips(benchmark::State& state) {
    srand48(1);
    cBoard* board = loadedBoard();
    std::vector<cEnShip*> ships;
    for (long i = 0; i < state.range(0); ++i) ships.push_back(makeFieldShip(board, size_t(i)));
    b2World* world = board->getWorld();
    double step = 0, whole = 0;
    for (auto _ : state) step += frame(world, ships, whole);
    double perShip = 1e6 / double(state.iterations()) / double(ships.size());
    state.counters["us_per_ship"] = whole * perShip;
    state.counters["box2d_us_per_ship"] = step * perShip;
    state.counters["entities_us_per_ship"] = (whole - step) * perShip;
    state.counters["vs_box2d_step"] = whole / step;
    state.counters["overlaps_per_ship"] = overlapsPerShip(world, ships);
    for (cEnShip* s : ships) removeEntity(board, s);
    dropBoard(board);
}
// Every size runs the same five seconds of play, so the ships have spread the same way.
BENCHMARK(BM_FrameOfShips)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(300)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// A busy stage: 40 ships on ten wave lines across the 750-pixel field and its margins, and ten
// swords in flight, each thrown again from the bottom when it has passed the top or has been
// out for three seconds (a sword that struck a ship glances off it here: no board handles the
// hit). Flying parts have no bodies and are moved by the board, not by this loop.
void BM_PlayFrame(benchmark::State& state) {
    srand48(1);
    cBoard* board = loadedBoard();
    b2World* world = board->getWorld();
    std::vector<cEntity*> entities;
    for (size_t i = 0; i < 40; ++i) {
        size_t line = i % 10, slot = i / 10;
        int direction = line % 2 ? 1 : -1;
        float x = -300 + float(slot) * 340 + float(line) * 30;
        entities.push_back(makeShip(board, i, eng::Vec2(x, 300 + float(line) * 75), direction));
    }
    std::vector<cEntity*> swords;
    for (size_t i = 0; i < 10; ++i) {
        cEntity* sword = board->createEntinityByType(toKnife);
        board->getPlayLayer()->addChild(sword);
        sword->loadFromEntity(board->m_swordTemplate);
        sword->m_position = eng::Vec2(40 + float(i) * 70, -160);
        sword->create_phisic_obj(world);
        sword->getBody()->SetBullet(true);
        sword->pre_work();
        sword->showPicture();
        swords.push_back(sword);
        entities.push_back(sword);
    }
    std::vector<int> out(swords.size());
    auto throwSwords = [&](long frameIndex) {
        for (size_t i = 0; i < swords.size(); ++i) {
            b2Body* body = swords[i]->getBody();
            if (frameIndex != long(i) * 18 && body->GetPosition().y * kPixelsPerMetre < 1400 && ++out[i] < 180)
                continue;
            out[i] = 0;
            body->SetTransform(b2Vec2((40 + float(lrand48() % 670)) * kMetresPerPixel, -160 * kMetresPerPixel), 0);
            body->SetAngularVelocity(0);
            body->SetLinearVelocity(b2Vec2(0, 14));
        }
    };
    double step = 0, whole = 0;
    long frames = 0;
    for (auto _ : state) {
        throwSwords(frames++);
        step += frame(world, entities, whole);
    }
    state.counters["sim_us"] = whole / double(frames) * 1e6;
    state.counters["box2d_us"] = step / double(frames) * 1e6;
    state.counters["vs_box2d_step"] = whole / step;
    for (cEntity* e : entities) removeEntity(board, e);
    dropBoard(board);
}
BENCHMARK(BM_PlayFrame)->Iterations(600)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
