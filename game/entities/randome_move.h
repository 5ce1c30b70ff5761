#pragma once
// Wanders between random target points, now and then switching between its two speeds.
#include "game/entities/free_move.h"

class cRandomeMove : public cFreeMove {
public:
    void updateMove(float dt) override;
    void detectCollisenWall() override { new_target_point(); }
    int loadXML(cXmlNode* move) override;
    void new_target_point();
};
