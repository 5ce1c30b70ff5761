// Counting a run: combos, escapes and lives, pickups, stage clear and the next stage, boss
// stages with prize and gift, the lost stage with its continue, and content the board refuses.
#include "play_fixture.h"

#include "game/entities/en_pickup.h"
#include "game/menus/continue_menu.h"
#include "game/menus/gift_menu.h"
#include "game/menus/restart_menu.h"
#include "game/widgets/text.h"

namespace {

std::vector<std::string> floatingTexts(cBoard* b) {
    std::vector<std::string> texts;
    for (const sPoints& p : b->m_points)
        if (p.picture->text) texts.push_back(p.picture->text->getText());
    return texts;
}

bool shows(cBoard* b, const std::string& text) {
    std::vector<std::string> t = floatingTexts(b);
    return std::find(t.begin(), t.end(), text) != t.end();
}

}  // namespace

// Kills reported 0.3 s apart: the third calls PERFECT (+100), the fourth WOW (+800), not AWESOME.
TEST_F(PlayTest, CombosByKillsWithinTheWindow) {
    startRun(0, 10);
    struct Case {
        int kills;
        int score;
        const char* call;
    } cases[] = {{2, 20, nullptr}, {3, 130, "PERFECT"}, {4, 940, "WOW"}};
    for (const Case& c : cases) {
        board()->m_score = 0;
        board()->m_comboTimers.clear();
        for (int i = 0; i < c.kills; ++i) {
            kill(placeShip(1, 1, 375));
            frames(1, 0.3f);
        }
        EXPECT_EQ(board()->m_score, c.score) << c.kills << " kills";
        if (c.call) EXPECT_TRUE(shows(board(), c.call)) << c.call;
        EXPECT_FALSE(shows(board(), "AWESOME"));
        frames(1, 3.0f);  // the window closes, the texts fade
    }
    EXPECT_TRUE(board()->m_points.empty());
    EXPECT_EQ(floatingTexts(board()).size(), 0u);
}

TEST_F(PlayTest, EscapedEnemyCostsOneLifeOnce) {
    startRun(0, 3);
    cEnShip* ship = placeShip(1, 1, 700);
    ship->m_strategic.m_steps = {};
    ship->m_strategic.m_steps.push_back(sStrategicRotate{1, 1, 5, 0, 100, 0, 0});
    ASSERT_TRUE(framesUntil([&] { return board()->m_lives < 3; }, 300));
    frames(60);
    EXPECT_EQ(board()->m_lives, 2);
    EXPECT_EQ(board()->m_targetsLeft, 2);
    EXPECT_TRUE(board()->m_live.empty());
}

// The last enemy escaping: with lives left the stage is cleared, with the last life it is lost.
TEST_F(PlayTest, LastEscapeClearsOrLoses) {
    struct Case {
        int lives;
        int status;
    } cases[] = {{2, bsNextStage}, {1, bsLost}};
    for (const Case& c : cases) {
        startRun(0, 1);
        board()->m_lives = c.lives;
        board()->MinusLife();
        frames(1);
        EXPECT_EQ(board()->getLevelStatus(), c.status) << c.lives << " lives";
        stopGame();
        startGame();
    }
}

TEST_F(PlayTest, EscapeDuringBonusClipCostsNoLifeButCounts) {
    startRun(0, 2);
    board()->setLevelStatus(bsBonusLife);
    board()->MinusLife();
    EXPECT_EQ(board()->m_lives, 3);
    EXPECT_EQ(board()->m_targetsLeft, 1);
}

// A pickup touched by a sword that has not struck yet is collected; one touched after is not.
TEST_F(PlayTest, PickupsRaiseGoldDiamondsAndLives) {
    startRun(0, 3);
    struct Case {
        int kind;
        int gold, diamonds, lives;
        bool spentSword;
    } cases[] = {{toCoint, 5, 0, 0, false},
                 {toDiamond, 0, 5, 0, false},
                 {toHeart, 0, 0, 1, false},
                 {toCoint, 0, 0, 0, true}};
    for (const Case& c : cases) {
        int gold = profile()->gold, diamonds = profile()->diamonds, lives = board()->m_lives;
        cEntity* pickup = board()->createEntinityByType(c.kind);
        board()->getPlayLayer()->addChild(pickup);
        cGamePhisicObj sword;
        sword.m_type = gocSword;
        sword.m_idFixture = c.spentSword ? kFixtureIdSpent : 0;
        pickup->beginContact(&sword, &pickup->m_userData, sPhisicsContact{});
        pickup->beginContact(&sword, &pickup->m_userData, sPhisicsContact{});  // once only
        frames(2);
        EXPECT_EQ(profile()->gold - gold, c.gold) << c.kind;
        EXPECT_EQ(profile()->diamonds - diamonds, c.diamonds) << c.kind;
        EXPECT_EQ(board()->m_lives - lives, c.lives) << c.kind;
    }
}

// Pickups on their ship's joints (the brig's diamond hangs on a drawn rope): collecting one takes
// its joint, and the rope drawn along it, off the ship before the pickup goes.
TEST_F(PlayTest, CollectedPickupsLeaveTheirShip) {
    for (const char* shield : {"sloop", "brig"}) {
        startRun(0, 3);
        cEnShip* ship = placeShip(1, 1, 375, 6, shield);
        size_t joints = ship->m_joints.size(), ropes = ship->m_ropes.size();
        ASSERT_FALSE(ship->m_jointChildren.empty()) << shield;
        while (!ship->m_jointChildren.empty()) {
            cEntity* pickup = ship->m_jointChildren.back();
            cGamePhisicObj sword;
            sword.m_type = gocSword;
            pickup->beginContact(&sword, &pickup->m_userData, sPhisicsContact{});
            frames(1);
        }
        EXPECT_EQ(ship->m_joints.size(), 0u) << shield << " had " << joints;
        EXPECT_EQ(ship->m_ropes.size(), 0u) << shield << " had " << ropes;
        frames(30);
        EXPECT_NE(ship->getBody(), nullptr);
        stopGame();
        startGame();
    }
}

TEST_F(PlayTest, ClearedStageStartsTheNextOneSecondLater) {
    startRun(0, 1);
    placeShip(1, 1, 375);
    throwAt(375);
    ASSERT_TRUE(waitStatus(bsNextStage, 200)) << "a normal stage passes 4 in one frame";
    int waited = 0;
    ASSERT_TRUE(framesUntil([&] { return ++waited, board()->getLevelStatus() == bsPlay; }, 200));
    EXPECT_NEAR(waited, 62, 2);
    EXPECT_EQ(board()->m_stage, 1);
    EXPECT_GT(board()->m_targetsLeft, 0);
    EXPECT_TRUE(board()->m_live.empty());
}

// Stage 4 is a boss stage: the intro, then play; the first win over that boss sets the gift
// pending, so the prize leads to the gift dialog (5); the root's answer moves on to stage 5.
TEST_F(PlayTest, BossStagePrizeAndGift) {
    root()->startAtStage(4);
    EXPECT_EQ(board()->getLevelStatus(), bsBossIntro);
    EXPECT_TRUE(board()->m_boss);
    EXPECT_EQ(board()->m_bossName, "boss_4");
    ASSERT_TRUE(waitStatus(bsPlay, 120));
    board()->currentVariant()->m_ships.clear();
    board()->m_targetsLeft = 1;
    kill(placeBoss(1, 375));
    EXPECT_EQ(board()->getLevelStatus(), bsStageClear);
    EXPECT_TRUE(board()->m_giftPending);
    int waited = 0;
    ASSERT_TRUE(framesUntil([&] { return ++waited, board()->getLevelStatus() == bsPrize; }, 200));
    EXPECT_NEAR(waited, 110, 2);
    ASSERT_TRUE(waitStatus(bsGiveSword, 200));
    EXPECT_FALSE(board()->m_giftPending);
    EXPECT_TRUE(root()->giftMenu->isVisible());
    board()->setLevelStatus(bsNextStage);
    EXPECT_FALSE(board()->m_boss);
    ASSERT_TRUE(waitStatus(bsPlay, 120));
    EXPECT_EQ(board()->m_stage, 5);
}

TEST_F(PlayTest, SecondWinOverABossGivesNoGift) {
    ASSERT_TRUE(profile()->BossBattle("boss_4", true));
    root()->startAtStage(4);
    ASSERT_TRUE(waitStatus(bsPlay, 120));
    board()->currentVariant()->m_ships.clear();
    board()->m_targetsLeft = 1;
    kill(placeBoss(1, 375));
    EXPECT_FALSE(board()->m_giftPending);
    ASSERT_TRUE(waitStatus(bsNextStage, 400));
}

// Out of lives: the profile keeps stage and score; the first loss offers the continue, a granted
// continue plays on with a life, and the second loss of the run goes to the restart menu.
TEST_F(PlayTest, LostRunOffersOneContinueThenRestart) {
    startRun(0, 3);
    board()->m_score = 4321;
    board()->m_lives = 1;
    board()->MinusLife();
    EXPECT_EQ(board()->getLevelStatus(), bsLost);
    EXPECT_EQ(profile()->bestScore, 4321);
    ASSERT_TRUE(waitStatus(bsContinueOffer, 90));
    EXPECT_TRUE(root()->continueMenu->isVisible());
    board()->setLevelStatus(bsContinue);
    EXPECT_EQ(board()->getLevelStatus(), bsPlay);
    EXPECT_EQ(board()->m_lives, 1);
    board()->m_graceTimer = 0;  // the continue's grace is its own test
    board()->MinusLife();
    EXPECT_EQ(board()->getLevelStatus(), bsLost);
    ASSERT_TRUE(waitStatus(bsGameOver, 90));
    EXPECT_TRUE(root()->restartMenu->isVisible());
    EXPECT_EQ(board()->m_waitingSword, nullptr);
    ASSERT_TRUE(waitStatus(bsAfterGameOver, 90));
}

TEST_F(PlayTest, ContinueAfterRunningOutOfSwordsGivesThemBack) {
    startRun(0, 3);
    board()->m_swordSupply = 0;
    board()->chkGameOver();
    ASSERT_EQ(board()->getLevelStatus(), bsLost);
    ASSERT_TRUE(waitStatus(bsContinueOffer, 90));
    board()->setLevelStatus(bsContinue);
    EXPECT_EQ(board()->m_swordSupply, board()->currentVariant()->m_countTorpedo);
}

TEST_F(PlayTest, DeclinedContinueShowsRestartMenu) {
    startRun(0, 3);
    board()->m_lives = 1;
    board()->MinusLife();
    ASSERT_TRUE(waitStatus(bsContinueOffer, 90));
    board()->setLevelStatus(bsDeclineContinue);
    frames(1);
    EXPECT_EQ(board()->getLevelStatus(), bsGameOver);
    EXPECT_TRUE(board()->m_live.empty());
}

// Content the board cannot play: the run does not start, nothing divides by zero.
TEST_F(PlayTest, LevelListWithoutPlayableLevelsIsRefused) {
    std::vector<sLevelAll> levels = board()->m_levels;
    board()->m_levels.clear();
    EXPECT_FALSE(board()->StartGame());
    board()->m_levels = levels;
    board()->m_levels[2].m_variants.clear();
    EXPECT_FALSE(board()->StartGame());
    board()->m_levels = levels;
    EXPECT_TRUE(board()->StartGame());
}

TEST_F(PlayTest, ShipWithoutStrategyStepsJustStands) {
    startRun(0, 3);
    cEnShip* ship = placeShip(1, 1, 375);
    ship->m_strategic.m_steps.clear();
    b2Vec2 at = ship->getBody()->GetPosition();
    frames(30);
    EXPECT_EQ(ship->getBody()->GetPosition(), at);
    throwAt(375);
    EXPECT_TRUE(framesUntil([&] { return board()->m_score > 0; }, 180));
}
