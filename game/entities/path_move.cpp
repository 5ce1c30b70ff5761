/*
 * Steers a body along a list of points by giving it a velocity towards the current target. Loading
 * fills the path in metres and sets up the first leg. On each frame updatePos must come before
 * updateMove, which aims from the stored position and picks the next target on arrival. The
 * direction kind decides how the index moves and when the path stops.
 */
#include "game/entities/path_move.h"

#include <memory>

#include "game/entities/units.h"
#include "game/xml/xml_children.h"
#include "game/xml/xml_node.h"

namespace {

b2Vec2 unitTowards(b2Vec2 from, b2Vec2 to) {
    b2Vec2 d = to - from;
    // Box2D leaves a vector of almost no length as it is, so standing on the target gives no
    // division by zero.
    d.Normalize();
    return d;
}

}  // namespace

void cPathMove::updatePos(b2Vec2 pos, float angle) {
    // In this mode the controller keeps its own position and ignores the one passed in.
    if (m_positionChange) return;
    m_position = pos;
    m_angle = angle;
}

void cPathMove::aimAtTarget() {
    m_direction = unitTowards(m_position, m_target);
    // The signs remember on which side the target lay, so updateMove can tell when an axis has
    // passed it.
    m_signX = m_position.x > m_target.x ? -1.f : 1.f;
    m_signY = m_position.y > m_target.y ? -1.f : 1.f;
}

// The index is left one past the first target, so the first pass skips a point; that is the
// path's known rhythm and content is drawn for it.
void cPathMove::start_directions() {
    if (m_path.empty()) return;
    m_position = m_path[0];
    int first = m_path.size() > 1 ? 1 : 0;
    m_target = m_path[first];
    // With four points in a loop, the run goes 0, 1, 3, 0, and point 2 is left out on the first
    // pass only.
    m_index = first + 1;
    aimAtTarget();
}

void cPathMove::new_target_point() {
    if (m_path.empty()) return;
    int last = int(m_path.size()) - 1;
    switch (m_kind) {
    case imdLoop: m_index = m_index + 1 > last ? 0 : m_index + 1; break;
    case imdForward:
        if (++m_index > last) {
            m_kind = imdStopped;
            m_index = last;
        }
        break;
    case imdBackward:
        if (--m_index < 0) {
            m_kind = imdStopped;
            m_index = 0;
        }
        break;
    case imdStopped: break;
    }
    // A stopped path keeps its index, which may still point one past the end after the start.
    if (m_index > last) m_index = last;
    m_target = m_path[m_index];
    aimAtTarget();
    m_elapsed = 0;
}

void cPathMove::updateMove(float dt) {
    // Freezing makes the step 0, and with it the linear velocity, which is scaled by t.
    float t = m_frozen ? 0 : dt;
    m_elapsed += t;
    spin(t);
    m_direction = unitTowards(m_position, m_target);
    m_linearVelocity = (t * (m_fast ? m_speedFast : m_speedNormal)) * m_direction;
    // An axis that has passed the target is snapped to it, so overshoot still counts as arrival.
    // Heading from (0, 0) to (2, 1), a position of (2.3, 0.95) becomes (2, 0.95), which is 0.05
    // away and within the 0.15 limit.
    if ((m_signX == 1 && m_position.x >= m_target.x) || (m_signX == -1 && m_position.x <= m_target.x))
        m_position.x = m_target.x;
    if ((m_signY == 1 && m_position.y >= m_target.y) || (m_signY == -1 && m_position.y <= m_target.y))
        m_position.y = m_target.y;
    if ((m_target - m_position).Length() < 0.15f) new_target_point();
    if (m_kind == imdStopped) m_linearVelocity.SetZero();
}

void cPathMove::setTypeDirectionMove(eIdolMoveDirectionType kind) {
    if (kind == m_kind) return;
    m_kind = kind;
    // Moves the target on at once, without waiting for arrival at the old one.
    new_target_point();
}

void cPathMove::correct_pos(b2Vec2 offsetPixels) {
    // The offset comes in pixels, the path is in metres; afterwards the run restarts from the
    // first point.
    for (b2Vec2& p : m_path) p += kMetresPerPixel * offsetPixels;
    start_directions();
}

int cPathMove::loadXML(cXmlNode* move) {
    m_elapsed = 0;
    if (!move) return 0;
    std::unique_ptr<cXmlNode> p(move->getElem("PathMove"));
    if (!p) return 0;
    p->getAtribute(m_positionChange, "PositionChangeMode");
    p->getAtribute(m_rotateMode, "RotateMode");
    p->getAtribute(m_rotateSpeed, "RotateSpeed");
    p->getAtribute(m_speedNormal, "SpeedNormal");
    p->getAtribute(m_speedFast, "SpeedFast");
    p->getAtribute(m_timeOut, "TimeOutMove");
    m_path.clear();
    forEachChildElement(p->getXmlNode().child("Path"), [&](cXmlNode& point) {
        eng::Vec2 pos;
        point.getAtribute(pos, "Pos");
        m_path.push_back(b2Vec2(pos.x * kMetresPerPixel, pos.y * kMetresPerPixel));
    });
    start_directions();
    return 0;
}
