#pragma once
// Text rendered by a TTF font into an image: white glyphs whose coverage is the alpha, premultiplied
// (every channel is the coverage), ready to be tinted by the vertex colour.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/label.h"

namespace eng {

struct TextImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // premultiplied, top row first
};

// Opens (once per path) the font file at a full path at that size; false when it cannot be opened.
bool ttfFontUsable(const std::string& fullPath, int pixelSize);

// Why the font file at a full path cannot draw `sample` at that size, "" when it can. Opened afresh,
// not through the labels' cache of open fonts: a checker looks at the file as it is now, though a
// label may have opened an older one of that name earlier in the run.
std::string ttfFileProblem(const std::string& fullPath, int pixelSize, const std::string& sample);

// Lines break at '\n' and, when boxWidth > 0, at spaces so they fit. A box side of 0 follows the
// text; a given side fixes the image size and the text is aligned (and clipped) within it.
// "" without a box gives a 0 x 0 image.
TextImage renderTextImage(const std::string& fullPath, int pixelSize, const std::string& text, int boxWidth,
                          int boxHeight, HAlign h, VAlign v);
// The size renderTextImage gives the same text, without drawing it (no pixels).
TextImage measureTextImage(const std::string& fullPath, int pixelSize, const std::string& text, int boxWidth,
                           int boxHeight);

}  // namespace eng
