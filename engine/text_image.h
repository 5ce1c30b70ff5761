#pragma once
// Text rendered by a TTF font into an image: white glyphs whose coverage is the alpha, ready to be
// tinted by the vertex colour.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/label.h"

namespace eng {

struct TextImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // straight alpha, top row first
};

// Opens (once per path and size) the font file at a full path; false when it cannot be opened.
bool ttfFontUsable(const std::string& fullPath, int pixelSize);

// Lines break at '\n' and, when boxWidth > 0, at spaces so they fit. A box side of 0 follows the
// text; a given side fixes the image size and the text is aligned (and clipped) within it.
// "" without a box gives a 0 x 0 image.
TextImage renderTextImage(const std::string& fullPath, int pixelSize, const std::string& text, int boxWidth,
                          int boxHeight, HAlign h, VAlign v);

}  // namespace eng
