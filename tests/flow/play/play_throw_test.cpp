// Throwing in a run: taps that launch and taps that do not, swords striking ships, the supply,
// pause, and the fixed physics step under any frame rate and slow motion.
#include "play_fixture.h"

#include <cmath>

#include "engine/device.h"
#include "game/entities/en_knife.h"

TEST_F(PlayTest, SwordStrikesShipOnItsLineAndScores) {
    startRun(0, 3);
    cEnShip* ship = placeShip(1, 1, 375);
    int supply = board()->m_swordSupply;
    throwAt(375);
    EXPECT_EQ(board()->m_swordSupply, supply - 1);
    EXPECT_EQ(board()->m_swordsInFlight, 1);
    ASSERT_TRUE(framesUntil([&] { return board()->m_score > 0; }, 180));
    EXPECT_EQ(board()->m_score, ship->m_reward);
    EXPECT_EQ(board()->m_targetsLeft, 2);
    EXPECT_EQ(board()->m_swordsInFlight, 0);
    frames(2);
    EXPECT_EQ(board()->getLevelStatus(), bsPlay);
    // Broken and gone: only the waiting sword is left, and it has no body.
    EXPECT_TRUE(board()->m_live.empty());
    EXPECT_EQ(hud()->swordsRemaining, 1);
}

TEST_F(PlayTest, ShipOfThreeLivesNeedsThreeSwords) {
    startRun(0, 3);
    cEnShip* ship = placeShip(1, 3, 375);
    ship->retain();
    for (int hit = 1; hit <= 3; ++hit) {
        throwAt(375);
        ASSERT_TRUE(framesUntil([&] { return board()->m_swordsInFlight == 0; }, 180)) << "hit " << hit;
        EXPECT_EQ(ship->m_life, 3 - hit);
        frames(6);  // past the throttle
    }
    EXPECT_EQ(board()->m_score, 30);  // three lives of a 10-point shield
    EXPECT_TRUE(ship->m_deleteMark);
    ship->release();
}

// Taps some 60 fps frames apart: the second launches only after 0.1 s and while the limit
// allows, also deep into a session, when the clock has summed a great many frames.
TEST_F(PlayTest, ThrottleAndFlightLimit) {
    struct Case {
        int gapFrames;
        int limit;
        double clock;  // seconds the board has run
        int launched;
    } cases[] = {{3, 2, 0, 1}, {6, 2, 0, 2}, {6, 1, 0, 1}, {6, 2, 600, 2}, {6, 2, 7200, 2}, {5, 2, 7200, 1}};
    for (const Case& c : cases) {
        startRun(0, 3);
        while (board()->m_flightLimit < c.limit) board()->addTorpedoMax();
        board()->m_totalTime += c.clock;
        int supply = board()->m_swordSupply;
        press(200, 400);
        frames(c.gapFrames);
        press(500, 400);
        EXPECT_EQ(supply - board()->m_swordSupply, c.launched)
            << c.gapFrames << " frames apart, limit " << c.limit << ", at " << c.clock << " s";
        EXPECT_EQ(board()->m_swordsInFlight, c.launched);
        stopGame();
        startGame();
    }
}

TEST_F(PlayTest, StripsDropTapsButRestartTheInterval) {
    startRun(0, 3);
    int top = profile()->visibleHeight;
    struct Case {
        eng::Vec2 at;
        bool launches;
    } cases[] = {{{375, 50}, false}, {{375, 100}, false}, {{375, float(top - 50)}, false}, {{375, 400}, true}};
    for (const Case& c : cases) {
        int supply = board()->m_swordSupply;
        frames(1, 0.2f);
        press(c.at.x, c.at.y);
        EXPECT_EQ(board()->m_swordSupply, supply - (c.launches ? 1 : 0)) << c.at.y;
    }
    // A dropped tap in the bottom strip still counts as the last throw.
    framesUntil([&] { return board()->m_swordsInFlight == 0; }, 200);
    frames(1, 0.2f);
    int supply = board()->m_swordSupply;
    press(375, 50);
    frames(1, 0.05f);
    press(375, 400);
    EXPECT_EQ(board()->m_swordSupply, supply);
}

// Each launch spends one sword; the last one missing while ships remain loses the stage.
TEST_F(PlayTest, SupplyRunsOutAndTheStageIsLost) {
    startRun(0, 3);
    profile()->setVibration(true);
    int buzzes = eng::Device::vibrationCount();
    board()->m_swordSupply = 1;
    throwAt(375);
    EXPECT_EQ(board()->m_swordSupply, 0);
    frames(6);
    throwAt(375);
    EXPECT_EQ(board()->m_swordsInFlight, 1) << "no sword left to throw";
    ASSERT_TRUE(waitStatus(bsLost, 300)) << "the sword missed at the horizon";
    EXPECT_EQ(board()->m_swordsInFlight, 0);
    EXPECT_EQ(eng::Device::vibrationCount() - buzzes, 1) << "a miss buzzes once";
}

TEST_F(PlayTest, PauseFreezesAndResumeReturnsWithTimerZero) {
    startRun(0, 3);
    throwAt(375);
    frames(10);
    board()->setLevelStatus(bsPause);
    board()->setLevelStatus(bsPause);  // a second pause keeps what the first saved
    b2Vec2 before = board()->m_live.front()->getBody()->GetPosition();
    frames(30);
    EXPECT_EQ(board()->m_live.front()->getBody()->GetPosition(), before);
    EXPECT_EQ(board()->getLevelStatus(), bsPause);
    board()->setLevelStatus(bsResume);
    EXPECT_EQ(board()->getLevelStatus(), bsPlay);
    EXPECT_EQ(board()->m_statusTimer, 0);
    frames(2);
    EXPECT_NE(board()->m_live.front()->getBody()->GetPosition(), before);
}

// Leaving a pause for the status it saved, as the pause overlay does, runs no entry again: a
// pause during the prize clip gives no second prize.
TEST_F(PlayTest, ResumingThePrizeGivesNoSecondPrize) {
    root()->startAtStage(4);
    ASSERT_TRUE(waitStatus(bsPlay, 120));
    board()->currentVariant()->m_ships.clear();
    board()->m_targetsLeft = 1;
    kill(placeBoss(1, 375));
    ASSERT_TRUE(waitStatus(bsPrize, 200));
    int prizes = board()->m_flightLimit + board()->m_lives;
    board()->setLevelStatus(bsPause);
    board()->setLevelStatus(bsPrize);
    EXPECT_EQ(board()->getLevelStatus(), bsPrize);
    EXPECT_EQ(board()->m_flightLimit + board()->m_lives, prizes);
}

// A free-falling body tells how many fixed steps ran: each adds 20/60 m/s of speed.
TEST_F(PlayTest, FixedStepUnderAnyFrameRateAndSlowMotion) {
    struct Case {
        float fps;
        bool slow;
        int frames;
        int steps;
    } cases[] = {{30, false, 30, 60}, {120, false, 120, 60}, {60, true, 60, 42}};
    for (const Case& c : cases) {
        startRun(0, 3);
        board()->m_slowMotion = c.slow;
        b2BodyDef def;
        def.type = b2_dynamicBody;
        b2Body* probe = board()->getWorld()->CreateBody(&def);
        b2CircleShape shape;  // a body without mass feels no gravity
        shape.m_radius = 0.5f;
        probe->CreateFixture(&shape, 1);
        frames(c.frames, 1.0f / c.fps);
        float steps = -probe->GetLinearVelocity().y / (20.0f / 60);
        EXPECT_NEAR(steps, c.steps, 1.01) << c.fps << " fps" << (c.slow ? ", slow motion" : "");
        board()->getWorld()->DestroyBody(probe);
        stopGame();
        startGame();
    }
}

// At five frames a second both swords reach one ship within a frame: it breaks, and counts, once.
TEST_F(PlayTest, ShipBrokenBySwordIsNotStruckAgainInTheSameFrame) {
    startRun(0, 3);
    board()->addTorpedoMax();
    placeShip(1, 1, 375);
    throwAt(375);
    frames(1, 0.1f);
    press(360, 400);
    ASSERT_EQ(board()->m_swordsInFlight, 2);
    framesUntil([&] { return board()->m_score > 0; }, 30, 0.2f);
    frames(1, 0.2f);
    EXPECT_EQ(board()->m_targetsLeft, 2);
    EXPECT_EQ(board()->m_score, 10);
}

// The board lets go of a cleared waiting sword instead of keeping a pointer into freed memory.
TEST_F(PlayTest, ClearedWaitingSwordIsForgotten) {
    startRun(0, 3);
    ASSERT_NE(board()->m_waitingSword, nullptr);
    board()->ClearNewSworld();
    EXPECT_EQ(board()->m_waitingSword, nullptr);
    frames(2);
    board()->SetSword("gold");
    board()->addNewSworld();
    ASSERT_NE(board()->m_waitingSword, nullptr);
    EXPECT_EQ(board()->m_waitingSword->m_picture->sprite->texture(),
              board()->findSwordPic("gold")->m_picture->sprite->texture());
    throwAt(375);
    EXPECT_EQ(board()->m_swordsInFlight, 1);
}

// A recorded contact reaches its owners only while both are still in play with their bodies.
TEST_F(PlayTest, RecordedContactIsDeliveredOnlyToOwnersStillInPlay) {
    for (bool shipGone : {false, true}) {
        startRun(0, 3);
        cEnShip* ship = placeShip(1, 1, 375);
        throwAt(375);
        cEnKnife* sword = dynamic_cast<cEnKnife*>(board()->m_live.back());
        ASSERT_NE(sword, nullptr);
        sPhisicsContact contact;
        contact.recordA = sword->m_userData;
        contact.recordB = ship->m_userData;
        contact.manifold.points[0] = ship->getBody()->GetPosition();
        if (shipGone) {
            board()->AddEntityForDeleteFromLevel(ship);
            board()->ClearIdolPhisicList();
        }
        board()->m_beginContacts.push_back(contact);
        board()->mathContactList();
        EXPECT_EQ(sword->m_finished, !shipGone) << (shipGone ? "ship gone" : "ship in play");
        EXPECT_EQ(ship->m_life, shipGone ? 1 : 0);
        stopGame();
        startGame();
    }
}

// Out of swords with none in flight loses a stage only while one is being played; a bonus clip
// plays to its end first.
TEST_F(PlayTest, RunningOutOfSwordsLosesOnlyInPlay) {
    struct Case {
        int status;
        int after;
    } cases[] = {{bsPlay, bsLost},
                 {bsBonusSword, bsBonusSword},
                 {bsStageClear, bsStageClear},
                 {bsMenuDemo, bsMenuDemo}};
    for (const Case& c : cases) {
        startRun(0, 3);
        board()->m_swordSupply = 0;
        board()->m_status = c.status;
        board()->chkGameOver();
        EXPECT_EQ(board()->getLevelStatus(), c.after) << "in status " << c.status;
        stopGame();
        startGame();
    }
}

// Every tap gets an answer: one that cannot throw, or an uncharged power, knocks and shakes what
// says why; the waiting sword is drawn dim exactly while no throw is possible.
TEST_F(PlayTest, ATapThatCannotThrowIsAnswered) {
    struct Case {
        const char* what;
        void (*prepare)(cBoard&);
        bool swordDim;  // the waiting sword shows that no throw is possible
        cPicture* cGameMenu::*reason;
        bool onPower;
    };
    const Case cases[] = {
        {"a sword in flight", [](cBoard& b) { b.m_swordsInFlight = b.m_flightLimit; }, true, &cGameMenu::swordCount,
         false},
        {"the supply spent", [](cBoard& b) { b.m_swordSupply = 0; }, true, &cGameMenu::swordCount, false},
        {"the power uncharged", [](cBoard&) {}, false, &cGameMenu::superweapon, true},
        {"the slow power uncharged", [](cBoard&) {}, false, &cGameMenu::superweaponSlow, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startRun(0, 3);
        frames(30);
        cPicture* sword = board()->m_waitingSword->m_picture;
        EXPECT_TRUE(sword->isVisible() && sword->showState < psHiding) << "the next sword waits in sight";
        EXPECT_EQ(sword->sprite->opacity(), 255);
        c.prepare(*board());
        frames(1);
        EXPECT_EQ(sword->sprite->opacity() < 255, c.swordDim);

        cMusic& knock = board()->m_sounds[size_t(board()->findSoundIndex("notready"))].m_sound;
        ASSERT_FALSE(knock.isPlaying());
        int supply = board()->m_swordSupply;
        cPicture* reason = hud()->*c.reason;
        ASSERT_NE(reason, nullptr);
        if (c.onPower)
            tapOn(reason);
        else
            tap(375, 600);
        EXPECT_TRUE(knock.isPlaying()) << "the not-ready knock";
        EXPECT_EQ(board()->m_swordSupply, supply) << "nothing thrown";
        float away = std::abs(reason->sprite->position().x - reason->Pos.x);
        EXPECT_GT(away, 1) << "what says why shakes";
        frames(30);
        EXPECT_FLOAT_EQ(reason->sprite->position().x, reason->Pos.x) << "and settles where it was";
        stopGame();
        startGame();
    }
}
