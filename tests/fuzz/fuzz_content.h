#pragma once
// What the fuzzers over game content share: the built content found once per process, the input
// read as an XML document, and what a run made let go before the next.
#include <cstddef>
#include <cstdint>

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
