/*
 * Turns BMFont text into a table of glyphs, then turns UTF-8 text and that table into positioned
 * glyph rectangles. Parsing reads tagged lines one at a time and holds the glyphs back until every
 * page line has been seen. Layout first breaks the decoded text into measured lines, then walks
 * each line again with a pen position. Both walks must add the same advances and kerning, or
 * aligned text drifts from its measured width. Placed glyphs point into the font's own map, so the
 * font must outlive the layout.
 */
#include "engine/bmfont.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "engine/utf8.h"

namespace eng {

const BMGlyph* BMFont::glyph(uint32_t id) const {
    auto it = glyphs.find(id);
    return it == glyphs.end() ? nullptr : &it->second;
}

// The pair is ordered: an entry for (A, V) says nothing about (V, A), and an unlisted pair kerns
// by 0.
int BMFont::kern(uint32_t first, uint32_t second) const {
    auto it = kerning.find({first, second});
    return it == kerning.end() ? 0 : it->second;
}

namespace {

// Sizes beyond this are not fonts but damage; keeping numbers small keeps layout arithmetic safe.
constexpr long kLimit = 1 << 24;
// Page ids index the pages vector directly, so this bounds how far one line can grow it; valid ids
// are 0 to 63.
constexpr int kMaxPages = 64;

struct Line {
    std::string tag;
    std::map<std::string, std::string> fields;
};

// Counting '\r' as blank lets files with CRLF line ends parse the same way.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// One line: a tag, then key=value pairs; values may be "quoted" and contain spaces.
Line splitLine(const std::string& s) {
    Line line;
    size_t i = 0, n = s.size();
    while (i < n && isBlank(s[i])) ++i;
    while (i < n && !isBlank(s[i])) line.tag += s[i++];
    while (i < n) {
        while (i < n && isBlank(s[i])) ++i;
        std::string key;
        while (i < n && !isBlank(s[i]) && s[i] != '=') key += s[i++];
        // The key loop stopped at a blank or at the end, so the next pass still moves forward.
        if (i >= n || s[i] != '=') continue;  // a bare word: ignored
        ++i;
        std::string value;
        // There are no escapes inside quotes, and an unclosed quote takes the rest of the line.
        if (i < n && s[i] == '"') {
            ++i;
            while (i < n && s[i] != '"') value += s[i++];
            if (i < n) ++i;
        } else {
            while (i < n && !isBlank(s[i])) value += s[i++];
        }
        // A repeated key keeps its last value; a value with no key before its '=' is consumed but
        // dropped.
        if (!key.empty()) line.fields[key] = value;
    }
    return line;
}

// Borrows the line, so it must not outlive it. Once ok turns false it stays so, which lets a
// caller read several numbers and test once.
struct Reader {
    const Line& line;
    std::string* error;
    bool ok = true;

    // Absent keys keep the fallback; present ones must be whole integers within the limit.
    long num(const char* key, long fallback = 0) {
        auto it = line.fields.find(key);
        if (it == line.fields.end()) return fallback;
        const char* s = it->second.c_str();
        char* end = nullptr;
        errno = 0;
        long v = std::strtol(s, &end, 10);
        // An empty value stops at its start and "12px" stops at 'p', so both are refused. The
        // limit also makes the later casts to int lossless.
        if (end == s || *end != '\0' || errno == ERANGE || v < -kLimit || v > kLimit) {
            if (ok && error)
                *error = "bad number " + std::string(key) + "=" + it->second + " on a " + line.tag + " line";
            ok = false;
            return fallback;
        }
        return v;
    }
};

bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

}  // namespace

bool parseBMFont(const std::string& text, BMFont& font, std::string* error) {
    // Clearing first keeps an earlier font's data out, but it also invalidates glyph pointers
    // taken from it. After a failure the font may be partly filled.
    font = BMFont();
    bool common = false;
    // Held until the end because a char line may come before the page line it refers to.
    std::vector<std::pair<long, BMGlyph>> chars;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        Line line = splitLine(text.substr(start, end - start));
        start = end + 1;
        Reader r{line, error};
        if (line.tag == "common") {
            common = true;
            font.lineHeight = int(r.num("lineHeight"));
            font.base = int(r.num("base"));
            font.scaleW = int(r.num("scaleW"));
            font.scaleH = int(r.num("scaleH"));
        } else if (line.tag == "page") {
            long id = r.num("id", -1);
            auto file = line.fields.find("file");
            if (r.ok && (id < 0 || id >= kMaxPages))
                return fail(error, "page id " + std::to_string(id) + " out of range");
            if (r.ok && file != line.fields.end() && !file->second.empty()) {
                // Pages may come in any order: id 2 arriving first makes three entries, with 0 and
                // 1 empty until declared.
                if (font.pages.size() <= size_t(id)) font.pages.resize(size_t(id) + 1);
                font.pages[size_t(id)] = file->second;
            }
        } else if (line.tag == "char") {
            BMGlyph g;
            long id = r.num("id", -1);
            g.x = int(r.num("x"));
            g.y = int(r.num("y"));
            g.width = int(r.num("width"));
            g.height = int(r.num("height"));
            g.xoffset = int(r.num("xoffset"));
            g.yoffset = int(r.num("yoffset"));
            g.xadvance = int(r.num("xadvance"));
            g.page = int(r.num("page"));
            if (r.ok) chars.emplace_back(id, g);
        } else if (line.tag == "kerning") {
            long first = r.num("first", -1), second = r.num("second", -1), amount = r.num("amount");
            if (r.ok && first >= 0 && second >= 0) font.kerning[{uint32_t(first), uint32_t(second)}] = int(amount);
        }
        if (!r.ok) return false;
    }
    if (!common) return fail(error, "no common line");
    if (font.lineHeight <= 0) return fail(error, "line height is not positive");
    bool anyPage = false;
    for (const std::string& p : font.pages) anyPage = anyPage || !p.empty();
    if (!anyPage) return fail(error, "no page image");
    for (const auto& c : chars) {
        const BMGlyph& g = c.second;
        // Both skips come before the page check, so a discarded glyph cannot fail the font by
        // naming an undeclared page.
        if (c.first < 0 || c.first > 0x10FFFF) continue;
        if (g.width < 0 || g.height < 0 || g.x < 0 || g.y < 0) continue;
        if (g.page < 0 || size_t(g.page) >= font.pages.size() || font.pages[size_t(g.page)].empty())
            return fail(error, "char " + std::to_string(c.first) + " is on page " + std::to_string(g.page) +
                                   ", which is not declared");
        font.glyphs[uint32_t(c.first)] = g;
    }
    return true;
}

}  // namespace eng

// ---- layout ------------------------------------------------------------------------------

namespace eng {

namespace {

struct LaidLine {
    std::vector<uint32_t> chars;
    float width = 0;
};

// A prev of 0 means there is no character before this one, hence no kerning.
float advanceOf(const BMFont& font, uint32_t prev, uint32_t cp) {
    const BMGlyph* g = font.glyph(cp);
    float kern = prev ? float(font.kern(prev, cp)) : 0.f;
    if (g) return float(g->xadvance) + kern;
    return cp == ' ' ? float(font.lineHeight) / 4 : 0.f;
}

float measure(const BMFont& font, const std::vector<uint32_t>& chars) {
    float w = 0;
    uint32_t prev = 0;
    for (uint32_t cp : chars) {
        w += advanceOf(font, prev, cp);
        prev = cp;
    }
    return w;
}

// With 10 per character and maxWidth 45, "ab cd" reaches 50 at 'd': "cd" moves down, the space
// goes, and both lines measure 20.
std::vector<LaidLine> breakLines(const BMFont& font, const std::vector<uint32_t>& text, float maxWidth) {
    std::vector<LaidLine> lines(1);
    for (uint32_t cp : text) {
        if (cp == '\n') {
            lines.emplace_back();
            continue;
        }
        LaidLine& line = lines.back();
        line.width += advanceOf(font, line.chars.empty() ? 0 : line.chars.back(), cp);
        line.chars.push_back(cp);
        // A lone character stays even when it is too wide, since moving it down would never end.
        if (maxWidth <= 0 || line.chars.size() < 2 || line.width <= maxWidth) continue;
        // Too wide: move the last word (or, in a word that alone is too wide, the last character) down.
        auto space = std::find(line.chars.rbegin(), line.chars.rend(), uint32_t(' '));
        LaidLine next;
        if (space != line.chars.rend() && space != line.chars.rbegin()) {
            auto at = space.base();  // first character after the space
            next.chars.assign(at, line.chars.end());
            line.chars.erase(at - 1, line.chars.end());
        } else if (cp != ' ') {
            next.chars.push_back(cp);
            line.chars.pop_back();
        } else {
            line.chars.pop_back();  // a space at the break is dropped
        }
        // Measured afresh because the first moved character loses its kerning with the one before.
        // This must precede the push_back, which may reallocate and leave the line reference
        // dangling.
        line.width = measure(font, line.chars);
        next.width = measure(font, next.chars);
        lines.push_back(std::move(next));
    }
    return lines;
}

}  // namespace

BMLayout layoutBMText(const BMFont& font, const std::string& text, HAlign align, float maxWidth) {
    BMLayout layout;
    if (text.empty() || font.lineHeight <= 0) return layout;
    std::vector<LaidLine> lines = breakLines(font, utf8Decode(text), maxWidth);
    float widest = 0;
    for (const LaidLine& line : lines) widest = std::max(widest, line.width);
    layout.width = maxWidth > 0 ? maxWidth : widest;
    layout.lines = lines.size();
    layout.height = float(lines.size()) * float(font.lineHeight);

    for (size_t i = 0; i < lines.size(); ++i) {
        const LaidLine& line = lines[i];
        // For a layout 200 wide and a line of 140, room is 60: centred text starts at 30,
        // right-aligned at 60. A single character wider than maxWidth makes it negative.
        float room = layout.width - line.width;
        float x = align == HAlign::Center ? room / 2 : align == HAlign::Right ? room : 0;
        // Since y points up, the first line has the highest top: three lines of 40 start at 120,
        // 80 and 40.
        float top = layout.height - float(i) * float(font.lineHeight);
        uint32_t prev = 0;
        for (uint32_t cp : line.chars) {
            const BMGlyph* g = font.glyph(cp);
            if (g && prev) x += float(font.kern(prev, cp));
            // Glyphs without area, often the space, are not placed but still move the pen.
            if (g && g->width > 0 && g->height > 0) {
                PlacedGlyph placed;
                placed.left = x + float(g->xoffset);
                placed.width = float(g->width);
                placed.height = float(g->height);
                // yoffset runs down from the line top: top 120, yoffset 5 and height 30 give a
                // bottom of 85.
                placed.bottom = top - float(g->yoffset) - placed.height;
                placed.glyph = g;
                layout.glyphs.push_back(placed);
            }
            x += g ? float(g->xadvance) : advanceOf(font, 0, cp);
            prev = cp;
        }
    }
    return layout;
}

}  // namespace eng
