// Breaking: a destroyed object's picture is cut along a break pattern into textured pieces that
// fly apart, spin and fade; swords still in flight at stage clear fly off whole.
#include <algorithm>
#include <cmath>

#include "engine/texture.h"
#include "game/board/board.h"
#include "game/board/broken_piece.h"
#include "game/board/random_draw.h"
#include "game/entities/idol.h"
#include "game/widgets/picture.h"

namespace {

constexpr float kPartsOrder = 5000;
constexpr int kPieceLocalOrder = 20000;
constexpr float kLaunchSpeed = 600;  // pixels per second
constexpr float kFall = 1.1f;        // direction units per second: 660 pixels per second squared
constexpr float kSpinBrake = 0.01f;  // degrees per second, per second
constexpr float kPartLifetime = 10;  // seconds on the total-time clock

// Where the middle of an object's picture lies in the play layer, whatever the sprite's anchor,
// scale and rotation: a part is turned about its middle and must start exactly over the object.
eng::Vec2 middleIn(eng::Node* layer, SpriteUV* s) {
    eng::Size size = s->contentSize();
    eng::Vec2 world = s->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
    return layer->convertToNodeSpace(world);
}

void takePlaceOf(SpriteUV* part, SpriteUV* source, eng::Vec2 at) {
    part->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    part->setPosition(at);
    part->setRotation(source->rotation());
    part->setScaleX(std::fabs(source->scaleX()));
    part->setScaleY(std::fabs(source->scaleY()));
}

void fade(eng::Node* s, uint8_t opacity) {
    s->setOpacityModifyRGB(true);
    s->setOpacity(opacity);
}

}  // namespace

void cBoard::convertToBrokenAnyIdol(cIdol* idol) {
    if (!idol || !idol->m_picture || m_broken.empty()) return;
    if (idol->m_type == gocShip) shakeField(idol == bossShip());
    SpriteUV* source = idol->m_picture->sprite;
    eng::Texture* texture = source ? source->texture() : nullptr;
    // Without a texture there is nothing to cut.
    if (!texture) return;
    const sBrokenShild& pattern = m_broken[size_t(drawModulo(int(m_broken.size())))];
    const eng::Rect region = source->textureRect();
    const eng::Vec2 at = middleIn(getPlayLayer(), source);
    for (const sBroken& piece : pattern.m_pieces) {
        eng::PolygonInfo polygon = brokenPiecePolygon(piece, region, texture->size(), source->isFlippedX(),
                                                      source->isFlippedY());
        if (polygon.indices.empty()) continue;
        cPicture* picture = cPicture::create();
        picture->setVisible(true);
        SpriteUV* s = SpriteUV::CreateUV();
        picture->sprite = s;
        picture->addChild(s);
        s->initWithQelPolygons(polygon, texture);
        s->setGlobalZOrder(kPartsOrder);
        s->setVisible(true);
        takePlaceOf(s, source, at);
        s->setLocalZOrder(kPieceLocalOrder);
        sExplosionParts part;
        part.picture = picture;
        launchPart(part, at, source->rotation());
        getPlayLayer()->addChild(picture);
        m_parts.push_back(part);
    }
    if (idol->m_type == gocShip) playNamedSound("break");
}

void cBoard::convertIdolToExplosionParts(cIdol* idol) {
    if (!idol || !idol->m_picture || !idol->m_picture->sprite) return;
    SpriteUV* source = idol->m_picture->sprite;
    const eng::Vec2 at = middleIn(getPlayLayer(), source);
    cPicture* picture = cPicture::create();
    picture->setPicture(idol->m_picture);
    picture->setVisible(true);
    picture->sprite->setVisible(true);
    picture->sprite->setFlippedX(source->isFlippedX());
    picture->sprite->setFlippedY(source->isFlippedY());
    picture->sprite->setGlobalZOrder(kPartsOrder);
    takePlaceOf(picture->sprite, source, at);
    sExplosionParts part;
    part.picture = picture;
    launchPart(part, at, source->rotation());
    getPlayLayer()->addChild(picture);
    m_parts.push_back(part);
}

// Only swords with a body are in flight; the waiting sword has none.
void cBoard::convertToExplosionParts() {
    for (cIdol* idol : m_live)
        if (idol->m_type == gocSword && idol->getBody()) convertIdolToExplosionParts(idol);
}

void cBoard::launchPart(sExplosionParts& part, eng::Vec2 position, float rotation) {
    long a = lrand48(), b = lrand48(), c = lrand48();
    eng::Vec2 direction(float(a % 50 - b % 50) / 200.0f, float(c % 100) / 100.0f);
    part.direction = direction.normalized();
    part.angularSpeed = float(lrand48() % 200);
    part.spin = lrand48() % 100 > 50 ? 1 : -1;
    part.moves = part.spins = part.fades = true;
    part.fadeTime = 2.5f;
    part.birthTime = m_totalTime;
    part.position = position;
    part.rotation = rotation;
}

void cBoard::updateExplosionPartsPos(float dt) {
    for (sExplosionParts& part : m_parts) {
        SpriteUV* s = part.picture ? part.picture->sprite : nullptr;
        part.angularSpeed = std::max(part.angularSpeed - kSpinBrake * dt, 0.0f);
        part.direction.y -= kFall * dt;
        if (part.moves) {
            part.position += part.direction * (kLaunchSpeed * dt);
            if (s) s->setPosition(part.position);
        }
        if (part.spins && s) s->setRotation(s->rotation() + part.angularSpeed * float(part.spin) * dt);
        if (part.fades && s) {
            float age = part.fadeTime > 0 ? (m_totalTime - part.birthTime) / part.fadeTime : 1;
            float left = 1 - std::clamp(age, 0.0f, 1.0f);
            uint8_t opacity = uint8_t(left * 255);
            fade(s, opacity);
            if (!part.picture->pictures.empty() && part.picture->pictures.front()->sprite)
                fade(part.picture->pictures.front()->sprite, opacity);
        }
    }
    auto expired = [&](const sExplosionParts& part) { return m_totalTime - part.birthTime > kPartLifetime; };
    for (sExplosionParts& part : m_parts)
        if (expired(part) && part.picture) part.picture->removeFromParent();
    m_parts.erase(std::remove_if(m_parts.begin(), m_parts.end(), expired), m_parts.end());
}
