// A ship shown mirrored for its direction carries its pickups, joints and life bar where the
// mirrored picture shows them, and draws at its wave line's depth.
#include <cmath>
#include <memory>

#include "game/entities/en_ship.h"
#include "game/entities/units.h"
#include "game/entities/vrope.h"
#include "game/widgets/picture.h"

// A picture without a texture has a sprite of no size; its rectangle still says how wide it is.
float drawnWidth(const cPicture* p) {
    if (!p) return 0;
    float w = p->sprite ? p->sprite->contentSize().width * std::fabs(p->sprite->scaleX()) : 0;
    return w > 0 ? w : p->Rect.size.width;
}

namespace {

// Mirroring in an entity's own frame takes x to span - x (pixels): an outline body stands at its
// picture's bottom-left corner and mirrors about the picture's middle (span = the width); a round
// body stands at its middle (span 0).
float mirrorSpan(const cEntity& e) { return e.m_typeFixture == 1 ? 0 : drawnWidth(e.m_picture); }

PointArray mirrored(const PointArray& points, float spanMetres) {
    if (!points) return points;
    auto out = std::make_shared<std::vector<b2Vec2>>(*points);
    for (b2Vec2& p : *out) p.x = spanMetres - p.x;
    return out;
}

FixtureArray mirrored(const FixtureArray& fixtures, float spanPixels) {
    if (!fixtures) return fixtures;
    auto out = std::make_shared<std::vector<sIdolFixtureData>>(*fixtures);
    const float spanMetres = spanPixels * kMetresPerPixel;
    for (sIdolFixtureData& f : *out) {
        for (b2Vec2& p : f.m_points) p.x = spanMetres - p.x;
        f.m_centerPos.x = spanPixels - f.m_centerPos.x;
        f.m_connectPoint.x = spanMetres - f.m_connectPoint.x;
    }
    return out;
}

cEntity* entityWithBodyId(cEntity* e, int id) {
    if (e->m_idBody == id) return e;
    for (cEntity* child : e->m_jointChildren)
        if (cEntity* found = entityWithBodyId(child, id)) return found;
    return nullptr;
}

void mirrorPictureList(cEntity& e, float span) {
    for (cPicture* p : e.m_pictureList) {
        float w = drawnWidth(p);
        p->Pos.x = span - p->Pos.x + (2 * p->Anchor.x - 1) * w;
        if (p->sprite) p->sprite->setPosition(p->Pos);
    }
}

void mirrorEntity(cEntity& e) {
    const float span = mirrorSpan(e);
    e.m_points = mirrored(e.m_points, span * kMetresPerPixel);
    e.m_sensorPoints = mirrored(e.m_sensorPoints, span * kMetresPerPixel);
    e.m_fixtures = mirrored(e.m_fixtures, span);
    mirrorPictureList(e, span);
    for (cEntity* child : e.m_jointChildren) {
        // Anchor A lies in the frame of the body the child hangs on, anchor B in the child's own.
        cEntity* holder = entityWithBodyId(&e, child->m_connectIdBody);
        const float childSpan = mirrorSpan(*child);
        if (holder) child->m_localAnchorA.x = mirrorSpan(*holder) * kMetresPerPixel - child->m_localAnchorA.x;
        child->m_localAnchorB.x = childSpan * kMetresPerPixel - child->m_localAnchorB.x;
        child->m_axis.x = -child->m_axis.x;
        // A rope child is placed by its own position in the holder's frame, the others by anchors.
        if (child->m_jointType == e_ropeJoint) child->m_position.x = span - child->m_position.x - childSpan;
        // Turning the other way round: a motor spins the other way, limits swap sides.
        if (child->m_jointType == e_revoluteJoint) {
            child->m_motorSpeed = -child->m_motorSpeed;
            float lower = child->m_lowerAngle;
            child->m_lowerAngle = -child->m_upperAngle;
            child->m_upperAngle = -lower;
        }
        mirrorEntity(*child);
    }
}

void setOrder(cEntity& e, float z) {
    if (e.m_picture && e.m_picture->sprite) e.m_picture->sprite->setGlobalZOrder(z);
    for (cPicture* p : e.m_pictureList)
        if (p->sprite) p->sprite->setGlobalZOrder(z);
    for (VRope* rope : e.m_ropes)
        for (cPicture* segment : rope->m_segments)
            if (segment->sprite) segment->sprite->setGlobalZOrder(z + float(segment->ZSort));
    for (cEntity* child : e.m_jointChildren)
        setOrder(*child, z + float(child->m_picture ? child->m_picture->ZSort : 0));
}

}  // namespace

void cEnShip::mirrorLook() { mirrorEntity(*this); }

void cEnShip::setDrawOrder(int z) { setOrder(*this, float(z)); }
