// Ships in the physics world: the cost of copying one from its template and building its body
// (against building the same body with bare Box2D), and the cost of a frame of N ships stepped
// by their strategies plus the world step (against the world step alone), for N from 10 to
// 1,000: "vs_box2d_step" should stay near flat as N grows, and "us_per_ship" flat.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "engine/files.h"
#include "engine/ref.h"
#include "game/board/board.h"
#include "game/entities/en_ship.h"

namespace {

const eng::Rect kVisible(-1000, -1000, 3000, 4000);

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

// A ship as the board makes one: copied from a shield, placed on a line, given a strategy.
cEnShip* makeShip(cBoard* board, size_t i) {
    const sShieldInLib& shield = board->m_shields[i % board->m_shields.size()];
    cEnShip* ship = static_cast<cEnShip*>(board->createEntinityByType(toShip));
    board->getPlayLayer()->addChild(ship);
    ship->loadFromEntity(shield.m_entity);
    // Twelve lines, ships 420 pixels apart along each: the density stays that of a busy stage
    // however many ships there are.
    ship->m_position = eng::Vec2(-300 + float(i / 12) * 420, 200 + float(i % 12) * 70);
    ship->m_direction = i % 2 ? 1 : -1;
    ship->create_phisic_obj(board->getWorld());
    ship->showAnimate(ship->m_direction < 0 ? "left" : "right", ship->m_direction >= 0, 0);
    ship->m_strategic = board->m_strategics[i % board->m_strategics.size()];
    ship->setShipLife(3);
    ship->pre_work();
    ship->showPicture();
    return ship;
}

void removeShip(cBoard* board, cEnShip* ship) {
    ship->destroy_all_joints(board->getWorld());
    ship->destroy_all_body(board->getWorld());
    ship->removeFromParent();
}

// The same body and fixtures built straight with Box2D: the floor of what a ship can cost.
void bareShipBody(b2World* world, const cEntity* shield) {
    b2BodyDef def;
    def.type = b2_kinematicBody;
    b2Body* body = world->CreateBody(&def);
    const std::vector<b2Vec2>& pts = *shield->m_points;
    for (size_t i = 0; i + 4 <= pts.size(); i += 4) {
        b2PolygonShape p;
        p.Set(&pts[i], 4);
        body->CreateFixture(&p, 1);
    }
    world->DestroyBody(body);
    world->Step(0, 1, 1);
}

void BM_ShipFromTemplate(benchmark::State& state) {
    srand48(1);
    cBoard* board = loadedBoard();
    size_t i = 0;
    double total = 0;
    long n = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        cEnShip* ship = makeShip(board, i++);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++n;
        state.PauseTiming();
        removeShip(board, ship);
        eng::AutoreleasePool::current().drain();
        // Box2D lets go of a removed body's broad-phase entries at the next step, as in play.
        board->getWorld()->Step(0, 1, 1);
        state.ResumeTiming();
    }
    const int rounds = 2000;
    auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < rounds; ++r) bareShipBody(board->getWorld(), board->m_shields[size_t(r) % board->m_shields.size()].m_entity);
    double bare = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
    state.counters["us_per_ship"] = total / double(n) * 1e6;
    state.counters["vs_bare_body"] = (total / double(n)) / bare;
    dropBoard(board);
}
BENCHMARK(BM_ShipFromTemplate)->Unit(benchmark::kMicrosecond);

void BM_FrameOfShips(benchmark::State& state) {
    srand48(1);
    cBoard* board = loadedBoard();
    std::vector<cEnShip*> ships;
    for (long i = 0; i < state.range(0); ++i) ships.push_back(makeShip(board, size_t(i)));
    b2World* world = board->getWorld();
    const float dt = 1.0f / 60;
    double stepOnly = 0, whole = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        world->Step(dt, 10, 10);
        auto stepped = std::chrono::steady_clock::now();
        for (cEnShip* s : ships) {
            float t = dt;
            s->math_move(t);
            s->updatePicturePos(kVisible);
        }
        auto end = std::chrono::steady_clock::now();
        stepOnly += std::chrono::duration<double>(stepped - start).count();
        whole += std::chrono::duration<double>(end - start).count();
    }
    double frames = double(state.iterations());
    state.counters["us_per_ship"] = whole / frames / double(ships.size()) * 1e6;
    state.counters["entities_us_per_ship"] = (whole - stepOnly) / frames / double(ships.size()) * 1e6;
    state.counters["vs_box2d_step"] = whole / stepOnly;
    for (cEnShip* s : ships) removeShip(board, s);
    dropBoard(board);
}
// Every size runs the same five seconds of play, so the ships have spread the same way.
BENCHMARK(BM_FrameOfShips)->Arg(10)->Arg(100)->Arg(1000)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
