/*
 * Draws a texture over a rectangle as up to nine quads, cut along insets measured in image pixels.
 * The factories take a reference to the texture and start the insets at a third of each side.
 * Every draw derives the cuts afresh from the insets, the texture size and the content size, so
 * changing any of them needs no rebuild.
 */
#include "engine/nine_slice.h"

#include <algorithm>

#include "engine/renderer.h"
#include "engine/texture.h"

namespace eng {

NineSlice* NineSlice::create(const std::string& file) {
    return createWithTexture(TextureCache::instance().addImage(file));
}

NineSlice* NineSlice::createWithTexture(Texture* tex) {
    if (!tex) return nullptr;
    auto* n = new NineSlice();
    // Balanced by the release in the destructor. The node itself goes to the autorelease pool, so
    // a caller that keeps it must retain it.
    tex->retain();
    n->texture_ = tex;
    float w = float(tex->width()), h = float(tex->height());
    n->setInsets(w / 3, w / 3, h / 3, h / 3);
    n->setContentSize(tex->size());
    n->autorelease();
    return n;
}

NineSlice::~NineSlice() {
    if (texture_) texture_->release();
}

void NineSlice::setInsets(float left, float right, float top, float bottom) {
    left_ = std::max(0.f, left);
    right_ = std::max(0.f, right);
    top_ = std::max(0.f, top);
    bottom_ = std::max(0.f, bottom);
}

namespace {

Vertex at(const Affine& m, float x, float y, float u, float v, Color4B c) {
    Vertex out;
    out.pos = m.apply(Vec2(x, y));
    out.color = c;
    out.u = u;
    out.v = v;
    return out;
}

}  // namespace

void NineSlice::draw(Renderer& r, const Affine& toWorld) {
    if (!texture_) return;
    float tw = float(texture_->width()), th = float(texture_->height());
    float w = contentSize_.width, h = contentSize_.height;
    if (w <= 0 || h <= 0 || tw <= 0 || th <= 0) return;

    // Corners shrink together when the target is smaller than they are.
    float l = std::min(left_, tw), rr = std::min(right_, tw - l), t = std::min(top_, th), b = std::min(bottom_, th - t);
    // Insets of 10 and 10 on a width of 10 give fx = 0.5, so xs is 0, 5, 5, 10 and the middle
    // column has no width.
    float fx = l + rr > w ? w / (l + rr) : 1.f, fy = t + b > h ? h / (t + b) : 1.f;
    // Columns and rows: target positions (y up) and texture coordinates (v down).
    float xs[4] = {0, l * fx, w - rr * fx, w};
    float us[4] = {0, l / tw, (tw - rr) / tw, 1};
    float ys[4] = {h, h - t * fy, b * fy, 0};
    float vs[4] = {0, t / th, (th - b) / th, 1};

    // Textures are premultiplied: opacity scales the colour too.
    uint8_t o = displayedOpacity();
    Color3B tint = color();
    // Tint 200 at opacity 128 gives 200 * 128 / 255 = 100 in integer arithmetic.
    Color4B c(uint8_t(tint.r * o / 255), uint8_t(tint.g * o / 255), uint8_t(tint.b * o / 255), o);
    if (leavesNoMark(c, BlendFunc::alphaPremultiplied())) return;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Pieces without area are skipped; ys falls from top to bottom, hence the reversed
            // comparison.
            if (xs[col + 1] <= xs[col] || ys[row] <= ys[row + 1]) continue;
            Quad q;
            q.tl = at(toWorld, xs[col], ys[row], us[col], vs[row], c);
            q.tr = at(toWorld, xs[col + 1], ys[row], us[col + 1], vs[row], c);
            q.bl = at(toWorld, xs[col], ys[row + 1], us[col], vs[row + 1], c);
            q.br = at(toWorld, xs[col + 1], ys[row + 1], us[col + 1], vs[row + 1], c);
            r.addQuad(globalZ_, texture_, BlendFunc::alphaPremultiplied(), q);
        }
    }
}

}  // namespace eng
