#pragma once
// The pickups a ship may carry on its joints: coins, diamonds and hearts.
#include "game/entities/entity.h"

class cEnPickup : public cEntity {
public:
    void pre_work() override { m_collected = false; }
    // Touched by anything but a sword that has already struck: collected, once.
    void beginContact(cGamePhisicObj* other, cGamePhisicObj* own, sPhisicsContact contact) override;
    void runAction(int action) override { cIdol::runAction(action); }
    void cancellAction() override { cIdol::cancellAction(); }

    bool m_collected = false;
};

class cEnCoint : public cEnPickup {};
class cEnDiamond : public cEnPickup {};
class cEnHeart : public cEnPickup {};
