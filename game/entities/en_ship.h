#pragma once
// A target ship: crosses the field on its wave line following its movement strategy, and leaves
// play once it has sailed off the far edge.
#include "game/entities/strategic.h"
#include "game/entities/entity.h"

class cPicture;

// The width a picture is drawn at, in pixels.
float drawnWidth(const cPicture* p);

class cEnShip : public cEntity {
public:
    void math_move(float& dt) override;
    void pre_work() override;
    void endContact(cGamePhisicObj* other, cGamePhisicObj* own, sPhisicsContact contact) override {}

    // Advances the strategy by dt and moves the body sideways by the resulting displacement.
    void math_rotate(float dt);
    void setShipLife(int n) {
        m_life = n;
        m_fullLife = float(n);
    }
    // Redraws the life bar, the first picture of the picture list, at life / full life.
    void updateProgressLife();

    // Whether the ship has sailed past the far edge of the field for its direction.
    bool hasLeftScreen() const;
    // Mirrors what the ship carries about the middle of its picture: outlines, joint anchors and
    // positions of the joint children, axes, and the pictures of its list. For a copy whose look
    // is shown flipped, before its bodies are built; a template is never mirrored.
    void mirrorLook();
    // The main sprite takes the wave line's drawing order; what hangs on the ship draws over it
    // by its own "ZSort".
    void setDrawOrder(int z);

    int m_reward = 0;
    sStrategicLib m_strategic;
    sStrategicPlay m_play;
    int m_shipKind = 0;
    bool m_boss = false;  // a boss stage is won over its boss only by sinking this ship
    int m_direction = 1;
    bool m_gone = false;
    int m_life = 0;
    float m_fullLife = 0;

private:
    float m_barFullWidth = -1;  // the bar's width when the ship was set up
};
