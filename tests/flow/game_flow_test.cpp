// The whole game as a player meets it, headless through the real root: the title screen, a run
// played with taps, pause and resume, a continue bought with a rewarded video, the game over,
// home again, and what the host was told along the way.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "game/entities/en_ship.h"
#include "game/menus/continue_menu.h"
#include "game/menus/main_menu.h"
#include "game/menus/restart_menu.h"
#include "game/platform/ads_control.h"
#include "game/profile/profile.h"
#include "game/widgets/button.h"
#include "game/widgets/text.h"
#include "tests/support/game_fixture.h"

namespace {

class GameFlow : public GameFixture {
protected:
    int status() const { return board()->getLevelStatus(); }

    // Plays the stage in play until it ends one way or the other.
    void playStage(int limit) {
        for (int i = 0; i < limit && status() == bsPlay; ++i) {
            if (board()->m_swordsInFlight < board()->m_flightLimit && throwAtAShip()) continue;
            frames(1);
        }
    }
};

TEST_F(GameFlow, FromTheTitleThroughAContinueToTheGameOverAndHome) {
    ASSERT_TRUE(framesUntil([&] { return status() == bsMenuDemo; }, 10));
    EXPECT_TRUE(root()->mainMenu->isVisible());
    // A first launch: events and ads start some 620 frames in; the daily streak waits meanwhile.
    frames(700);
    ASSERT_TRUE(collectStreak());
    int goldBefore = root()->profile->gold;
    EXPECT_EQ(goldBefore, root()->streakMenu->reward(1).gold) << "the streak's first day";

    tapOn(root()->mainMenu->start);
    ASSERT_EQ(status(), bsPlay);
    EXPECT_FALSE(root()->mainMenu->isVisible());
    playStage(60 * 90);
    ASSERT_TRUE(framesUntil([&] { return board()->m_stage == 1 && status() == bsPlay; }, 300))
        << "stage 1 cleared by throwing, stage 2 starts";
    int scoreAfterStage1 = board()->m_score;
    EXPECT_GT(scoreAfterStage1, 0);

    tapOn(hud()->pauseButton);
    EXPECT_EQ(status(), bsPause);
    frames(30);
    tapOn(hud()->continueButton);
    EXPECT_EQ(status(), bsPlay);

    // Every enemy of stage 2 sails past: three lives go and the continue is offered.
    ASSERT_TRUE(framesUntil([&] { return status() == bsContinueOffer; }, 60 * 120));
    ASSERT_TRUE(framesUntil([&] { return root()->adsControl->isVideoAdsReady() == 1; }, 60 * 10));
    frames(2);
    tapOn(root()->continueMenu->continueButton);
    ASSERT_TRUE(framesUntil([&] { return status() == bsPause; }, 60 * 10)) << "the video was watched";
    EXPECT_EQ(board()->m_lives, 1);
    tapOn(hud()->continueButton);
    EXPECT_EQ(status(), bsPlay);

    ASSERT_TRUE(framesUntil([&] { return status() == bsGameOver || status() == bsAfterGameOver; }, 60 * 120));
    EXPECT_EQ(root()->gameStatus, gsRestart);
    EXPECT_TRUE(root()->restartMenu->isVisible());
    EXPECT_EQ(root()->restartMenu->score->getText(), "SCORE " + std::to_string(board()->m_score));
    EXPECT_EQ(root()->profile->bestStage, 1);
    EXPECT_EQ(root()->profile->bestScore, board()->m_score);

    frames(30);
    tapOn(root()->restartMenu->home);
    EXPECT_EQ(status(), bsMenuDemo);
    EXPECT_EQ(root()->gameStatus, gsHome);
    EXPECT_TRUE(root()->mainMenu->isVisible());

    std::vector<std::string> expected = {
        "qelAppRun|0",
        "qelDailyStreak|1",
        "qelSTAGE_start_0|1",
        "qelStart|0",
        "qelSTAGE_0|1",
        "qelSTAGE_win_0|1",
        "qelSTAGE_start_1|1",
        "qeladsShowVideoRewards|ok",
        "qeladsClickContinue|ok",
        "qeladsGiveRewards|ok",
    };
    EXPECT_EQ(events(), expected);
}

TEST_F(GameFlow, ProgressAndSettingsCarryOverToTheNextLaunch) {
    cProfile* p = root()->profile;
    p->gold = 321;
    p->diamonds = 12;
    p->bestScore = 4500;
    p->bestStage = 7;
    p->swords = {"iron", "gold"};
    p->selectSword = "gold";
    p->setVibration(false);
    p->BossBattle("boss_4", true);
    stopGame();

    startGame(true);
    p = root()->profile;
    EXPECT_FALSE(p->firstLaunch);
    EXPECT_EQ(p->gold, 321);
    EXPECT_EQ(p->diamonds, 12);
    EXPECT_EQ(p->bestScore, 4500);
    EXPECT_EQ(p->bestStage, 7);
    EXPECT_EQ(p->selectSword, "gold");
    EXPECT_EQ(p->swords, (std::vector<std::string>{"iron", "gold"}));
    EXPECT_FALSE(p->isVibrationEnable());
    ASSERT_FALSE(p->bosses.empty());
    EXPECT_TRUE(p->bosses[0].Open);

    // A later launch starts events and ads on the root's first frame.
    frames(1);
    std::vector<std::string> seen = events();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), "qelAppRun|0");
}

}  // namespace
