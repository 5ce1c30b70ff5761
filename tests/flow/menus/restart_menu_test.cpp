// The game-over screen: stage and score captions, the new-record mark and the home button that
// follows the panel.
#include "game/menus/restart_menu.h"
#include "game/widgets/button.h"
#include "game/widgets/text.h"
#include "tests/flow/menus/menu_fixture.h"

namespace {

using RestartMenu = MenuFixture;

TEST_F(RestartMenu, StageAndScoreCaptions) {
    struct Case {
        int stage, score;
        const char* stageText;
        const char* scoreText;
    };
    cRestartMenu* menu = root()->restartMenu;
    // Stages count from 0 and captions from 1, so stage 4 reads "STAGE 5" and stage 0 reads "STAGE
    // 1". The score is shown as it is.
    for (Case c : {Case{4, 1200, "STAGE 5", "SCORE 1200"}, Case{0, 0, "STAGE 1", "SCORE 0"}}) {
        menu->setStageScore(c.stage, c.score);
        EXPECT_EQ(menu->stage->text->getText(), c.stageText);
        EXPECT_EQ(menu->score->getText(), c.scoreText);
    }
}

TEST_F(RestartMenu, ShowsTheRecordMarkOnlyForANewRecordAndHomeAfterThePanel) {
    cRestartMenu* menu = root()->restartMenu;
    // The record round comes first, so the second round also proves that the mark does not linger
    // from an earlier showing.
    for (bool record : {true, false}) {
        profile()->newBestScore = record;
        menu->ShowMenu(0);
        EXPECT_EQ(menu->newScore->isVisible(), record);
        EXPECT_TRUE(menu->score->isVisible());
        EXPECT_FALSE(menu->home->isVisible()) << "home waits for the panel";
        ASSERT_TRUE(framesUntil([&] { return menu->home->isVisible(); }, 120));
        // Either state passes, because the stage ribbon may still be wobbling when the home button
        // appears.
        EXPECT_EQ(menu->stage->showState == psWobble || menu->stage->showState == psShown, true);
        menu->HideMenu();
        frames(30);
        EXPECT_FALSE(menu->home->isVisible());
        EXPECT_FALSE(menu->newScore->isVisible());
    }
}

TEST_F(RestartMenu, PausedPlayAgainIgnoresTaps) {
    cRestartMenu* menu = root()->restartMenu;
    menu->ShowMenu(0);
    frames(60);
    menu->pauseMainMenu(true);
    tapOn(menu->restart);
    EXPECT_TRUE(menu->isVisible());
    menu->pauseMainMenu(false);
    // The menu was opened directly and not by a lost run, so the game status is set by hand before
    // the tap that should start a run.
    root()->gameStatus = gsRestart;
    tapOn(menu->restart);
    EXPECT_FALSE(menu->isVisible()) << "an enabled PLAY AGAIN starts a run";
}

}  // namespace
