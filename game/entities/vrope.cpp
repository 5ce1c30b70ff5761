/*
 * Simulates a hanging rope in pixels from a physics joint. The constructor lays points between the
 * two bodies and links neighbours with sticks; each update then pins the end points to the joint's
 * anchors, moves the inner points by Verlet integration and lets the sticks pull the lengths back.
 * A null joint leaves the rope empty, and updates then do nothing.
 */
#include "game/entities/vrope.h"

#include <cmath>

#include "game/entities/units.h"

// The rest length is the distance at this moment, so both points must be placed first.
VStick::VStick(VPoint* a, VPoint* b) : m_pointA(a), m_pointB(b) { m_rest = std::hypot(b->x - a->x, b->y - a->y); }

void VStick::contract() {
    float dx = m_pointB->x - m_pointA->x;
    float dy = m_pointB->y - m_pointA->y;
    float d = std::hypot(dx, dy);
    // Two ends on one spot give no direction to push along.
    if (d <= 0) return;
    // Each end takes half the error: rest 10 at distance 20 gives k = -0.25, moving both ends 5
    // inwards.
    float k = (m_rest - d) / d * 0.5f;
    m_pointA->x -= k * dx;
    m_pointA->y -= k * dy;
    m_pointB->x += k * dx;
    m_pointB->y += k * dy;
}

namespace {

eng::Vec2 pixelsOf(b2Vec2 v) { return eng::Vec2(v.x * kPixelsPerMetre, v.y * kPixelsPerMetre); }

}  // namespace

VRope::VRope(b2Joint* joint, cPicture* picture) : m_picture(picture), m_joint(joint) {
    if (!joint) return;
    m_bodyA = joint->GetBodyA();
    m_bodyB = joint->GetBodyB();
    eng::Vec2 a = pixelsOf(m_bodyA->GetPosition());
    eng::Vec2 b = pixelsOf(m_bodyB->GetPosition());
    createRope(a, b, (b - a).length());
}

VRope::~VRope() {
    for (VStick* s : m_sticks) delete s;
    for (VPoint* p : m_points) delete p;
}

// Points are laid over 90 % of the span, so the sticks start slightly stretched and the rope
// hangs straight at rest instead of sagging.
void VRope::createRope(eng::Vec2 a, eng::Vec2 b, float length) {
    // Longer than any screen's diagonal many times over: such a span is content gone wrong.
    if (!std::isfinite(length) || length < 0 || length > 20000) return;
    int whole = int(length);
    // A length of 100 gives 5 points with segment 25, laid 22.5 apart; 20 to 39 gives one point
    // and no stick.
    m_numPoints = whole / 20;
    float segment = m_numPoints > 1 ? length / float(m_numPoints - 1) : 0;
    eng::Vec2 unit = (b - a).normalized();
    if (whole >= 20) {
        for (int i = 0; i < m_numPoints; ++i) {
            eng::Vec2 p = a + unit * (segment * float(i) * (1 - m_antiSagHack));
            VPoint* point = new VPoint();
            point->setPos(p.x, p.y);
            m_points.push_back(point);
        }
    }
    for (int i = 0; i + 1 < int(m_points.size()); ++i) m_sticks.push_back(new VStick(m_points[i], m_points[i + 1]));
    if (m_picture && m_numPoints > 1) createSegments(segment);
}

void VRope::updateWithPreIntegratedGravity(float dt, float gx, float gy) {
    if (!m_joint) return;
    updateWithPoints(pixelsOf(m_joint->GetAnchorA()), pixelsOf(m_joint->GetAnchorB()), dt * gx, dt * gy);
}

void VRope::updateWithPoints(eng::Vec2 a, eng::Vec2 b, float gx, float gy) {
    if (m_points.empty()) return;
    // Pinned anew on each call, because contract() also moves the end points.
    m_points.front()->setPos(a.x, a.y);
    m_points.back()->setPos(b.x, b.y);
    for (size_t i = 1; i + 1 < m_points.size(); ++i) {
        VPoint* p = m_points[i];
        // Velocity is the gap to the old position, so shifting by gravity before storing it makes
        // the speed build up.
        float mx = p->x - gx, my = p->y - gy;
        p->x = mx + (mx - p->oldx);
        p->y = my + (my - p->oldy);
        p->oldx = mx;
        p->oldy = my;
    }
    // Correcting one stick disturbs its neighbours; repeated passes spread the error along the
    // chain.
    for (int pass = 0; pass < 4; ++pass)
        for (VStick* s : m_sticks) s->contract();
}
