// The two powers and the bonus ships: charge from kills, the superweapon's double strike and
// rising cost, slow motion, and the bonus clips with their effects.
#include "play_fixture.h"

#include "game/menus/game_menu.h"
#include "game/widgets/animate_clip.h"
#include "game/widgets/picture.h"
#include "game/widgets/sprite_uv.h"

namespace {

eng::Vec2 centreOf(cPicture* p) {
    eng::Rect r = p->sprite->cascadeBoundingBox();
    return eng::Vec2((r.minX() + r.maxX()) / 2, (r.minY() + r.maxY()) / 2);
}

}  // namespace

// Ten kills fill the superweapon (5 each toward 50); used, it costs 65 next time and every sword
// takes two lives, carrying a trail.
TEST_F(PlayTest, SuperweaponChargesFromKillsAndStrikesTwice) {
    startRun(0, 20);
    for (int i = 0; i < 10; ++i) kill(placeShip(1, 1, 375));
    EXPECT_EQ(board()->m_superCharge, 50);
    EXPECT_EQ(board()->m_slowCharge, 30) << "slow motion fills to its own cost";
    frames(2);
    ASSERT_NE(hud()->superweapon, nullptr);
    ASSERT_TRUE(hud()->superweapon->isVisible());
    eng::Vec2 button = centreOf(hud()->superweapon);
    int supply = board()->m_swordSupply;
    tap(button.x, button.y);
    EXPECT_TRUE(board()->m_superActive);
    EXPECT_EQ(board()->m_superCharge, 0);
    EXPECT_EQ(board()->m_superCost, 65);
    EXPECT_EQ(board()->m_swordSupply, supply) << "the power button is not a throw";

    cEnShip* ship = placeShip(1, 2, 375);
    ship->retain();
    frames(6);
    throwAt(375);
    ASSERT_FALSE(board()->m_live.empty());
    EXPECT_FALSE(board()->m_live.back()->m_picture->sprite->children().empty()) << "trail";
    ASSERT_TRUE(framesUntil([&] { return board()->m_swordsInFlight == 0; }, 180));
    EXPECT_LE(ship->m_life, 0);
    EXPECT_TRUE(ship->m_deleteMark);
    ship->release();
}

TEST_F(PlayTest, PowerButtonWithoutChargeSwallowsTheTap) {
    startRun(0, 3);
    frames(2);
    eng::Vec2 button = centreOf(hud()->superweaponSlow);
    int supply = board()->m_swordSupply;
    tap(button.x, button.y);
    EXPECT_EQ(board()->getLevelStatus(), bsPlay);
    EXPECT_EQ(board()->m_swordSupply, supply);
}

// Slow motion: the clock clip plays at 0.3 of real time, then play runs on at 0.7 until the stage ends.
TEST_F(PlayTest, SlowMotionPowerPlaysItsClipThenSlowsPlay) {
    startRun(0, 3);
    board()->updatesuperweapon(0, 30, false);
    frames(2);
    eng::Vec2 button = centreOf(hud()->superweaponSlow);
    tap(button.x, button.y);
    EXPECT_EQ(board()->getLevelStatus(), bsBonusSlow);
    EXPECT_TRUE(board()->m_slowMotion);
    EXPECT_EQ(board()->m_slowCost, 39);
    EXPECT_TRUE(hud()->clipClock->isPlaying());
    ASSERT_TRUE(waitStatus(bsPlay, 1200));
    EXPECT_TRUE(board()->m_slowMotion);
    board()->m_targetsLeft = 1;
    kill(placeShip(1, 1, 375));
    EXPECT_FALSE(board()->m_slowMotion) << "cleared with the stage";
}

// On stage 2 with one sword in flight at most, a bonus ship always gives the extra sword: both
// break, the sword clip plays, and afterwards two swords can fly at once.
TEST_F(PlayTest, BonusShipGivesTheExtraSwordOnTheSecondStage) {
    startRun(1, 3);
    placeShip(3, 1, 375);
    throwAt(375);
    ASSERT_TRUE(waitStatus(bsBonusSword, 180));
    EXPECT_EQ(board()->m_swordsInFlight, 0);
    EXPECT_EQ(board()->m_targetsLeft, 3) << "a bonus ship is not an enemy";
    ASSERT_TRUE(waitStatus(bsPlay, 1200));
    EXPECT_EQ(board()->m_flightLimit, 2);
    throwAt(200);
    frames(1, 0.1f);
    throwAt(500);
    EXPECT_EQ(board()->m_swordsInFlight, 2);
}

// A sword striking during a bonus clip does nothing: contacts are dropped and it flies on, to
// strike once play resumes while it still overlaps the ship.
TEST_F(PlayTest, StrikesDuringABonusClipAreDropped) {
    startRun(0, 3);
    cEnShip* ship = placeShip(1, 1, 375);
    ship->retain();  // looked at after it has broken and gone
    float hull = ship->getBody()->GetPosition().y;
    throwAt(375);
    b2Body* sword = board()->m_live.back()->getBody();
    ASSERT_TRUE(framesUntil([&] { return sword->GetPosition().y > hull - 5; }, 180));  // just short of the hull
    board()->setLevelStatus(bsBonusLife);
    bool untouched = true, overlapped = false;
    framesUntil(
        [&] {
            untouched = untouched && ship->m_life == 1;
            overlapped = overlapped || sword->GetPosition().y > hull - 4.5f;
            return board()->getLevelStatus() != bsBonusLife;
        },
        1200);
    EXPECT_TRUE(overlapped) << "the sword reached the hull during the clip";
    EXPECT_TRUE(untouched);
    EXPECT_EQ(board()->m_lives, 4) << "the life bonus was given when its clip ended";
    frames(2);
    EXPECT_EQ(ship->m_life, 0);
    ship->release();
}
