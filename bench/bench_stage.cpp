// A busy stage as the player sees it: 40 ships on their wave lines with their pickups and ropes,
// 10 swords in flight, 300 flying parts and the HUD's 26 water rows, the board in play. One frame
// is the engine's whole frame (every step, the board's status machine, physics, contacts,
// entities, parts, then visiting, batching and drawing) and is set, in the same run and frame by
// frame, against the sum of two floors: Box2D's own Step on the same world (as Box2D times it)
// and a bare OpenGL loop drawing as many sprites, of the same sizes, in one call ("vs_floor").
// The board's step alone (the simulation) is also set against Box2D's Step ("sim_vs_box2d").
// Both are also measured in the main thread's CPU time ("cpu_vs_floor"): the software rasteriser
// draws on threads of its own, so wall time shows its fill rate, while the main thread's CPU is
// what a phone, whose GPU draws beside the CPU, would spend.
// Needs a display: run under Xvfb.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include <time.h>

#include "bare_gl.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/layer.h"
#include "engine/ref.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "game/board/board.h"
#include "game/entities/en_ship.h"
#include "game/menus/game_menu.h"
#include "game/widgets/picture.h"

namespace {

constexpr int kW = 750, kH = 1334;
constexpr float kDt = 1.0f / 60;
constexpr size_t kShips = 40, kSwords = 10, kParts = 300;

bool haveGL() { return bench::haveGL(kW, kH); }

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }
double threadCpuSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// ---- the stage --------------------------------------------------------------------------------

// Ships that sail two seconds one way and two back, so the field stays full for the whole run.
sStrategicLib patrol() {
    // Type, direction, speed (metres per second), start, cruise and end times.
    const sStrategicRotate out{1, 1, 3, 0.5f, 2, 0.5f};
    const sStrategicRotate back{1, -1, 3, 0.5f, 2, 0.5f};
    return sStrategicLib{"patrol", {out, back}};
}

struct Stage {
    eng::Scene* scene = nullptr;
    cGameMenu* hud = nullptr;
    cBoard* board = nullptr;

    Stage() {
        eng::FileUtils::instance().setContentRoot(BT_ASSETS);
        eng::FileUtils::instance().setSearchPaths({"hd"});
        eng::Director& d = eng::Director::instance();
        d.setFrameSize(eng::Size(kW, kH));
        d.setDesignResolution(eng::Size(kW, kH), eng::ResolutionPolicy::FixedWidth);
        d.setRenderer(std::make_unique<eng::Renderer>(eng::makeGLBackend()));
        scene = eng::Scene::create();
        d.runScene(scene);

        hud = eng::make<cGameMenu>();
        hud->loadFromXML("xml/gamemenu.xml");
        scene->addChild(hud);
        hud->showBattle();

        board = new cBoard();
        board->initScene();
        board->loadXML();
        board->loadGameLibFromXML("levels/g_lib.xml");
        board->buildWaves(hud->waterRows);
        board->m_strategics.push_back(patrol());
        scene->addChild(board);
        // The frame runs the board's step itself, to time it apart from the rest.
        board->unscheduleUpdate();
        addShips();
        board->m_status = bsPlay;
        board->m_lives = 1 << 20;
        board->m_targetsLeft = 1 << 20;
        board->m_swordSupply = 1 << 30;
        board->m_flightLimit = int(kSwords);
        board->SetSword("iron");
        board->addNewSworld();
    }

    ~Stage() {
        board->destroyAllLive();
        eng::Director::instance().reset();
        board->release();
        eng::AutoreleasePool::current().drain();
    }

    // Ships that show up anywhere on ten lines of the field, carrying their pickups and ropes,
    // life enough never to break, each far enough from the edge it heads for that its patrol
    // never takes it off the field.
    void addShips() {
        const char* looks[] = {"brig", "junk", "galleon", "boss", "sloop"};
        for (size_t i = 0; i < kShips; ++i) {
            sLevelShip line;
            line.m_enemy = skBlocker;
            line.m_dir = i % 2 ? 1 : -1;
            line.m_randPosX = line.m_dir > 0 ? eng::Vec2(-100, 580) : eng::Vec2(40, 700);
            line.m_skins = {sLevelShipSkins{"patrol", looks[i % 5], 1 << 20, int(2 + i % 10)}};
            board->addNewShip(line);
        }
    }

    // One frame of the game: the board's step (timed on its own, the simulation), then every
    // other step and the drawing. Returns the simulation's seconds.
    double frame() {
        auto start = Clock::now();
        board->update(kDt);
        double sim = seconds(start, Clock::now());
        eng::Director::instance().drawFrame(kDt);
        glFinish();
        return sim;
    }

    std::vector<cIdol*> live(int32_t type) const {
        std::vector<cIdol*> out;
        for (cIdol* idol : board->m_live)
            if (idol->m_type == type && idol->getBody() && !idol->m_deleteMark) out.push_back(idol);
        return out;
    }

    // What the player and the ships' breaking keep up: ten swords thrown from random places,
    // and pieces of broken ships.
    void topUp() {
        board->m_swordsInFlight = int(live(gocSword).size());
        while (board->m_swordsInFlight < int(kSwords) && board->m_waitingSword)
            board->create_and_fire_knife(eng::Vec2(float(40 + lrand48() % 670), 0));
        std::vector<cIdol*> ships = live(gocShip);
        while (board->m_parts.size() < kParts && !ships.empty())
            board->convertToBrokenAnyIdol(ships[size_t(lrand48()) % ships.size()]);
    }
};

// ---- the floor of drawing ---------------------------------------------------------------------

struct Rect4 {
    eng::Vec2 corner[4];
};

// Every sprite the frame drew, as its four corners on screen.
void drawnSprites(eng::Node* n, std::vector<Rect4>& out) {
    if (!n->isVisible()) return;
    if (auto* s = dynamic_cast<eng::Sprite*>(n); s && s->texture()) {
        eng::Affine m = s->nodeToWorldTransform();
        eng::Size size = s->contentSize();
        out.push_back(Rect4{{m.apply(eng::Vec2(0, size.height)), m.apply(eng::Vec2(0, 0)),
                             m.apply(eng::Vec2(size.width, size.height)), m.apply(eng::Vec2(size.width, 0))}});
    }
    for (eng::Node* child : n->children()) drawnSprites(child, out);
}

using bench::BareVertex;

// One program, one texture, one vertex array refilled every frame, one draw call: the least any
// renderer can do for these sprites.
class BareGL {
public:
    BareGL() {
        program_ = bench::bareProgram();
        const std::vector<uint8_t> white(4 * 4 * 4, 255);
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
        glGenBuffers(2, buffers_);
    }

    ~BareGL() {
        glDeleteBuffers(2, buffers_);
        glDeleteTextures(1, &texture_);
        glDeleteProgram(program_);
    }

    // The engine's renderer set its own state this frame; everything is bound again.
    void draw(const std::vector<Rect4>& sprites) {
        vertices_.clear();
        indices_.clear();
        for (const Rect4& r : sprites) {
            uint16_t base = uint16_t(vertices_.size());
            const float uv[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
            for (int k = 0; k < 4; ++k)
                vertices_.push_back({r.corner[k].x, r.corner[k].y, 255, 255, 255, 255, uv[k][0], uv[k][1]});
            for (int k : {0, 1, 2, 2, 1, 3}) indices_.push_back(uint16_t(base + k));
        }
        glViewport(0, 0, kW, kH);
        glUseProgram(program_);
        const GLfloat projection[16] = {2.0f / kW, 0, 0, 0, 0, 2.0f / kH, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
        glUniformMatrix4fv(glGetUniformLocation(program_, "u_projection"), 1, GL_FALSE, projection);
        glUniform1i(glGetUniformLocation(program_, "u_texture"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
        bench::bareAttributes();
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(BareVertex)), vertices_.data(),
                     GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices_.size() * 2), indices_.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, GLsizei(indices_.size()), GL_UNSIGNED_SHORT, nullptr);
        glFinish();
    }

private:
    GLuint program_ = 0, texture_ = 0, buffers_[2] = {0, 0};
    std::vector<BareVertex> vertices_;
    std::vector<uint16_t> indices_;
};

// Box2D times every Step itself; a frame in which the board did not step leaves the mark.
float lastStepMs(b2World* world) { return world->GetProfile().step; }
void markNoStep(b2World* world) { const_cast<b2Profile&>(world->GetProfile()).step = -1; }

void BM_BusyStage(benchmark::State& state) {
    if (!haveGL()) return state.SkipWithError("no GL window: run under Xvfb with DISPLAY set");
    srand48(1);
    Stage stage;
    BareGL bare;
    b2World* world = stage.board->getWorld();
    eng::Director& director = eng::Director::instance();
    // Two seconds of play first: the first swords are out, the ships under way, every texture
    // uploaded.
    for (int i = 0; i < 120; ++i) {
        stage.topUp();
        stage.frame();
    }
    double frame = 0, sim = 0, box2d = 0, gl = 0, frameCpu = 0, glCpu = 0;
    long frames = 0, steps = 0;
    size_t sprites = 0, ships = 0, swords = 0, parts = 0;
    std::vector<Rect4> drawn;
    for (auto _ : state) {
        stage.topUp();
        ships += stage.live(gocShip).size();
        swords += stage.live(gocSword).size();
        parts += stage.board->m_parts.size();
        markNoStep(world);
        auto start = Clock::now();
        double startCpu = threadCpuSeconds();
        sim += stage.frame();
        frame += seconds(start, Clock::now());
        frameCpu += threadCpuSeconds() - startCpu;
        if (lastStepMs(world) >= 0) {
            box2d += lastStepMs(world) / 1000.0;
            ++steps;
        }
        drawn.clear();
        drawnSprites(stage.scene, drawn);
        sprites += drawn.size();
        auto bareStart = Clock::now();
        double bareStartCpu = threadCpuSeconds();
        bare.draw(drawn);
        gl += seconds(bareStart, Clock::now());
        glCpu += threadCpuSeconds() - bareStartCpu;
        ++frames;
    }
    // Frames the board did not step in count as steps of the average cost.
    double stepPerFrame = steps ? box2d / double(steps) : 0;
    double perFrame = 1e6 / double(frames);
    state.counters["frame_us"] = frame * perFrame;
    state.counters["sim_us"] = sim * perFrame;
    state.counters["sim_vs_box2d"] = (sim / double(frames)) / stepPerFrame;
    state.counters["box2d_step_us"] = stepPerFrame * 1e6;
    state.counters["bare_gl_us"] = gl * perFrame;
    state.counters["vs_floor"] = (frame / double(frames)) / (stepPerFrame + gl / double(frames));
    // Box2D's Step runs on the main thread alone: its wall time is its CPU time there.
    state.counters["frame_cpu_us"] = frameCpu * perFrame;
    state.counters["bare_gl_cpu_us"] = glCpu * perFrame;
    state.counters["cpu_vs_floor"] = (frameCpu / double(frames)) / (stepPerFrame + glCpu / double(frames));
    state.counters["sprites"] = double(sprites) / double(frames);
    state.counters["ships"] = double(ships) / double(frames);
    state.counters["swords"] = double(swords) / double(frames);
    state.counters["parts"] = double(parts) / double(frames);
    state.counters["draw_calls"] = director.renderer()->lastDrawCalls();
}
BENCHMARK(BM_BusyStage)->Iterations(600)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
