// 1,000 and 10,000 moving sprites of one texture: the engine's whole path (move the nodes, visit,
// sort, batch, upload, draw) against a bare OpenGL loop that fills one vertex array (position,
// colour, texture coordinates) and draws the same quads in one call. Same window, same shader,
// same texture, same run; the ratios are printed last, of the wall time and of the main thread's
// CPU time (the software rasteriser draws on threads of its own, as a phone's GPU draws beside the
// CPU, so the main thread's time is what a phone's CPU would spend).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "bare_gl.h"
#include "engine/node.h"
#include "engine/renderer.h"
#include "engine/sprite.h"
#include "engine/texture.h"

namespace {

constexpr int kW = 750, kH = 1334;

// The window and context are made by the first call and kept, so later calls only tell whether
// that succeeded.
bool haveGL() { return bench::haveGL(kW, kH); }

// A soft round dot, the look of a small game sprite.
std::vector<uint8_t> dotPixels(int size) {
    std::vector<uint8_t> px(size_t(size) * size * 4);
    // The centre lies between pixels for even sizes: size 8 gives c = 3.5, so d is 1 at the middle
    // of an edge and about 1.41 in a corner. A size of 1 would make c zero and divide by it.
    float c = (size - 1) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = std::sqrt((x - c) * (x - c) + (y - c) * (y - c)) / c;
            uint8_t* p = &px[(size_t(y) * size + x) * 4];
            p[0] = 255, p[1] = uint8_t(200 - 100 * (d > 1 ? 1 : d)), p[2] = 80;
            // Without the test, corners would give a negative alpha, which has no defined
            // conversion to uint8_t.
            p[3] = d >= 1 ? 0 : uint8_t(255 * (1 - d * d));
        }
    return px;
}

// Positions and velocities, bouncing inside the screen; both paths move sprites with this.
struct Movers {
    std::vector<float> x, y, vx, vy;
    float limitX, limitY;
    Movers(float size, int count) : limitX(kW - size), limitY(kH - size) {
        srand48(7);
        for (int i = 0; i < count; ++i) {
            x.push_back(float(drand48() * limitX));
            y.push_back(float(drand48() * limitY));
            vx.push_back(float(drand48() * 8 - 4));
            vy.push_back(float(drand48() * 8 - 4));
        }
    }
    void step(int i) {
        x[i] += vx[i];
        y[i] += vy[i];
        if (x[i] < 0 || x[i] > limitX) vx[i] = -vx[i];
        if (y[i] < 0 || y[i] > limitY) vy[i] = -vy[i];
    }
};

// Maps x from 0..750 and y from 0..1334 to -1..1, with the origin at the bottom left: x = 375
// gives 0.
eng::Affine designToClip() {
    eng::Affine m;
    m.a = 2.0f / kW;
    m.d = 2.0f / kH;
    m.tx = m.ty = -1;
    return m;
}

void BM_Engine(benchmark::State& state) {
    if (!haveGL()) return state.SkipWithError("no GL window: run under Xvfb with DISPLAY set");
    int size = int(state.range(0)), count = int(state.range(1));
    std::vector<uint8_t> px = dotPixels(size);
    eng::Texture* tex = eng::Texture::createFromRGBA(size, size, px.data());
    tex->retain();
    eng::Node* scene = eng::Node::create();
    scene->retain();
    Movers movers{static_cast<float>(size), count};
    std::vector<eng::Sprite*> sprites;
    for (int i = 0; i < count; ++i) {
        eng::Sprite* s = eng::Sprite::createWithTexture(tex);
        s->setAnchorPoint(eng::Vec2(0, 0));
        scene->addChild(s);
        sprites.push_back(s);
    }
    eng::AutoreleasePool::current().drain();
    eng::Renderer renderer(eng::makeGLBackend());
    const eng::Affine toClip = designToClip();
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            movers.step(i);
            sprites[size_t(i)]->setPosition(movers.x[size_t(i)], movers.y[size_t(i)]);
        }
        scene->visit(renderer, eng::Affine());
        renderer.render(kW, kH, toClip, eng::Color4F(0, 0, 0, 1));
        glFinish();
    }
    state.counters["draw_calls"] = renderer.lastDrawCalls();
    scene->release();
    tex->release();
}

using bench::BareVertex;

void BM_BareGL(benchmark::State& state) {
    if (!haveGL()) return state.SkipWithError("no GL window: run under Xvfb with DISPLAY set");
    int size = int(state.range(0)), count = int(state.range(1));
    std::vector<uint8_t> px = dotPixels(size);
    for (size_t i = 0; i < px.size(); i += 4)  // premultiplied, as the engine's textures are
        for (int k = 0; k < 3; ++k) px[i + k] = uint8_t(px[i + k] * px[i + 3] / 255);
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());

    GLuint program = bench::bareProgram();
    glUseProgram(program);
    const eng::Affine m = designToClip();
    const GLfloat projection[16] = {m.a, m.b, 0, 0, m.c, m.d, 0, 0, 0, 0, 1, 0, m.tx, m.ty, 0, 1};
    glUniformMatrix4fv(glGetUniformLocation(program, "u_projection"), 1, GL_FALSE, projection);
    glUniform1i(glGetUniformLocation(program, "u_texture"), 0);

    std::vector<uint16_t> indices;
    for (int i = 0; i < count; ++i)
        for (int k : {0, 1, 2, 2, 1, 3}) indices.push_back(uint16_t(i * 4 + k));
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
    bench::bareAttributes();
    glViewport(0, 0, kW, kH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(0, 0, 0, 1);

    Movers movers{static_cast<float>(size), count};
    std::vector<BareVertex> vertices(size_t(count) * 4);
    const float s = float(size);
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            movers.step(i);
            float x = movers.x[size_t(i)], y = movers.y[size_t(i)];
            BareVertex* q = &vertices[size_t(i) * 4];
            q[0] = {x, y + s, 255, 255, 255, 255, 0, 0};
            q[1] = {x, y, 255, 255, 255, 255, 0, 1};
            q[2] = {x + s, y + s, 255, 255, 255, 255, 1, 0};
            q[3] = {x + s, y, 255, 255, 255, 255, 1, 1};
        }
        glClear(GL_COLOR_BUFFER_BIT);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(BareVertex)), vertices.data(),
                     GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_SHORT, nullptr);
        glFinish();
    }
    glDeleteBuffers(2, buffers);
    glDeleteProgram(program);
    glDeleteTextures(1, &tex);
}

// Prints the runs as usual, then the engine-to-bare ratios of each sprite size and count.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (!r.error_occurred) times_[r.benchmark_name()] = {r.GetAdjustedRealTime(), r.GetAdjustedCPUTime()};
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (int size : {8, 32})
            for (int count : {1000, 10000}) {
                std::string suffix = "/" + std::to_string(size) + "/" + std::to_string(count) + "/real_time";
                Times engine, bare;
                if (!find("BM_Engine" + suffix, engine) || !find("BM_BareGL" + suffix, bare)) continue;
                std::printf(
                    "%5d sprites %dx%d: wall engine %.3f ms, bare %.3f ms, ratio %.3f; main-thread cpu "
                    "engine %.2f us, bare %.2f us a sprite, ratio %.3f (target <= 2)\n",
                    count, size, size, engine.wall, bare.wall, engine.wall / bare.wall, engine.cpu * 1e3 / count,
                    bare.cpu * 1e3 / count, engine.cpu / bare.cpu);
            }
    }

private:
    struct Times {
        double wall = 0, cpu = 0;  // ms an iteration
    };
    // With repetitions, the median of them; otherwise the single run.
    bool find(const std::string& name, Times& t) const {
        for (const std::string& key : {name + "_median", name}) {
            auto it = times_.find(key);
            if (it != times_.end()) {
                t = it->second;
                return true;
            }
        }
        return false;
    }
    std::map<std::string, Times> times_;
};

}  // namespace

// Sprite side in pixels, sprite count.
BENCHMARK(BM_BareGL)->ArgsProduct({{8, 32}, {1000, 10000}})->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine)->ArgsProduct({{8, 32}, {1000, 10000}})->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Takes the library's own flags out of argv, so it must come before the run. A hand-written
    // main is needed to pass in the reporter.
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
