#pragma once
// Follows a list of points, looping or running once forward or backward.
#include <vector>

#include "game/entities/idol_move.h"

class cPathMove : public cIdolMove {
public:
    void updatePos(b2Vec2 pos, float angle) override;
    void updateMove(float dt) override;
    void detectCollisenWall() override { new_target_point(); }
    bool get_rotate_mode() override { return m_rotateMode; }
    float get_AngularVelocity() override { return m_angularVelocity; }
    b2Vec2 get_LinearVelocity() override { return m_linearVelocity; }
    b2Vec2 get_ImpulsVelocity() override { return m_impulsVelocity; }
    float get_Angle() override { return m_angle; }
    bool get_change_position() override { return m_positionChange; }
    b2Vec2 get_position() override { return m_position; }
    int loadXML(cXmlNode* move) override;
    void correct_pos(b2Vec2 offsetPixels) override;
    void freeze(bool on) override { m_frozen = on; }
    void setTypeDirectionMove(eIdolMoveDirectionType kind) override;

    void start_directions();
    void new_target_point();

    eIdolMoveDirectionType m_kind = imdLoop;
    b2Vec2 m_target{0, 0};
    float m_signX = 0, m_signY = 0;
    int m_index = 0;
    std::vector<b2Vec2> m_path;  // metres
    b2Vec2 m_direction{0, 0};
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
    bool m_frozen = false;

private:
    void aimAtTarget();
};
