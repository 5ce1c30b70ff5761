// The game-over screen's figures through a real run: the stage and score beside the best so far,
// what the run earned, and the new-record mark only when the score is one.
#include <string>

#include "game/menus/restart_menu.h"
#include "game/widgets/button.h"
#include "game/widgets/picture.h"
#include "game/widgets/text.h"
#include "tests/flow/menus/menu_fixture.h"

namespace {

class GameOverFigures : public MenuFixture {
protected:
    int status() const { return board()->getLevelStatus(); }

    // A run from the title that earns what a pickup pays and ends at the first ship that gets by.
    void loseARun(int coins, int diamonds) {
        tapOn(root()->mainMenu->start);
        ASSERT_EQ(status(), bsPlay);
        board()->m_lives = 1;
        board()->m_continues = 0;
        profile()->plusGold(coins);
        profile()->plusDiamond(diamonds);
        ASSERT_TRUE(framesUntil([&] { return status() == bsAfterGameOver; }, 60 * 90));
        frames(30);
        ASSERT_TRUE(root()->restartMenu->isVisible());
    }

    cRestartMenu* menu() const { return root()->restartMenu; }
};

TEST_F(GameOverFigures, TheRunBesideTheBestWithWhatItEarned) {
    struct Case {
        const char* what;
        int bestStage, bestScore;  // before the run
        int coins, diamonds;       // the run's takings
        bool record;
    };
    const Case cases[] = {
        {"a first run", 0, 0, 35, 2, false},
        {"behind an old best", 6, 99999, 0, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        profile()->bestStage = c.bestStage;
        profile()->bestScore = c.bestScore;
        loseARun(c.coins, c.diamonds);
        int score = board()->m_score;
        bool record = score > c.bestScore;
        int best = record ? score : c.bestScore;
        EXPECT_EQ(menu()->stage->text->getText(), "STAGE 1");
        EXPECT_EQ(menu()->score->getText(), "SCORE " + std::to_string(score));
        EXPECT_EQ(menu()->best->getText(),
                  "BEST " + std::to_string(best) + " (STAGE " + std::to_string(c.bestStage + 1) + ")");
        EXPECT_TRUE(menu()->best->isVisible());
        EXPECT_EQ(menu()->earned->getText(), "THIS RUN");
        EXPECT_EQ(menu()->earnedCoins->text->getText(), "+" + std::to_string(c.coins));
        EXPECT_EQ(menu()->earnedDiamonds->text->getText(), "+" + std::to_string(c.diamonds));
        EXPECT_EQ(menu()->newScore->isVisible(), record);
        tapOn(menu()->home);
        ASSERT_TRUE(root()->mainMenu->isVisible());
    }
}

// A run that scores beats the best: the screen says NEW RECORD and shows the run as the best.
TEST_F(GameOverFigures, ARecordRunIsMarked) {
    profile()->bestScore = 0;
    tapOn(root()->mainMenu->start);
    board()->m_lives = 1;
    board()->m_continues = 0;
    board()->m_score = 1234;
    ASSERT_TRUE(framesUntil([&] { return status() == bsAfterGameOver; }, 60 * 90));
    frames(30);
    int score = board()->m_score;
    ASSERT_GE(score, 1234);
    EXPECT_TRUE(menu()->newScore->isVisible());
    EXPECT_EQ(menu()->best->getText(), "BEST " + std::to_string(score) + " (STAGE 1)");
}

}  // namespace
