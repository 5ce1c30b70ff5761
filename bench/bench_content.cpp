// Reading the board's three content files through their loaders, against pugixml alone parsing
// the same bytes. The figure is the ratio "vs_pugixml" (loaders / bare parse), measured in the
// same run; textures stay in the engine's cache after the first load, as they do in the game.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/files.h"
#include "engine/ref.h"
#include "game/board/board.h"

namespace {

const char* const kFiles[] = {"xml/board.xml", "levels/g_lib.xml", "levels/levels.xml"};

void setUpFiles() {
    eng::FileUtils::instance().setContentRoot(BT_ASSETS);
    eng::FileUtils::instance().setSearchPaths({"hd"});
}

void loadBoard() {
    cBoard* board = new cBoard();
    board->initScene();
    board->loadXML();
    board->loadGameLibFromXML("levels/g_lib.xml");
    board->loadLevelsFromXML("levels/levels.xml");
    board->release();
    eng::AutoreleasePool::current().drain();
}

// Seconds per parse of the three files' bytes by pugixml alone.
double bareParseSeconds(const std::vector<std::vector<uint8_t>>& bytes) {
    const int rounds = 200;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
        for (const std::vector<uint8_t>& b : bytes) {
            pugi::xml_document doc;
            benchmark::DoNotOptimize(doc.load_buffer(b.data(), b.size()));
        }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
}

void BM_LoadContent(benchmark::State& state) {
    setUpFiles();
    loadBoard();  // warms the texture cache
    double total = 0;
    long n = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        loadBoard();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++n;
    }
    std::vector<std::vector<uint8_t>> bytes;
    for (const char* f : kFiles) bytes.push_back(eng::FileUtils::instance().getData(f));
    double bare = bareParseSeconds(bytes);
    state.counters["bare_parse_us"] = bare * 1e6;
    state.counters["vs_pugixml"] = (total / double(n)) / bare;
}
BENCHMARK(BM_LoadContent)->Unit(benchmark::kMicrosecond);

void BM_PugixmlParse(benchmark::State& state) {
    setUpFiles();
    std::vector<std::vector<uint8_t>> bytes;
    for (const char* f : kFiles) bytes.push_back(eng::FileUtils::instance().getData(f));
    for (auto _ : state)
        for (const std::vector<uint8_t>& b : bytes) {
            pugi::xml_document doc;
            benchmark::DoNotOptimize(doc.load_buffer(b.data(), b.size()));
        }
}
BENCHMARK(BM_PugixmlParse)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
