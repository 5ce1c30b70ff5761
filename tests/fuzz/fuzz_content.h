#pragma once
// What the fuzzers over game content share: the built content found once per process, the input
// read as an XML document, and what a run made let go before the next.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <pugixml.hpp>

#include "engine/files.h"
#include "engine/ref.h"
#include "engine/texture.h"

namespace fuzzcontent {

inline void useBuiltContent() {
    static bool ready = [] {
        eng::FileUtils::instance().setContentRoot(BT_ASSETS);
        eng::FileUtils::instance().setSearchPaths({"hd"});
        return true;
    }();
    (void)ready;
}

// The run's own data directory, made afresh in the system's temporary directory and removed at
// exit: a content copy written there stands in for the packaged file of that name, as a player's
// copy does. Runs side by side never share one.
inline const std::string& privateDataDir(const char* target) {
    static const std::string* dir = [target] {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(target) + "_XXXXXX")).string();
        if (!mkdtemp(pattern.data())) std::abort();
        eng::FileUtils::instance().setWritablePath(pattern);
        auto* d = new std::string(eng::FileUtils::instance().writablePath());
        std::atexit([] { std::filesystem::remove_all(*dir); });
        return d;
    }();
    return *dir;
}

// The input written as the data directory's copy of a content file (by its name without the
// folder, as the game looks for copies).
inline void writeCopy(const char* target, const std::string& fileName, const uint8_t* data, size_t size) {
    std::string path = privateDataDir(target) + fileName;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}

// The input's root element; none when the bytes are not an XML document.
inline pugi::xml_node rootElement(pugi::xml_document& doc, const uint8_t* data, size_t size) {
    if (!doc.load_buffer(data, size)) return pugi::xml_node();
    return doc.document_element();
}

// The run's autoreleased objects, and the textures its input named, which would otherwise pile up
// in the cache from run to run.
inline void releaseRun() {
    eng::AutoreleasePool::current().drain();
    eng::TextureCache::instance().clear();
}

}  // namespace fuzzcontent
