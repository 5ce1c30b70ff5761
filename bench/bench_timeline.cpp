// A timeline of 100 keys per track stepped once a frame, against the bare work of a frame (four
// linear interpolations on a segment already found), measured in the same run. The cursor only
// moves forward, so a step costs the same whatever the number of keys.
#include <benchmark/benchmark.h>

#include "game/widgets/timeline.h"

namespace {

cTimeLine makeTimeLine(int keys) {
    cTimeLine tl;
    tl.Loop = true;
    for (int i = 0; i < keys; ++i) {
        float t = float(i) * 0.1f;
        tl.tracks.pos.push_back({t, eng::Vec2(float(i), float(-i))});
        tl.tracks.scale.push_back({t, eng::Vec2(1 + float(i % 3), 1)});
        tl.tracks.rotate.push_back({t, float(i * 10)});
        tl.tracks.transporent.push_back({t, float(i % 2)});
    }
    return tl;
}

void BM_TimeLineStep(benchmark::State& state) {
    cTimeLine tl = makeTimeLine(int(state.range(0)));
    tl.startPlay();
    for (auto _ : state) {
        tl.math(1.0f / 60);
        tl.chkFinish();
        benchmark::DoNotOptimize(tl.curPos);
    }
}

// Baseline: what any keyframe player must do per frame at the least.
void BM_BareInterpolation(benchmark::State& state) {
    eng::Vec2 a(0, 0), b(10, -10), sa(1, 1), sb(2, 1);
    float ra = 0, rb = 90, aa = 0, ab = 1, t = 0;
    for (auto _ : state) {
        t += 1.0f / 60;
        float f = t - float(int(t));
        eng::Vec2 p = a + (b - a) * f;
        eng::Vec2 s = sa + (sb - sa) * f;
        float r = ra + (rb - ra) * f;
        float o = aa + (ab - aa) * f;
        benchmark::DoNotOptimize(p);
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(o);
    }
}

}  // namespace

BENCHMARK(BM_BareInterpolation);
BENCHMARK(BM_TimeLineStep)->Arg(2)->Arg(100)->Arg(10000);
BENCHMARK_MAIN();
