#pragma once
// What an object in play asks of the game above it. Entities sit below the board and the root, so
// they reach them through these interfaces, which the board and the game root implement.
#include "engine/math.h"

class cEntity;
class cIdol;

// The field the objects play on: where a sword's hit, a miss, a ship's escape and a pickup go.
// The board implements it and is the current field while it lives; without one (content tools,
// previews) objects move but tell no one.
class cPlayField {
public:
    cPlayField() { current = this; }
    virtual ~cPlayField() {
        if (current == this) current = nullptr;
    }

    static inline cPlayField* current = nullptr;

    // The superweapon is on: every sword strikes twice as hard.
    virtual bool superActive() const = 0;
    // The horizon entity: a sword rising past it has missed.
    virtual cEntity* horizon() const = 0;

    virtual void AddEntityForDeleteFromLevel(cIdol* idol) = 0;
    virtual void AddEntityForDeleteFromShield(cIdol* pickup) = 0;
    virtual void convertToBrokenAnyIdol(cIdol* idol) = 0;
    // A sword's end: a miss at the horizon, a hit that leaves the ship afloat, a hit that sinks it.
    virtual void addTorpedoInFail(int kind, cIdol* sword, eng::Vec2 point) = 0;
    virtual void addTorpedoRanel(int kind, cIdol* target, eng::Vec2 point) = 0;
    virtual void addTorpedoTarget(int kind, cIdol* target, eng::Vec2 point) = 0;
    virtual void MinusTorpedaFly() = 0;
    virtual void runbonus(int unused) = 0;
    // An enemy sailed off: a life lost, or the stage lost when it was the boss.
    virtual void MinusLife() = 0;
    virtual void bossSailedOff() = 0;
};

// Where new objects take their ids: the game root counts them for the whole run. Without a source
// (content tools, tests of a bare board) ids stay 0.
class cObjectIds {
public:
    virtual ~cObjectIds() = default;
    virtual int createUniqIdObject() = 0;

    static inline cObjectIds* source = nullptr;
};
