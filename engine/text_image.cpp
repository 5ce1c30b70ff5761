#include "engine/text_image.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>

#include "engine/mapped_file.h"

namespace eng {

namespace {

// Images past this side are clipped: no real label is that large, and it bounds memory.
constexpr int kMaxSide = 4096;

// Fonts stay open while the program runs: labels come and go, their fonts are few. One font a
// file, set to each size as it is asked for: every size opened apart would hold its own copy of
// the face's tables (about 150 KB a size, and the screens use some thirty sizes). The file is read
// in place rather than through a stream, which seeks and reads for every glyph.
struct FontCache {
    struct Open {
        TTF_Font* font = nullptr;
        int size = 0;
        std::unique_ptr<MappedFile> file;
    };
    bool ready = TTF_WasInit() || TTF_Init() == 0;
    std::map<std::string, Open> fonts;
    ~FontCache() {
        for (auto& entry : fonts) TTF_CloseFont(entry.second.font);
        if (ready) TTF_Quit();
    }
};

// The font at this size until the next call.
TTF_Font* openFont(const std::string& path, int size) {
    static FontCache cache;
    if (!cache.ready || path.empty() || size <= 0) return nullptr;
    auto it = cache.fonts.find(path);
    if (it != cache.fonts.end()) {
        FontCache::Open& open = it->second;
        if (open.size != size && TTF_SetFontSize(open.font, size) != 0) return nullptr;
        open.size = size;
        return open.font;
    }
    auto file = std::make_unique<MappedFile>();
    SDL_RWops* bytes = file->open(path) && file->size() <= size_t(INT_MAX)
                           ? SDL_RWFromConstMem(file->data(), int(file->size()))
                           : nullptr;
    TTF_Font* font = bytes ? TTF_OpenFontRW(bytes, 1, size) : nullptr;
    if (!font) return nullptr;
    // Unhinted outlines: the labels are large and scaled on screen, where hinting changes nothing
    // a player sees, and running the font's hinting program at every change of size was most of
    // the time the menus took to lay out their labels.
    TTF_SetFontHinting(font, TTF_HINTING_NONE);
    cache.fonts[path] = {font, size, std::move(file)};
    return font;
}

int textWidth(TTF_Font* font, const std::string& s) {
    int w = 0, h = 0;
    if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Empty lines are kept: "a\n\nb" gives "a", "", "b", and a trailing newline adds a last empty
// line. Only empty text gives no lines at all.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    size_t start = 0;
    for (;;) {
        size_t nl = text.find('\n', start);
        lines.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

// Greedy word wrap: words move to the next line while the line would pass the width; a single
// word wider than the width stays whole (and is clipped).
std::vector<std::string> wrapLine(TTF_Font* font, const std::string& line, int width) {
    std::vector<std::string> out;
    std::string current;
    size_t i = 0;
    // The bound is inclusive so that an empty line still passes once and comes out as one empty
    // row, keeping its height in the block. Leading spaces vanish, since an empty current line is
    // replaced by the next word without a separator.
    while (i <= line.size()) {
        size_t sp = line.find(' ', i);
        if (sp == std::string::npos) sp = line.size();
        std::string word = line.substr(i, sp - i);
        std::string candidate = current.empty() ? word : current + " " + word;
        if (!current.empty() && textWidth(font, candidate) > width) {
            out.push_back(current);
            current = word;
        } else {
            current = candidate;
        }
        i = sp + 1;
    }
    out.push_back(current);
    return out;
}

// Glyph coverage of one line, as alpha; empty when the line renders nothing. The renderer's
// surface is read as it comes (alpha in each pixel's top byte), not converted first.
std::vector<uint8_t> lineCoverage(TTF_Font* font, const std::string& line, int& w, int& h) {
    w = h = 0;
    if (line.empty()) return {};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
    if (rendered && rendered->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rendered);
        rendered = converted;
    }
    if (!rendered) return {};
    w = rendered->w;
    h = rendered->h;
    std::vector<uint8_t> alpha(size_t(w) * size_t(h));
    SDL_LockSurface(rendered);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rendered->pixels) +
                                                                size_t(y) * size_t(rendered->pitch));
        uint8_t* out = alpha.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) out[x] = uint8_t(row[x] >> 24);
    }
    SDL_UnlockSurface(rendered);
    SDL_FreeSurface(rendered);
    return alpha;
}

// The result is negative when the content is larger than the room: 130 in 100 gives -15 centred
// and -30 at the end, so the overflow is cut on both sides or at the start.
int alignOffset(int room, int used, int mode) {
    // mode: 0 start, 1 centre, 2 end
    if (mode == 1) return (room - used) / 2;
    if (mode == 2) return room - used;
    return 0;
}

}  // namespace

bool ttfFontUsable(const std::string& fullPath, int pixelSize) { return openFont(fullPath, pixelSize) != nullptr; }

std::string ttfFileProblem(const std::string& fullPath, int pixelSize, const std::string& sample) {
    if (!TTF_WasInit() && TTF_Init() != 0) return std::string("the text renderer does not start: ") + TTF_GetError();
    TTF_Font* font = TTF_OpenFont(fullPath.c_str(), pixelSize);
    if (!font) return "not a font the text renderer can open";
    SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, sample.c_str(), SDL_Color{255, 255, 255, 255});
    bool draws = drawn && drawn->w > 0 && drawn->h > 0;
    SDL_FreeSurface(drawn);
    TTF_CloseFont(font);
    return draws ? "" : "the font opens but draws no text";
}

namespace {

std::vector<std::string> layoutLines(TTF_Font* font, const std::string& text, int boxWidth) {
    std::vector<std::string> lines;
    for (const std::string& line : splitLines(text)) {
        if (boxWidth <= 0) {
            lines.push_back(line);
            continue;
        }
        for (std::string& part : wrapLine(font, line, boxWidth)) lines.push_back(std::move(part));
    }
    return lines;
}

int blockHeightOf(TTF_Font* font, size_t lines) {
    return lines == 0 ? 0 : int(lines - 1) * std::max(1, TTF_FontLineSkip(font)) + TTF_FontHeight(font);
}

}  // namespace

TextImage measureTextImage(const std::string& fullPath, int pixelSize, const std::string& text, int boxWidth,
                           int boxHeight) {
    TextImage image;
    TTF_Font* font = openFont(fullPath, pixelSize);
    if (!font) return image;
    std::vector<std::string> lines;
    if (boxWidth <= 0 || boxHeight <= 0) lines = layoutLines(font, text, boxWidth);
    int widest = 0;
    if (boxWidth <= 0)
        for (const std::string& line : lines) widest = std::max(widest, textWidth(font, line));
    image.width = std::min(kMaxSide, boxWidth > 0 ? boxWidth : widest);
    image.height = std::min(kMaxSide, boxHeight > 0 ? boxHeight : blockHeightOf(font, lines.size()));
    return image;
}

TextImage renderTextImage(const std::string& fullPath, int pixelSize, const std::string& text, int boxWidth,
                          int boxHeight, HAlign h, VAlign v) {
    TextImage image;
    TTF_Font* font = openFont(fullPath, pixelSize);
    if (!font) return image;
    std::vector<std::string> lines = layoutLines(font, text, boxWidth);

    struct Rendered {
        std::vector<uint8_t> alpha;
        int w = 0, h = 0;
    };
    std::vector<Rendered> rendered(lines.size());
    int widest = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        rendered[i].alpha = lineCoverage(font, lines[i], rendered[i].w, rendered[i].h);
        widest = std::max(widest, rendered[i].w);
    }
    int skip = std::max(1, TTF_FontLineSkip(font));
    int blockHeight = blockHeightOf(font, lines.size());

    image.width = std::min(kMaxSide, boxWidth > 0 ? boxWidth : widest);
    image.height = std::min(kMaxSide, boxHeight > 0 ? boxHeight : blockHeight);
    if (image.width <= 0 || image.height <= 0) return image;

    // The glyphs' coverage is the alpha; white where they are, premultiplied: every channel is
    // the coverage, and clear elsewhere.
    size_t pixels = size_t(image.width) * size_t(image.height);
    image.rgba.assign(pixels * 4, 0);

    int top = alignOffset(image.height, blockHeight, v == VAlign::Top ? 0 : v == VAlign::Center ? 1 : 2);
    for (size_t i = 0; i < rendered.size(); ++i) {
        const Rendered& line = rendered[i];
        int left = alignOffset(image.width, line.w, h == HAlign::Left ? 0 : h == HAlign::Center ? 1 : 2);
        int lineTop = top + int(i) * skip;
        for (int y = 0; y < line.h; ++y) {
            int ty = lineTop + y;
            if (ty < 0 || ty >= image.height) continue;
            for (int x = 0; x < line.w; ++x) {
                int tx = left + x;
                if (tx < 0 || tx >= image.width) continue;
                uint8_t* px = &image.rgba[(size_t(ty) * size_t(image.width) + size_t(tx)) * 4];
                // Lines may overlap by a pixel when the line skip is tight; keep the stronger cover.
                const uint8_t a = std::max(px[3], line.alpha[size_t(y) * size_t(line.w) + size_t(x)]);
                px[0] = px[1] = px[2] = px[3] = a;
            }
        }
    }
    return image;
}

}  // namespace eng
