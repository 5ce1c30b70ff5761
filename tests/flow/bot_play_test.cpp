// The built-in player in the whole game: from the title screen through stage 1 by taps alone,
// the same game again for the same seed, and what the run report says of it.
#include <string>

#include "game/bot/bot.h"
#include "host/tools/report.h"
#include "tests/support/game_fixture.h"

namespace {

class BotPlay : public GameFixture {
protected:
    void SetUp() override {}

    // A fresh game with the bot and the watcher, `frames` frames long; the report's text.
    std::string playFor(long seed, int frameCount, std::vector<sStageRecord>* stages = nullptr) {
        startGame(false, seed);
        cBot* bot = cBot::create();
        bot->retain();
        RunWatch* watch = RunWatch::create("", seed, 0, true);
        watch->retain();
        frames(frameCount);
        std::string ignored;
        watch->finish(ignored);
        std::string text = reportJson(watch->stages, seed);
        if (stages) *stages = watch->stages;
        EXPECT_GT(bot->taps, 0);
        watch->release();
        bot->release();
        stopGame();
        return text;
    }
};

TEST_F(BotPlay, ClearsStageOneFromTheTitleScreen) {
    std::vector<sStageRecord> stages;
    std::string report = playFor(1, 60 * 40, &stages);
    ASSERT_FALSE(stages.empty()) << "the bot pressed PLAY";
    const sStageRecord& first = stages.front();
    EXPECT_EQ(first.level, 1);
    EXPECT_TRUE(first.cleared()) << first.result;
    EXPECT_EQ(first.counts.kills, 3);
    EXPECT_EQ(first.enemies, 3);
    EXPECT_NE(report.find("\"enemies\":3,\"sunk\":3}"), std::string::npos) << report;
    EXPECT_EQ(first.counts.escapes, 0);
    EXPECT_EQ(first.counts.thrown, first.counts.hits + first.counts.misses);
    EXPECT_GT(first.points, 0);
    EXPECT_GT(first.time, 1.0);
    ASSERT_GE(stages.size(), 2u);
    EXPECT_EQ(stages[1].level, 2) << "the next stage follows";
}

TEST_F(BotPlay, TheSameSeedPlaysTheSameGame) {
    std::string a = playFor(7, 60 * 60);
    std::string b = playFor(7, 60 * 60);
    EXPECT_EQ(a, b);
    EXPECT_NE(a.find("\"cleared\":true"), std::string::npos);
}

TEST_F(BotPlay, WithoutKeepingStagesOnlyTheOnePlayedIsHeld) {
    startGame(false, 1);
    cBot* bot = cBot::create();
    bot->retain();
    RunWatch* watch = RunWatch::create("", 1, 2);
    watch->retain();
    for (int frame = 0; frame < 60 * 90 && !watch->done(); ++frame) {
        frames(1);
        ASSERT_LE(watch->stages.size(), 1u);
    }
    EXPECT_TRUE(watch->done()) << "two stages ended";
    std::string message;
    EXPECT_TRUE(watch->finish(message)) << message;
    EXPECT_TRUE(watch->stages.empty());
    watch->release();
    bot->release();
    stopGame();
}

}  // namespace
