// Any bytes as a PNG: decoded for a texture, with the reason the content checker prints when it
// is refused. Nothing may crash, read out of bounds or ask for the memory a lying header claims;
// a picture that decodes has exactly its pixels, and one that is refused says why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/png.h"
#include "engine/ref.h"
#include "engine/texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    int w = -1, h = -1;
    std::vector<uint8_t> rgba;
    std::string reason;
    if (eng::decodePNG(bytes, w, h, rgba, &reason)) {
        if (w <= 0 || h <= 0 || w > 4096 || h > 4096 || rgba.size() != size_t(w) * size_t(h) * 4) std::abort();
    } else if (reason.empty() || w != -1 || h != -1) {
        std::abort();
    }
    if (eng::Texture* t = eng::Texture::createFromPNG(bytes))
        if (t->width() != w || t->height() != h) std::abort();
    eng::AutoreleasePool::current().drain();
    return 0;
}
