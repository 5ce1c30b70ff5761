// A score counter: a TTF text whose number changes every frame, against the same text drawn with
// its number unchanged (the baseline, measured in the same run). The unchanged text must do no
// layout work at all: its label's layout count stays where it was.
#include <benchmark/benchmark.h>

#include <pugixml.hpp>
#include <string>

#include "engine/files.h"
#include "engine/renderer.h"
#include "engine/texture.h"
#include "game/widgets/path_label_ttf.h"
#include "game/widgets/text.h"
#include "game/xml/xml_node.h"

namespace {

// Takes each texture's pixels the first time it is drawn, as the graphics card's upload does: a
// text image is drawn then, not when its text changes.
class UploadingBackend : public eng::RenderBackend {
public:
    void beginFrame(int, int, const eng::Affine&, eng::Color4F) override {}
    void uploadFrame(const eng::Vertex*, uint32_t, const uint16_t*, uint32_t) override {}
    void drawBatch(const eng::Batch& batch) override {
        eng::Texture* t = batch.texture;
        if (!t || t->glName) return;
        benchmark::DoNotOptimize(t->pixels().data());
        t->releasePixels();
        t->glName = 1;  // no card here to give it back to
    }
    void endFrame() override {}
    bool readPixels(int&, int&, std::vector<uint8_t>&) override { return false; }
    void releaseTexture(uint32_t) override {}
};

cText* makeScore() {
    eng::FileUtils::instance().setContentRoot(BT_ASSETS);
    eng::FileUtils::instance().setSearchPaths({"", "hd"});
    pugi::xml_document doc;
    doc.load_string("<Text Ttf='fonts/main.ttf' Size='48' Text='0' Pos='375 1200' Color='255 255 255'/>");
    cXmlNode node(doc.first_child());
    auto* t = new cText();
    t->loadXML(&node);
    return t;
}

// One frame of the text: its update, then drawing it, as the director and the card would.
template <class Update>
void frames(benchmark::State& state, Update update) {
    cText* score = makeScore();
    if (!score->labelTTF) {
        state.SkipWithError("font fonts/main.ttf not found under BT_ASSETS");
        score->release();
        return;
    }
    eng::Renderer renderer(std::make_unique<UploadingBackend>());
    int n = 0;
    // First frame outside the measurement: the glyphs of the first string are laid out once.
    score->visit(renderer, eng::Affine());
    renderer.render(750, 1334, eng::Affine(), eng::Color4F());
    unsigned layoutsBefore = score->labelTTF->layoutCount();
    for (auto _ : state) {
        update(*score, n++);
        score->visit(renderer, eng::Affine());
        renderer.render(750, 1334, eng::Affine(), eng::Color4F());
    }
    unsigned layouts = score->labelTTF->layoutCount() - layoutsBefore;
    state.counters["layouts_per_frame"] = benchmark::Counter(double(layouts) / double(state.iterations()));
    state.counters["layouts"] = layouts;
    score->release();
}

// Baseline: the counter is set every frame to the value it already shows.
void BM_ScoreUnchanged(benchmark::State& state) {
    frames(state, [](cText& t, int) { t.setText(0); });
}

// The counter gains a point every frame, so the label lays its glyphs out every frame.
void BM_ScoreChanged(benchmark::State& state) {
    frames(state, [](cText& t, int n) { t.setText(n * 10 + 10); });
}

// The HUD form: a prefix, then the number appended.
void BM_ScoreChangedPlusText(benchmark::State& state) {
    frames(state, [](cText& t, int n) {
        t.setText(std::string("BEST: "));
        t.setPlusText(n + 1);
    });
}

}  // namespace

BENCHMARK(BM_ScoreUnchanged);
BENCHMARK(BM_ScoreChanged);
BENCHMARK(BM_ScoreChangedPlusText);
BENCHMARK_MAIN();
