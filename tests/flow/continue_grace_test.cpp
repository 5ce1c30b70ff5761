// A continue bought with a rewarded video, as a player gets it: the video's return shows the
// pause panel alone, play resumes with two seconds of grace (the hearts blink) in which an escape
// costs no life, and a stage whose ships all went is cleared where it was.
#include "game/menus/continue_menu.h"
#include "game/menus/main_menu.h"
#include "game/platform/ads_control.h"
#include "game/widgets/button.h"
#include "tests/support/game_fixture.h"

namespace {

class ContinueGrace : public GameFixture {
protected:
    void SetUp() override {
        startGame();
        // Ads start some 620 frames into a first launch.
        ASSERT_TRUE(collectStreak());
        ASSERT_TRUE(framesUntil([&] { return root()->startupStage >= 2; }, 60 * 15));
        tapOn(root()->mainMenu->start);
        ASSERT_EQ(status(), bsPlay);
    }

    int status() const { return board()->getLevelStatus(); }

    static bool shown(const cPicture* p) { return p->isVisible() && p->showState < psHiding; }

    // The last life goes to an escape; the video is watched; the pause panel is left.
    void continueAfterTheLastEscape() {
        board()->m_lives = 1;
        board()->MinusLife();
        ASSERT_TRUE(framesUntil([&] { return status() == bsContinueOffer; }, 120));
        ASSERT_TRUE(framesUntil([&] { return root()->adsControl->isVideoAdsReady() == 1; }, 60 * 10));
        tapOn(root()->continueMenu->continueButton);
        ASSERT_TRUE(framesUntil([&] { return status() == bsPause; }, 60 * 10)) << "the video was watched";
        for (const cPicture* p : {static_cast<cPicture*>(root()->continueMenu->continueButton),
                                  static_cast<cPicture*>(root()->continueMenu->nothanks),
                                  root()->continueMenu->txtContinue, root()->continueMenu->stage})
            EXPECT_FALSE(shown(p)) << "one panel at a time: the offer is gone before the pause shows";
        frames(20);
        EXPECT_EQ(root()->pausedBoardStatus, bsPlay) << "nothing of the stage ends under the pause";
        tapOn(hud()->continueButton);
    }

    bool heartsShown() const {
        for (const cPicture* icon : hud()->lives)
            if (!icon->sprite->isVisible()) return false;
        return true;
    }
};

TEST_F(ContinueGrace, AnEscapeInTheGraceCostsNoLifeAndOneAfterItDoes) {
    int stage = board()->m_stage;
    continueAfterTheLastEscape();
    ASSERT_EQ(status(), bsPlay);
    EXPECT_EQ(board()->m_stage, stage) << "a continue stays on its stage";
    EXPECT_EQ(board()->m_lives, 1);

    bool blinked = false;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        blinked = blinked || !heartsShown();
    }
    EXPECT_TRUE(blinked) << "the grace shows on the hearts";
    int left = board()->m_targetsLeft;
    board()->MinusLife();
    EXPECT_EQ(board()->m_lives, 1) << "an escape one second into the grace";
    EXPECT_EQ(board()->m_targetsLeft, left - 1) << "the enemy still counts as gone";
    EXPECT_EQ(status(), bsPlay);

    frames(65);
    EXPECT_EQ(board()->m_graceTimer, 0);
    EXPECT_TRUE(heartsShown()) << "steady again after the grace";
    board()->MinusLife();
    EXPECT_EQ(board()->m_lives, 0) << "an escape after the grace";
    EXPECT_EQ(status(), bsLost);
}

TEST_F(ContinueGrace, AStageWhoseShipsAllWentIsClearedThere) {
    int stage = board()->m_stage;
    board()->m_targetsLeft = 1;
    continueAfterTheLastEscape();
    EXPECT_TRUE(status() == bsStageClear || status() == bsNextStage) << "cleared after the resume, not under the pause";
    EXPECT_EQ(board()->m_stage, stage);
    ASSERT_TRUE(framesUntil([&] { return status() == bsPlay; }, 60 * 4));
    EXPECT_EQ(board()->m_stage, stage + 1) << "the next stage, not the one after";
    EXPECT_TRUE(heartsShown()) << "the grace ended with its stage";
}

}  // namespace
