/*
 * Turns text into textured quads and submits them to the renderer. The factories and setters store
 * their values and call relayout(), which rebuilds the image or glyph quads and sets the content
 * size. draw() then only tints, transforms and submits what the last relayout left, so a change of
 * colour, opacity or position costs no new layout. Parsed bitmap fonts are shared between labels
 * through a cache, while each label holds its own references to the textures it draws.
 */
#include "engine/label.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "engine/bmfont.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/renderer.h"
#include "engine/text_image.h"
#include "engine/texture.h"

namespace eng {

// Holds one reference on the image and one on each page that is set; the destructor gives them
// back.
struct Label::Impl {
    // TTF: the whole text as one image, drawn over the content rectangle.
    std::string fontPath;
    Texture* image = nullptr;
    // Bitmap font: glyph quads in label space, one page texture each.
    std::shared_ptr<const BMFont> bm;
    // Indexed by a glyph's page number. A page the font leaves unnamed keeps a null entry, so the
    // later indexes still match.
    std::vector<Texture*> pages;
    struct Glyph {
        Quad quad;
        Texture* page;
    };
    std::vector<Glyph> glyphs;

    // Takes the new reference before dropping the old one, so setting the texture already held
    // cannot free it in between. Null just lets go of the current image.
    void setImage(Texture* t) {
        if (t) t->retain();
        if (image) image->release();
        image = t;
    }
    ~Impl() {
        setImage(nullptr);
        for (Texture* t : pages)
            if (t) t->release();
    }
};

namespace {

// Text is rendered at the window's pixel density so it stays sharp when the design is scaled up.
float pixelScale() {
    // Only widths count: a 640-wide design in a 1280-wide frame gives 2. A frame narrower than the
    // design still gives 1, and 4 is the ceiling, which bounds the size of text images. Sizes not
    // yet known also give 1.
    Director& d = Director::instance();
    Size design = d.designSize(), frame = d.frameSize();
    if (design.width <= 0 || frame.width <= 0) return 1;
    return std::min(4.f, std::max(1.f, frame.width / design.width));
}

// Rounded to whole pixels and kept within 1 to 1000: size 25 at scale 1.5 is 37.5 and becomes 38.
int pixelFontSize(float size, float scale) { return std::max(1, std::min(1000, int(std::lround(size * scale)))); }

// Keeps the trailing slash so a page name can be appended directly: "fonts/a.fnt" gives "fonts/",
// and a path without a slash gives an empty string.
std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Parsed fonts by full path; a file that failed is remembered as none so it is reported once.
std::shared_ptr<const BMFont> loadBMFont(const std::string& fullPath) {
    // Entries stay for the life of the program, so a font file changed on disk keeps its first
    // parse. The map has no lock: calls must not overlap between threads.
    static std::map<std::string, std::shared_ptr<const BMFont>> fonts;
    auto it = fonts.find(fullPath);
    if (it != fonts.end()) return it->second;
    std::string text = FileUtils::instance().getString(fullPath);
    auto font = std::make_shared<BMFont>();
    std::string error;
    std::shared_ptr<const BMFont> result;
    if (text.empty())
        std::fprintf(stderr, "label: %s is empty or unreadable\n", fullPath.c_str());
    else if (!parseBMFont(text, *font, &error))
        std::fprintf(stderr, "label: %s is not a usable bitmap font: %s\n", fullPath.c_str(), error.c_str());
    else
        result = font;
    fonts[fullPath] = result;
    return result;
}

// With premultiplied colour each channel is scaled by opacity: 200 at opacity 128 is 200 * 128 /
// 255, cut to 100. The product is computed as int, so it does not wrap at 255 before the division.
Color4B drawnColor(const Node& n) {
    uint8_t o = n.displayedOpacity();
    Color3B c = n.color();
    if (!n.isOpacityModifyRGB()) return Color4B(c.r, c.g, c.b, o);
    return Color4B(uint8_t(c.r * o / 255), uint8_t(c.g * o / 255), uint8_t(c.b * o / 255), o);
}

Vertex corner(float x, float y, float u, float v) {
    Vertex out;
    out.pos = Vec2(x, y);
    out.u = u;
    out.v = v;
    return out;
}

// Texture v runs down from the image's top row.
Quad rectQuad(float x, float y, float w, float h, float u0, float v0, float u1, float v1) {
    Quad q;
    q.tl = corner(x, y + h, u0, v0);
    q.tr = corner(x + w, y + h, u1, v0);
    q.bl = corner(x, y, u0, v1);
    q.br = corner(x + w, y, u1, v1);
    return q;
}

Vertex placed(const Vertex& local, const Affine& m, Color4B c) {
    Vertex out = local;
    out.pos = m.apply(local.pos);
    out.color = c;
    return out;
}

}  // namespace

Label::Label() : impl_(new Impl) {
    anchor_ = Vec2(0.5f, 0.5f);
    // Text images are premultiplied, so fading must scale the colour too.
    opacityModifyRGB_ = true;
}

Label::~Label() { delete impl_; }

// The returned label is autoreleased, so a caller that keeps it must retain it or add it to a
// parent. One that fails to open its font is deleted directly, as it was never autoreleased.
Label* Label::createTTF(const std::string& text, const std::string& fontFile, float fontSize, Size dimensions, HAlign h,
                        VAlign v) {
    auto* label = new Label();
    if (!label->initTTF(text, fontFile, fontSize, dimensions, h, v)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool Label::initTTF(const std::string& text, const std::string& fontFile, float fontSize, Size dimensions, HAlign h,
                    VAlign v) {
    std::string path = FileUtils::instance().fullPathForFilename(fontFile);
    // Tested at the pixel size relayout() will use, and before any field is set, so a failed call
    // leaves the label as it was.
    if (path.empty() || !ttfFontUsable(path, pixelFontSize(fontSize, pixelScale()))) {
        std::fprintf(stderr, "label: cannot open font %s\n", fontFile.c_str());
        return false;
    }
    // Must be set before relayout(), which otherwise takes the bitmap path and finds no font.
    ttf_ = true;
    impl_->fontPath = path;
    text_ = text;
    font_ = fontFile;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    h_ = h;
    v_ = v;
    relayout();
    return true;
}

Label* Label::createBMFont(const std::string& fntFile, const std::string& text, HAlign h, float maxLineWidth) {
    auto* label = new Label();
    label->font_ = fntFile;
    label->text_ = text;
    label->h_ = h;
    label->maxLineWidth_ = maxLineWidth;

    std::string path = FileUtils::instance().fullPathForFilename(fntFile);
    if (path.empty()) std::fprintf(stderr, "label: bitmap font %s not found\n", fntFile.c_str());
    std::shared_ptr<const BMFont> font = path.empty() ? nullptr : loadBMFont(path);
    // Every page must load, or glyphs would go missing at random: a font without its images shows nothing.
    std::vector<Texture*> pages;
    // font doubles as the success flag: it is null from the start when the file was missing or
    // unusable, and is cleared when a page fails to load.
    for (size_t i = 0; font && i < font->pages.size(); ++i) {
        if (font->pages[i].empty()) {
            pages.push_back(nullptr);
            continue;
        }
        Texture* tex = TextureCache::instance().addImage(directoryOf(path) + font->pages[i]);
        if (!tex) {
            std::fprintf(stderr, "label: page %s of %s is missing\n", font->pages[i].c_str(), fntFile.c_str());
            font = nullptr;
            break;
        }
        pages.push_back(tex);
    }
    // Pages are retained only once all named ones have loaded, so giving up halfway leaves no
    // references to undo.
    if (font) {
        label->impl_->bm = font;
        for (Texture* t : pages)
            if (t) t->retain();
        label->impl_->pages = pages;
    }
    label->relayout();
    label->autorelease();
    return label;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setFontSize(float size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    if (ttf_) relayout();
}

void Label::setAlignment(HAlign h, VAlign v) {
    if (h == h_ && v == v_) return;
    h_ = h;
    v_ = v;
    relayout();
}

void Label::setDimensions(Size d) {
    if (d == dimensions_) return;
    dimensions_ = d;
    relayout();
}

// Rebuilds everything draw() uses. Glyphs are cleared first, so a bitmap label without a font ends
// up with none and a size of 0 x 0.
void Label::relayout() {
    layoutDirty_ = false;
    ++layouts_;
    impl_->glyphs.clear();
    if (ttf_) {
        float scale = pixelScale();
        // Rounded up so the pixel box is never smaller than asked for: 33.3 units at scale 2 is
        // 66.6 and becomes 67. A side that is not given is passed as 0.
        int boxW = dimensions_.width > 0 ? int(std::ceil(dimensions_.width * scale)) : 0;
        int boxH = dimensions_.height > 0 ? int(std::ceil(dimensions_.height * scale)) : 0;
        int pixelSize = pixelFontSize(fontSize_, scale);
        // Measuring comes first because the content size is needed now, while the pixels can wait.
        TextImage image = measureTextImage(impl_->fontPath, pixelSize, text_, boxW, boxH);
        // Drawn when first drawn: the labels of screens not shown yet hold no pixels.
        auto draw = [font = impl_->fontPath, pixelSize, text = text_, boxW, boxH, h = h_, v = v_] {
            TextImage drawn = renderTextImage(font, pixelSize, text, boxW, boxH, h, v);
            return Texture::Image{drawn.width, drawn.height, std::move(drawn.rgba), true};
        };
        impl_->setImage(image.width > 0 ? Texture::createDeferred(image.width, image.height, draw) : nullptr);
        // Back to design units: 300 pixels at scale 2 are 150 units. A given dimension replaces
        // the computed one, which undoes the rounding up of the box.
        Size size(float(image.width) / scale, float(image.height) / scale);
        if (dimensions_.width > 0) size.width = dimensions_.width;
        if (dimensions_.height > 0) size.height = dimensions_.height;
        setContentSize(size);
        return;
    }
    if (!impl_->bm) {
        setContentSize(Size());
        return;
    }
    const BMFont& font = *impl_->bm;
    // A width set through setDimensions() wins over the line width given at creation.
    float maxWidth = dimensions_.width > 0 ? dimensions_.width : maxLineWidth_;
    BMLayout layout = layoutBMText(font, text_, h_, maxWidth);
    for (const PlacedGlyph& g : layout.glyphs) {
        Texture* page = impl_->pages[size_t(g.glyph->page)];
        float tw = float(page->width()), th = float(page->height());
        // Regions reaching outside the page image are damage in the font file: drawn as nothing.
        if (g.glyph->x + g.glyph->width > page->width() || g.glyph->y + g.glyph->height > page->height()) continue;
        Quad q = rectQuad(g.left, g.bottom, g.width, g.height, float(g.glyph->x) / tw, float(g.glyph->y) / th,
                          float(g.glyph->x + g.glyph->width) / tw, float(g.glyph->y + g.glyph->height) / th);
        impl_->glyphs.push_back({q, page});
    }
    // Taken from the layout, not from the quads, so glyphs skipped above still count. A height in
    // dimensions_ has no effect on bitmap labels.
    setContentSize(Size(layout.width, layout.height));
}

// A label not laid out yet gets its content size here, before the base class visits it.
void Label::visit(Renderer& r, const Affine& parentToWorld) {
    if (layoutDirty_) relayout();
    Node::visit(r, parentToWorld);
}

void Label::draw(Renderer& r, const Affine& toWorld) {
    Color4B c = drawnColor(*this);
    BlendFunc blend = BlendFunc::alphaPremultiplied();
    if (leavesNoMark(c, blend)) return;
    if (ttf_) {
        if (!impl_->image) return;
        Quad local = rectQuad(0, 0, contentSize_.width, contentSize_.height, 0, 0, 1, 1);
        // Corners are passed by position as tl, bl, tr, br, so this order must follow Quad's own;
        // swapping two would twist the image.
        Quad q{placed(local.tl, toWorld, c), placed(local.bl, toWorld, c), placed(local.tr, toWorld, c),
               placed(local.br, toWorld, c)};
        r.addQuad(globalZ_, impl_->image, blend, q);
        return;
    }
    for (const Impl::Glyph& g : impl_->glyphs) {
        Quad q{placed(g.quad.tl, toWorld, c), placed(g.quad.bl, toWorld, c), placed(g.quad.tr, toWorld, c),
               placed(g.quad.br, toWorld, c)};
        r.addQuad(globalZ_, g.page, blend, q);
    }
}

}  // namespace eng
