// One frame of the scene graph (per-frame steps, the visit, command collection and batching with
// the null backend) for trees of 1,000 to 100,000 moving sprites of one texture. The time per node
// shows whether a frame grows linearly; the baseline is a bare loop that places the same quads
// into one vertex array, the least any engine must do.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/director.h"
#include "engine/layer.h"
#include "engine/ref.h"
#include "engine/renderer.h"
#include "engine/sprite.h"
#include "engine/texture.h"

namespace {

constexpr int kPerGroup = 100;  // sprites under each group node: a tree, not a flat list

// A sprite that drifts a little every frame, so every transform is recomputed.
class Drifter : public eng::Sprite {
public:
    static Drifter* create(eng::Texture* tex, float phase) {
        auto* d = new Drifter();
        d->initWithTexture(tex);
        d->phase_ = phase;
        d->autorelease();
        return d;
    }
    void update(float dt) override {
        phase_ += dt;
        setPosition(base_.x + std::sin(phase_) * 4, base_.y);
        setRotation(phase_ * 10);
    }
    void place(eng::Vec2 p) {
        base_ = p;
        setPosition(p);
    }

private:
    float phase_ = 0;
    eng::Vec2 base_;
};

eng::Texture* blankTexture() {
    std::vector<uint8_t> px(32 * 32 * 4, 255);
    return eng::Texture::createFromRGBA(32, 32, px.data());
}

void perNode(benchmark::State& state, int64_t nodes) {
    state.counters["per_node"] = benchmark::Counter(double(nodes), benchmark::Counter::kIsIterationInvariantRate |
                                                                       benchmark::Counter::kInvert);
}

void BM_EngineFrame(benchmark::State& state) {
    const int nodes = int(state.range(0));
    eng::Director& director = eng::Director::instance();
    director.reset();
    director.setRenderer(std::make_unique<eng::Renderer>(eng::makeNullBackend()));
    eng::Texture* tex = blankTexture();
    tex->retain();
    eng::Scene* scene = eng::Scene::create();
    eng::Node* group = nullptr;
    for (int i = 0; i < nodes; ++i) {
        if (i % kPerGroup == 0) {
            group = eng::Node::create();
            scene->addChild(group);
        }
        Drifter* d = Drifter::create(tex, float(i));
        d->place(eng::Vec2(float(i % 750), float((i / 750) % 1334)));
        group->addChild(d, i % 3);
        d->scheduleUpdate();
    }
    director.runScene(scene);
    director.drawFrame(1.0f / 60);  // the pool lets go of the creations
    for (auto _ : state) director.drawFrame(1.0f / 60);
    state.counters["draw_calls"] = director.renderer()->lastDrawCalls();
    perNode(state, nodes);
    director.reset();
    eng::AutoreleasePool::current().drain();
    tex->release();
    director.setRenderer(nullptr);
}
BENCHMARK(BM_EngineFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The baseline: the same quads moved and placed into one vertex array, no tree, no commands.
void BM_BareQuadLoop(benchmark::State& state) {
    const int nodes = int(state.range(0));
    std::vector<eng::Vec2> base(static_cast<size_t>(nodes));
    std::vector<float> phase(static_cast<size_t>(nodes));
    for (int i = 0; i < nodes; ++i) {
        base[size_t(i)] = eng::Vec2(float(i % 750), float((i / 750) % 1334));
        phase[size_t(i)] = float(i);
    }
    std::vector<eng::Vertex> vertices(size_t(nodes) * 4);
    const eng::Vec2 corners[4] = {{-16, 16}, {-16, -16}, {16, 16}, {16, -16}};
    for (auto _ : state) {
        for (int i = 0; i < nodes; ++i) {
            float& p = phase[size_t(i)];
            p += 1.0f / 60;
            float rad = p * 10 * 3.14159265f / 180, c = std::cos(rad), s = std::sin(rad);
            eng::Vec2 at(base[size_t(i)].x + std::sin(p) * 4, base[size_t(i)].y);
            for (int k = 0; k < 4; ++k) {
                eng::Vertex& v = vertices[size_t(i) * 4 + size_t(k)];
                v.pos = eng::Vec2(at.x + c * corners[k].x + s * corners[k].y,
                                  at.y - s * corners[k].x + c * corners[k].y);
            }
        }
        benchmark::DoNotOptimize(vertices.data());
        benchmark::ClobberMemory();
    }
    perNode(state, nodes);
}
BENCHMARK(BM_BareQuadLoop)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
