#pragma once
// The whole game in a run, with ships put where a rule needs them: the stage's own emitters are
// emptied so only the test's ships sail, and those stand still until told otherwise.
#include "support/game_fixture.h"

#include "game/entities/en_knife.h"
#include "game/entities/en_ship.h"
#include "game/entities/units.h"
#include "game/profile/profile.h"

class PlayTest : public GameFixture {
protected:
    // A run at that stage, its emitters silenced and `targets` enemies left to dispose of.
    void startRun(int stage = 0, int targets = 3) {
        root()->startAtStage(stage);
        ASSERT_TRUE(framesUntil([&] { return board()->getLevelStatus() == bsPlay; }, 200));
        ASSERT_NE(board()->currentVariant(), nullptr);
        board()->currentVariant()->m_ships.clear();
        board()->m_targetsLeft = targets;
    }

    // A ship of that kind and life standing on wave line `line`, its hull centred on x.
    cEnShip* placeShip(int kind, int life, float x, int line = 6, const std::string& shield = "sloop") {
        sLevelShip ship;
        ship.m_enemy = kind;
        ship.m_dir = 1;
        ship.m_countShip = 1;
        ship.m_skins.push_back(sLevelShipSkins{"cruise", shield, life, line});
        board()->addNewShip(ship);
        cEnShip* made = dynamic_cast<cEnShip*>(board()->m_live.back());
        EXPECT_NE(made, nullptr);
        made->m_strategic.m_steps = {standStill()};
        b2Body* body = made->getBody();
        float halfWidth = 110 * kMetresPerPixel;
        body->SetTransform(b2Vec2(x * kMetresPerPixel - halfWidth, body->GetPosition().y), 0);
        return made;
    }

    // The boss ship of a boss stage, standing on its line.
    cEnShip* placeBoss(int life, float x) {
        cEnShip* boss = placeShip(1, life, x, 3, "boss");
        boss->m_boss = true;
        return boss;
    }

    static sStrategicRotate standStill() {
        sStrategicRotate wait;
        wait.m_type = 0;
        wait.m_timeWait = 1e6f;
        return wait;
    }

    // What a sword reports of a kill, and the ship taken out of play as the sword does.
    void kill(cEnShip* ship) {
        board()->addTorpedoTarget(ship->m_shipKind, ship, eng::Vec2(375, 700));
        board()->AddEntityForDeleteFromLevel(ship);
    }

    // A sword thrown so that it flies up the middle of x (the blade sits 20 units right of the tap).
    void throwAt(float x) { tap(x - 20, 400); }

    // A finger down and up at once, without a frame between.
    void press(float x, float y) {
        touch(eng::TouchPhase::Began, x, y);
        touch(eng::TouchPhase::Ended, x, y);
    }

    bool waitStatus(int status, int limit = 400, float dt = 1.0f / 60) {
        return framesUntil([&] { return board()->getLevelStatus() == status; }, limit, dt);
    }

    cProfile* profile() const { return cSingleton<cProfile>::m_this; }
};
