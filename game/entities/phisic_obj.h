#pragma once
// The record hung on every Box2D body and fixture: what owns it and which fixture it is.
#include <cstdint>

#include <box2d/box2d.h>

class cIdol;

// Object type codes: what the owner of a body or fixture is.
enum eGameObjectCode : int32_t {
    gocWall = 0,
    gocSensor = 3,
    gocEntity = 4,
    gocSword = 9,
    gocCoin = 10,
    gocDiamond = 11,
    gocHeart = 12,
    gocShip = 14,
    gocHorizon = 15,
};

// Entity kinds ("TypeEntinity"): the class an entity description asks for.
enum eTypeObjectInGame : int32_t {
    toPlain = 0,
    toKnife = 1,
    toCoint = 2,
    toDiamond = 3,
    toHeart = 4,
    toShip = 5,
};

// A sword writes this into its fixture id once it has handled a contact.
constexpr int32_t kFixtureIdSpent = 10;

class cGamePhisicObj {
public:
    virtual ~cGamePhisicObj() = default;
    virtual void updatePos(b2Vec2& pos) {}
    virtual void animate(float& dt) {}
    cGamePhisicObj* getUserData() { return this; }

    int32_t m_type = gocEntity;
    int32_t m_idFixture = 0;
    b2Vec2 m_connectPoint{0, 0};  // metres
    bool m_sensor = false;
    b2Body* m_body = nullptr;
    cIdol* m_owner = nullptr;
};

inline cGamePhisicObj* recordOf(b2Fixture* f) {
    return f ? reinterpret_cast<cGamePhisicObj*>(f->GetUserData().pointer) : nullptr;
}

inline cGamePhisicObj* recordOf(b2Body* b) {
    return b ? reinterpret_cast<cGamePhisicObj*>(b->GetUserData().pointer) : nullptr;
}
