// Any bytes as the player's live save file: the launch (version check against the shipped
// defaults, unreadable saves moved aside, first run), a save and a second launch; then the same
// bytes as both the packaged and the live copy, so their fields and lists are read, written
// back and read again. Nothing may crash, leak or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/files.h"
#include "game/profile/profile.h"

namespace fs = std::filesystem;

namespace {

fs::path g_dir;

void writeFile(const fs::path& p, const uint8_t* data, size_t size) {
    if (FILE* f = std::fopen(p.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}

void launchTwice() {
    for (int launch = 0; launch < 2; ++launch) {
        cProfile p;
        p.ChkVersion("xml/datag.xml");
        p.fistrun();
        p.plusGold(7);
        p.BossBattle(p.bosses.empty() ? std::string() : p.bosses[0].Name, true);
        p.saveProgress();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A directory of this run's own in the system's temporary directory (TMPDIR when set), so runs
    // side by side never share a save.
    std::string pattern = (fs::temp_directory_path() / "fuzz_savefile_XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    g_dir = pattern;
    std::atexit([] { fs::remove_all(g_dir); });
    fs::create_directories(g_dir / "content" / "xml");
    fs::create_directories(g_dir / "data");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::FileUtils& files = eng::FileUtils::instance();
    files.setWritablePath((g_dir / "data").string());
    fs::remove_all(g_dir / "data");
    fs::create_directories(g_dir / "data");

    files.setContentRoot(BT_ASSETS);
    files.setSearchPaths({"hd"});
    writeFile(g_dir / "data" / "datag.xml", data, size);
    launchTwice();

    files.setContentRoot((g_dir / "content").string());
    files.setSearchPaths({""});
    writeFile(g_dir / "content" / "xml" / "datag.xml", data, size);
    writeFile(g_dir / "data" / "datag.xml", data, size);
    launchTwice();
    return 0;
}
