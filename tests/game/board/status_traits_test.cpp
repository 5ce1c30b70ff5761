// The traits of the board's statuses hang together: whoever asks one question of the table (the
// report, the root's pause, the HUD's bomb) must not get an answer another question contradicts.
#include <gtest/gtest.h>

#include "game/board/board.h"

TEST(StatusTraits, AnswersAgreeForEveryStatus) {
    for (int s = -1; s <= 25; ++s) {
        auto is = [s](unsigned trait) { return statusIs(s, trait); };
        EXPECT_FALSE(is(stCleared) && is(stLost)) << s << ": a stage ends one way";
        EXPECT_FALSE(is(stStage) && (is(stCleared) || is(stLost) || is(stRunOver))) << s << ": ended while under way";
        EXPECT_TRUE(!is(stBonusClip) || is(stFieldPlays)) << s << ": a clip moves the field on";
        EXPECT_TRUE(!is(stFieldPlays) || (is(stStage) && is(stEscapeCounts))) << s;
        // A stage under way can always be paused and resumed.
        EXPECT_TRUE(!is(stStage) || is(stMayPause)) << s;
    }
    // The screens that wait for the player are never paused: the answer would be given under it.
    for (int s : {bsPause, bsGiveSword, bsContinueOffer, bsGameOver, bsAfterGameOver, bsMenuDemo})
        EXPECT_FALSE(statusIs(s, stMayPause)) << s;
    for (int s : {18, 19, 21, -1}) EXPECT_FALSE(statusIs(s, ~0u)) << s << " is no status";
}
