#pragma once
// Bitmap fonts in the BMFont text format: "info", "common", "page", "chars", "char" and
// "kerning" lines of key=value pairs.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/label.h"

namespace eng {

struct BMGlyph {
    int x = 0, y = 0, width = 0, height = 0;  // region of the page image, pixels, top-left origin
    int xoffset = 0, yoffset = 0, xadvance = 0;
    int page = 0;
};

struct BMFont {
    int lineHeight = 0, base = 0, scaleW = 0, scaleH = 0;
    std::vector<std::string> pages;  // image file names, by page id
    std::unordered_map<uint32_t, BMGlyph> glyphs;
    std::map<std::pair<uint32_t, uint32_t>, int> kerning;

    const BMGlyph* glyph(uint32_t id) const;
    int kern(uint32_t first, uint32_t second) const;
};

// False, with a one-line reason, when the text is not a usable font: no "common" line, a number
// that does not parse, no page, or a glyph on a page that is not declared. Glyphs whose id is not a
// Unicode code point, or whose region is negative, are left out.
bool parseBMFont(const std::string& text, BMFont& font, std::string* error = nullptr);

// A glyph placed in label space (origin bottom-left, y up), with its source region on the page.
struct PlacedGlyph {
    float left = 0, bottom = 0, width = 0, height = 0;
    const BMGlyph* glyph = nullptr;
};

struct BMLayout {
    float width = 0, height = 0;
    size_t lines = 0;
    std::vector<PlacedGlyph> glyphs;
};

// Lines break at '\n' and, when maxWidth > 0, at spaces (inside a word when it alone is too wide);
// each line is aligned within the layout width (maxWidth when given, else the widest line).
// Characters the font lacks take no room; a missing space advances by a quarter line.
BMLayout layoutBMText(const BMFont& font, const std::string& text, HAlign align, float maxWidth);

}  // namespace eng
