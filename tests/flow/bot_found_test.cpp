// Faults the built-in player ran into on its long runs, kept as the plain games that show them.
#include "game/menus/continue_menu.h"
#include "game/platform/ads_control.h"
#include "game/widgets/button.h"
#include "tests/support/game_fixture.h"

namespace {

class BotFound : public GameFixture {};

// Stage 1 has three enemies and a run three lives: untouched, the last escape costs the last
// life. A continue then had nothing left to play and the stage never ended.
TEST_F(BotFound, AContinueAfterTheLastEnemysEscapeClearsTheStage) {
    root()->startAtStage(0);
    auto status = [&] { return board()->getLevelStatus(); };
    ASSERT_TRUE(framesUntil([&] { return status() == bsContinueOffer; }, 60 * 120));
    EXPECT_EQ(board()->m_targetsLeft, 0);
    ASSERT_TRUE(framesUntil([&] { return root()->adsControl->isVideoAdsReady() == 1; }, 60 * 10));
    frames(2);
    tapOn(root()->continueMenu->continueButton);
    ASSERT_TRUE(framesUntil([&] { return status() == bsPause; }, 60 * 10)) << "the video was watched";
    tapOn(hud()->continueButton);
    EXPECT_TRUE(framesUntil([&] { return board()->m_stage == 1 && status() == bsPlay; }, 60 * 5))
        << "stage 2 follows; the status stayed " << status();
}

}  // namespace
