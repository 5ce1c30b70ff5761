// Drawing a rope: one picture per stick, its texture repeated along the stick's length.
#include <cmath>

#include "engine/texture.h"
#include "game/entities/vrope.h"
#include "game/widgets/picture.h"

namespace {

// Measured from B to A and negated for the engine's clockwise degrees: A up and right of B at 45
// degrees gives -45.
float stickRotation(const VStick* s) {
    return -std::atan2(s->m_pointA->y - s->m_pointB->y, s->m_pointA->x - s->m_pointB->x) * 57.29578f;
}

eng::Vec2 stickMiddle(const VStick* s) {
    return eng::Vec2((s->m_pointA->x + s->m_pointB->x) * 0.5f, (s->m_pointA->y + s->m_pointB->y) * 0.5f);
}

// The rectangle takes the stick's length as its width, so a longer stick shows more of the
// repeating texture instead of stretching it.
void setSegmentLength(cPicture* p, float length, float height) {
    p->Rect = eng::Rect(0, 0, length, height);
    if (p->sprite) p->sprite->setTextureRect(p->Rect);
}

}  // namespace

// Needs m_picture and the finished sticks, which createRope ensures. Pictures are added in stick
// order, and updateSprites relies on that to pair them by index.
void VRope::createSegments(float segmentLength) {
    float height = m_picture->Rect.maxY();
    for (VStick* stick : m_sticks) {
        cPicture* p = cPicture::create();
        p->setPicture(m_picture);
        addChild(p);
        setSegmentLength(p, segmentLength, height);
        if (p->sprite) {
            // Repeat wrapping is what lets a rectangle wider than the texture tile.
            if (eng::Texture* t = p->sprite->texture())
                t->setTexParameters(eng::kLinear, eng::kLinear, eng::kRepeat, eng::kRepeat);
            p->sprite->setPosition(stickMiddle(stick));
            p->sprite->setRotation(stickRotation(stick));
        }
        p->showPicture();
        m_segments.push_back(p);
    }
}

void VRope::updateSprites() {
    float height = m_picture ? m_picture->Rect.maxY() : 0;
    for (size_t i = 0; i < m_segments.size() && i < m_sticks.size(); ++i) {
        const VStick* s = m_sticks[i];
        cPicture* p = m_segments[i];
        // The measured length replaces the rest length because sticks are still slightly stretched
        // or squeezed after the passes; using it keeps neighbouring pictures meeting at their
        // shared point.
        float length = std::hypot(s->m_pointA->x - s->m_pointB->x, s->m_pointA->y - s->m_pointB->y);
        setSegmentLength(p, length, height);
        if (p->sprite) {
            p->sprite->setPosition(stickMiddle(s));
            p->sprite->setRotation(stickRotation(s));
        }
    }
}
