#pragma once
// A screenshot read back for pixel checks, addressed in design coordinates (origin bottom-left,
// as content files and taps give them).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/png.h"

struct ScreenImage {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    // Outside the image (or of a screenshot that was never written) reads as black.
    const uint8_t* at(int x, int y) const {
        static const uint8_t kNone[4] = {0, 0, 0, 0};
        if (x < 0 || y < 0 || x >= w || y >= h || rgba.size() < size_t(w) * size_t(h) * 4) return kNone;
        return rgba.data() + (size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4;
    }
};

inline ScreenImage readScreenImage(const std::string& path) {
    ScreenImage img;
    std::vector<uint8_t> bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        uint8_t buf[65536];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
        std::fclose(f);
    }
    EXPECT_TRUE(eng::decodePNG(bytes, img.w, img.h, img.rgba)) << path;
    return img;
}
