/*
 * Draws textured rectangles and polygons as scene nodes, and keeps named texture regions for them.
 * The create functions allocate a sprite and run an init method, which sets the texture and then
 * the rectangle. Those setters rebuild a local-space quad, so draw only has to transform finished
 * vertices, tint them and pass them to the renderer. Sprites and frames hold a reference on their
 * texture, and the cache holds one on its frames, given back on replacement, clearing or
 * destruction.
 */
#include "engine/sprite.h"

#include <utility>

#include "engine/texture.h"

namespace eng {

// ---- frames ------------------------------------------------------------------------------

SpriteFrame* SpriteFrame::create(Texture* tex, Rect rect) {
    if (!tex) return nullptr;
    auto* frame = new SpriteFrame();
    tex->retain();
    frame->texture_ = tex;
    frame->rect_ = rect;
    frame->autorelease();
    return frame;
}

SpriteFrame::~SpriteFrame() {
    if (texture_) texture_->release();
}

// Never destroyed, like the texture cache.
SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache* cache = new SpriteFrameCache;
    return *cache;
}

void SpriteFrameCache::add(const std::string& name, SpriteFrame* frame) {
    if (!frame) return;
    // Retained before the old entry is released, so adding the same frame again under its name
    // cannot destroy it in between.
    frame->retain();
    for (auto& entry : frames_) {
        if (entry.first == name) {
            entry.second->release();
            entry.second = frame;
            return;
        }
    }
    frames_.emplace_back(name, frame);
}

// Linear search by name. The pointer is borrowed: a caller that keeps it past a clear or a
// replacement must retain it.
SpriteFrame* SpriteFrameCache::find(const std::string& name) const {
    for (const auto& entry : frames_)
        if (entry.first == name) return entry.second;
    return nullptr;
}

void SpriteFrameCache::clear() {
    std::vector<std::pair<std::string, SpriteFrame*>> old;
    // The list is emptied before the releases, so anything a frame's destruction sets off already
    // sees an empty cache.
    old.swap(frames_);
    for (auto& entry : old) entry.second->release();
}

// ---- sprite ------------------------------------------------------------------------------

Sprite::Sprite() {
    // Textures hold premultiplied alpha, so fading scales the colour too.
    anchor_ = Vec2(0.5f, 0.5f);
    opacityModifyRGB_ = true;
    blend_ = BlendFunc::alphaPremultiplied();
}

Sprite::~Sprite() {
    if (texture_) texture_->release();
}

namespace {
// Takes a newly allocated sprite and runs its init step. On failure the sprite is deleted and the
// caller gets null; on success it is autoreleased, so the caller must retain it to keep it.
template <class Init>
Sprite* created(Sprite* s, Init init) {
    if (!init(s)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}
}  // namespace

Sprite* Sprite::create() {
    return created(new Sprite(), [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::createWithFile(const std::string& file) {
    return created(new Sprite(), [&](Sprite* s) { return s->initWithFile(file); });
}

Sprite* Sprite::createWithTexture(Texture* tex) {
    return created(new Sprite(), [&](Sprite* s) { return s->initWithTexture(tex); });
}

bool Sprite::init() {
    setTexture(nullptr);
    setTextureRect(Rect());
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    Texture* tex = TextureCache::instance().addImage(file);
    return tex && initWithTexture(tex);
}

bool Sprite::initWithTexture(Texture* tex) {
    if (!tex) return false;
    return initWithTexture(tex, Rect(0, 0, float(tex->width()), float(tex->height())));
}

bool Sprite::initWithTexture(Texture* tex, Rect rect) {
    if (!tex) return false;
    // Goes back to drawing the quad. The polygon data stays in poly_, so polygon() still returns
    // it.
    polygon_ = false;
    setTexture(tex);
    // Comes after setTexture, which may have chosen the whole texture for a sprite without a
    // rectangle; the rectangle passed in has the last word.
    setTextureRect(rect);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    return frame && initWithTexture(frame->texture(), frame->rect());
}

// A new texture keeps the rectangle (its coordinates follow the new size); a sprite that had no
// rectangle yet shows the whole texture.
void Sprite::setTexture(Texture* tex) {
    if (tex == texture_) return;
    if (tex) tex->retain();
    if (texture_) texture_->release();
    texture_ = tex;
    // Both sides must be zero for the whole texture to be taken; setTextureRect then rebuilds the
    // quad itself.
    if (tex && rect_.size.width == 0 && rect_.size.height == 0)
        setTextureRect(Rect(0, 0, float(tex->width()), float(tex->height())));
    else
        updateQuad();
}

void Sprite::setTextureRect(Rect r) {
    rect_ = r;
    setContentSize(r.size);
    updateQuad();
}

// Positions span the content rectangle; texture coordinates map the rectangle onto the texture
// with v growing downwards from the image's top row, then the flips are applied.
void Sprite::updateQuad() {
    // Rebuilds from rect_ and the flip flags, so coordinates given through setQuad are lost here.
    // For a 256 x 128 texture and a 64 x 32 rectangle at (64, 32), u runs from 0.25 to 0.5 and v
    // from 0.25 to 0.5; flipX_ makes u run from 0.5 to 0.25.
    float w = rect_.size.width, h = rect_.size.height;
    quad_.bl.pos = Vec2(0, 0);
    quad_.br.pos = Vec2(w, 0);
    quad_.tl.pos = Vec2(0, h);
    quad_.tr.pos = Vec2(w, h);

    float left = 0, right = 0, top = 0, bottom = 0;
    // Without a texture, or with one of zero size, the coordinates stay 0 and nothing is divided
    // by zero.
    if (texture_ && texture_->width() > 0 && texture_->height() > 0) {
        float tw = float(texture_->width()), th = float(texture_->height());
        left = rect_.minX() / tw;
        right = rect_.maxX() / tw;
        top = rect_.minY() / th;
        bottom = rect_.maxY() / th;
    }
    if (flipX_) std::swap(left, right);
    if (flipY_) std::swap(top, bottom);
    quad_.tl.u = left;
    quad_.tl.v = top;
    quad_.bl.u = left;
    quad_.bl.v = bottom;
    quad_.tr.u = right;
    quad_.tr.v = top;
    quad_.br.u = right;
    quad_.br.v = bottom;
}

namespace {
void swapUV(Vertex& a, Vertex& b) {
    std::swap(a.u, b.u);
    std::swap(a.v, b.v);
}
}  // namespace

// Flipping mirrors the coordinates the quad has, so coordinates set through setQuad survive it.
void Sprite::setFlippedX(bool f) {
    // The swap below is a toggle: repeating it for an unchanged flag would undo the flip.
    if (f == flipX_) return;
    flipX_ = f;
    swapUV(quad_.tl, quad_.tr);
    swapUV(quad_.bl, quad_.br);
}

void Sprite::setFlippedY(bool f) {
    if (f == flipY_) return;
    flipY_ = f;
    swapUV(quad_.tl, quad_.bl);
    swapUV(quad_.tr, quad_.br);
}

void Sprite::setPolygon(const PolygonInfo& info) {
    poly_ = std::make_unique<PolygonInfo>(info);
    polygon_ = true;
}

const PolygonInfo& Sprite::polygon() const {
    // Shared empty polygon, so a reference can be returned before setPolygon was ever called.
    static const PolygonInfo none;
    return poly_ ? *poly_ : none;
}

namespace {

Color4B drawnColor(const Node& n) {
    uint8_t o = n.displayedOpacity();
    Color3B c = n.color();
    // Fully opaque, the colour scales by one: most sprites of a frame skip the products.
    if (o == 255 || !n.isOpacityModifyRGB()) return Color4B(c.r, c.g, c.b, o);
    // Integer division rounds down: a channel of 200 at opacity 128 gives 25600 / 255 = 100.
    return Color4B(uint8_t(c.r * o / 255), uint8_t(c.g * o / 255), uint8_t(c.b * o / 255), o);
}

// Product of two channels on a 0 to 255 scale, where 255 leaves the other unchanged. Widened to
// unsigned for the product.
uint8_t times(uint8_t a, uint8_t b) { return uint8_t(unsigned(a) * b / 255); }

Vertex placed(const Vertex& local, const Affine& m, Color4B c) {
    Vertex out;
    out.pos = m.apply(local.pos);
    out.color = c;
    out.u = local.u;
    out.v = local.v;
    return out;
}

// World-space copy of a polygon; kept between frames so drawing pieces allocates nothing.
std::vector<Vertex>& polygonScratch() {
    static std::vector<Vertex> scratch;
    return scratch;
}

}  // namespace

void Sprite::draw(Renderer& r, const Affine& toWorld) {
    Color4B c = drawnColor(*this);
    // Tested before any vertices are requested, since the four from quadVertices are to be filled
    // in.
    if (!texture_ || leavesNoMark(c, blend_)) return;
    if (!polygon_) {
        Vertex* out = r.quadVertices(globalZ_, texture_, blend_);
        out[0] = placed(quad_.tl, toWorld, c);
        out[1] = placed(quad_.bl, toWorld, c);
        out[2] = placed(quad_.tr, toWorld, c);
        out[3] = placed(quad_.br, toWorld, c);
        return;
    }
    // Not null here: setPolygon fills poly_ before it sets polygon_.
    const PolygonInfo& poly = *poly_;
    if (poly.vertices.empty() || poly.indices.empty()) return;
    std::vector<Vertex>& world = polygonScratch();
    world.clear();
    for (const Vertex& v : poly.vertices) {
        Vertex p = placed(v, toWorld, c);
        // The polygon's own vertex colours tint on top of the sprite's colour and opacity.
        p.color = Color4B(times(c.r, v.color.r), times(c.g, v.color.g), times(c.b, v.color.b), times(c.a, v.color.a));
        world.push_back(p);
    }
    // World vertices keep the order of the polygon's own, one for one, so its indices are passed
    // on unchanged.
    r.addTriangles(globalZ_, texture_, blend_, world.data(), uint32_t(world.size()), poly.indices.data(),
                   uint32_t(poly.indices.size()));
}

}  // namespace eng
