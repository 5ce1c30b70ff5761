#pragma once
// The sword the player throws: flies straight up, shrinking with height, and tells the board what
// it struck or that it missed.
#include "game/entities/entity.h"

class cEnKnife : public cEntity {
public:
    void math_move(float& dt) override;
    void pre_work() override { m_finished = false; }
    void beginContact(cGamePhisicObj* other, cGamePhisicObj* own, sPhisicsContact contact) override;
    void runAction(int action) override { cIdol::runAction(action); }
    void cancellAction() override { cIdol::cancellAction(); }

    // Set once the sword has hit something or passed the horizon.
    bool m_finished = false;

private:
    // Marks the sword's records as having struck: later contacts of it are ignored everywhere.
    void spend(cGamePhisicObj* own);
    void stop();
    void hitShip(cGamePhisicObj* other, cGamePhisicObj* own, eng::Vec2 p);
};
