// Saving a full profile (every field, 50 swords, 20 video items, 40 bosses) as the game does at
// each game over, against writing the same finished document whole and atomically (temporary
// file, flush, sync, rename), measured in the same run: the profile's own work on top of the
// write is what the ratio shows.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/files.h"
#include "game/profile/profile.h"
#include "game/xml/xml.h"
#include "game/xml/xml_save.h"

namespace fs = std::filesystem;

namespace {

fs::path scratch() {
    static fs::path dir = [] {
        char pattern[] = "/tmp/bench_profile_XXXXXX";
        fs::path d = mkdtemp(pattern) ? fs::path(pattern) : fs::temp_directory_path();
        return d;
    }();
    return dir;
}

// A profile as a long-time player has it, loaded from the shipped defaults.
void fill(cProfile& p) {
    eng::FileUtils& files = eng::FileUtils::instance();
    files.setContentRoot(BT_ASSETS);
    files.setSearchPaths({"hd"});
    files.setWritablePath(scratch().string());
    p.ChkVersion("xml/datag.xml");
    p.fistrun();
    p.gold = 123456;
    p.bestScore = 987654;
    p.swords.clear();
    for (int i = 0; i < 50; ++i) p.swords.push_back("sword_" + std::to_string(i));
    p.videoItems.clear();
    for (int i = 0; i < 20; ++i) p.videoItems.push_back({"item_" + std::to_string(i), i});
    p.bosses.clear();
    for (int i = 0; i < 40; ++i)
        p.bosses.push_back({"boss_" + std::to_string(i * 5 + 4), i % 2 == 0, i, i / 2, "Boss " + std::to_string(i)});
    p.saveProgress();
}

void BM_ProfileSave(benchmark::State& state) {
    cProfile p;
    fill(p);
    for (auto _ : state) {
        ++p.gold;
        p.saveProgress();
    }
}

// Baseline: the same document, already built, written whole.
void BM_AtomicWriteOfTheSameDocument(benchmark::State& state) {
    cProfile p;
    fill(p);
    pugi::xml_document doc;
    doc.load_file((scratch() / "datag.xml").c_str());
    std::string path = (scratch() / "baseline.xml").string();
    for (auto _ : state) benchmark::DoNotOptimize(saveDocumentAtomically(doc, path));
}

}  // namespace

BENCHMARK(BM_ProfileSave)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AtomicWriteOfTheSameDocument)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
