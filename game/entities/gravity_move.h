#pragma once
// Leaves the body to gravity; optionally spins it, reversing the spin when it meets a wall.
#include "game/entities/free_move.h"

class cGravityMove : public cFreeMove {
public:
    void updateMove(float dt) override;
    void detectCollisenWall() override { new_target_point(); }
    int loadXML(cXmlNode* move) override;
    void new_target_point() { m_rotateSpeed = -m_rotateSpeed; }
};
