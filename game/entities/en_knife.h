#pragma once
// The sword the player throws.
#include "game/entities/entity.h"

class cEnKnife : public cEntity {
public:
    void pre_work() override { m_finished = false; }
    void runAction(int action) override { cIdol::runAction(action); }
    void cancellAction() override { cIdol::cancellAction(); }

    // Set once the sword has hit something or passed the horizon.
    bool m_finished = false;
};
