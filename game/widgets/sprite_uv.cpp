/*
 * Slides a texture inside a fixed quad by rewriting only the quad's texture coordinates.
 * setupTexParameters turns on repeat wrapping and saves the current quad; both offset setters then
 * reach applyUV, which adds the shift to the saved coordinates, so earlier shifts never build up
 * in the quad. The set-up has to run once the quad is in place and before the first offset.
 */
#include "game/widgets/sprite_uv.h"

#include <cmath>

#include "engine/director.h"
#include "engine/texture.h"

SpriteUV* SpriteUV::CreateUV() {
    SpriteUV* s = new SpriteUV();
    s->init();
    s->autorelease();
    return s;
}

bool SpriteUV::initWithFile(char const* file) {
    // Through the two-argument form, so the scrolling set-up of initWithTexture is not run:
    // a picture sets it up itself, and only when it scrolls.
    eng::Texture* tex = file ? eng::TextureCache::instance().addImage(file) : nullptr;
    if (!tex) return false;
    return eng::Sprite::initWithTexture(tex, eng::Rect(0, 0, tex->size().width, tex->size().height));
}

bool SpriteUV::initWithTexture(eng::Texture* tex) {
    if (!tex) return false;
    if (!eng::Sprite::initWithTexture(tex, eng::Rect(0, 0, tex->size().width, tex->size().height))) return false;
    setupTexParameters();
    return true;
}

bool SpriteUV::initWithSpriteFrameName(char const* name) {
    eng::SpriteFrame* frame = name ? eng::SpriteFrameCache::instance().find(name) : nullptr;
    if (!frame || !initWithSpriteFrame(frame)) return false;
    setupTexParameters();
    return true;
}

bool SpriteUV::initWithQelPolygons(const eng::PolygonInfo& info, eng::Texture* tex) {
    if (tex) setTexture(tex);
    setPolygon(info);
    float scale = eng::Director::instance().contentScaleFactor();
    setContentSize(eng::Size(info.rect.size.width / scale, info.rect.size.height / scale));
    return true;
}

void SpriteUV::setupTexParameters() {
    if (texture_) texture_->setTexParameters(eng::kLinear, eng::kLinear, eng::kRepeat, eng::kRepeat);
    m_savedQuad = quad_;
}

void SpriteUV::setTextureOffset(eng::Vec2 offset) {
    m_offset += offset;
    float fx = m_offset.x / 100.0f;
    float fy = m_offset.y / 100.0f;
    // Only the signed fraction is kept, since whole textures look the same under repeat wrapping:
    // a total of 250 gives 2.5, then 0.5, and -250 gives -0.5.
    fx -= std::trunc(fx);
    fy -= std::trunc(fy);
    // v grows downwards in the texture, so a positive y offset moves the image up.
    applyUV(fx, -fy);
}

// Neither divides by 100 nor flips y, and leaves m_offset alone, so the next setTextureOffset goes
// on from its own total.
void SpriteUV::setTextureOffsetConst(eng::Vec2 offset) { applyUV(offset.x, offset.y); }

void SpriteUV::applyUV(float du, float dv) {
    // Starting from the live quad keeps everything but u and v as it is now.
    eng::Quad q = quad_;
    eng::Vertex* corners[4] = {&q.tl, &q.bl, &q.tr, &q.br};
    const eng::Vertex* saved[4] = {&m_savedQuad.tl, &m_savedQuad.bl, &m_savedQuad.tr, &m_savedQuad.br};
    for (int i = 0; i < 4; ++i) {
        corners[i]->u = saved[i]->u + du;
        corners[i]->v = saved[i]->v + dv;
    }
    setQuad(q);
}
