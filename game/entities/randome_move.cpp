/*
 * Steers toward a random target at one of two speeds, choosing another when the current one is
 * passed, a wall is hit or time runs out; each choice restarts the clock.
 */
#include "game/entities/randome_move.h"

#include <cstdlib>
#include <memory>

#include "game/entities/units.h"
#include "game/xml/xml_node.h"

void cRandomeMove::updateMove(float dt) {
    m_elapsed += dt;
    spin(dt);
    if (m_elapsed > m_timeOut) {
        new_target_point();
        return;
    }
    b2Vec2 toTarget = m_target - m_position;
    toTarget.Normalize();
    m_linearVelocity = (m_fast ? m_speedFast : m_speedNormal) * toTarget;
    // Arrival is judged on x alone: with a target at x 5 approached from 3, the first position
    // beyond 5 counts, whatever y is.
    bool passedRight = m_signX == 1 && m_position.x > m_target.x;
    bool passedLeft = m_signX == -1 && m_position.x < m_target.x;
    if (passedRight || passedLeft) new_target_point();
}

// Targets are drawn in screen pixels (50..299 across, 50..449 up) and turned into metres, so the
// wandering stays on the visible field.
void cRandomeMove::new_target_point() {
    m_target.x = (50 + lrand48() % 250) * kMetresPerPixel;
    m_target.y = (50 + lrand48() % 400) * kMetresPerPixel;
    m_signX = m_position.x > m_target.x ? -1.f : 1.f;
    m_signY = m_position.y > m_target.y ? -1.f : 1.f;
    // The draw is 0 to 99, so 49 values in 100 switch the speed.
    if (lrand48() % 100 >= 51) m_fast = !m_fast;
    m_elapsed = 0;
}

// Returns 0 whether or not the element is found; without it the current settings stay.
int cRandomeMove::loadXML(cXmlNode* move) {
    m_elapsed = 0;
    if (!move) return 0;
    std::unique_ptr<cXmlNode> r(move->getElem("RandomeMove"));
    if (!r) return 0;
    r->getAtribute(m_positionChange, "PositionChangeMode");
    r->getAtribute(m_rotateMode, "RotateMode");
    r->getAtribute(m_rotateSpeed, "RotateSpeed");
    r->getAtribute(m_speedNormal, "SpeedNormal");
    r->getAtribute(m_speedFast, "SpeedFast");
    r->getAtribute(m_timeOut, "TimeOutMove");
    return 0;
}
