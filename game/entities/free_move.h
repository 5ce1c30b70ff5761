/*
 * Answers the velocity and position queries of cIdolMove from stored fields, so a derived
 * controller only has to write those fields in its updateMove. On each step cIdol passes in the
 * body's position, runs updateMove and then reads the velocities back.
 */
#pragma once
// The state the gravity, random and path controllers share: a target, two speeds, a spin and the
// body position they were last told.
#include "game/entities/idol_move.h"

class cFreeMove : public cIdolMove {
public:
    void updatePos(b2Vec2 pos, float angle) override {
        m_position = pos;
        m_angle = angle;
    }
    bool get_rotate_mode() override { return m_rotateMode; }
    float get_AngularVelocity() override { return m_angularVelocity; }
    b2Vec2 get_LinearVelocity() override { return m_linearVelocity; }
    b2Vec2 get_ImpulsVelocity() override { return m_impulsVelocity; }
    float get_Angle() override { return m_angle; }
    bool get_change_position() override { return m_positionChange; }
    b2Vec2 get_position() override { return m_position; }

    b2Vec2 m_target{0, 0};
    float m_signX = 0, m_signY = 0;
    float m_speedNormal = 0, m_speedFast = 0;
    bool m_fast = false;
    float m_elapsed = 0;
    float m_timeOut = 0;
    bool m_rotateMode = false;
    float m_rotateSpeed = 0;
    b2Vec2 m_linearVelocity{0, 0};
    b2Vec2 m_impulsVelocity{0, 0};
    float m_angularVelocity = 0;
    bool m_positionChange = false;
    b2Vec2 m_position{0, 0};
    float m_angle = 0;

protected:
    // The result scales with the step: a rotate speed of 60 and a dt of 0.5 give 30. With rotate
    // mode off the old value remains, but cIdol does not apply it.
    void spin(float dt) {
        if (m_rotateMode) m_angularVelocity = m_rotateSpeed * dt;
    }
};
