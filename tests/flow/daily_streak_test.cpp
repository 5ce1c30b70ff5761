// The daily streak as a player meets it over several launches: the calendar over the title, the
// day it offers (the next one, day one after a day missed, nothing from a clock set back), the
// reward paid with a tap and kept whatever moment the game is closed at, and DOUBLE IT.
#include <ctime>
#include <string>

#include <pugixml.hpp>

#include "game/platform/ads_control.h"
#include "game/widgets/animate_clip.h"
#include "game/profile/profile.h"
#include "tests/support/game_fixture.h"

namespace {

constexpr int kHour = 60 * 60;

class DailyStreak : public GameFixture {
protected:
    cStreakMenu* streak() const { return root()->streakMenu; }
    cProfile* profile() const { return root()->profile; }

    // The game closed, its save edited as the days passed would leave it, and launched again.
    void relaunchAfter(int secondsSinceCollected, int day) {
        stopGame();
        pugi::xml_document save;
        std::string path = dataDir + "/datag.xml";
        ASSERT_TRUE(save.load_file(path.c_str()));
        pugi::xml_node bonus = save.child("main").child("PlayerBonus");
        bonus.attribute("TimeWaitDayBonus")
            .set_value(static_cast<long long>(std::time(nullptr) - secondsSinceCollected));
        bonus.attribute("RewardsDay").set_value(day);
        ASSERT_TRUE(save.save_file(path.c_str(), "\t"));
        startGame(true);
    }

    void relaunch() {
        stopGame();
        startGame(true);
    }

    std::string saved(const char* attribute) const {
        pugi::xml_document save;
        save.load_file((dataDir + "/datag.xml").c_str());
        return save.child("main").child("PlayerBonus").attribute(attribute).value();
    }
};

TEST_F(DailyStreak, TheDayOfferedFollowsTheLastCollectionAndPaysOnATap) {
    ASSERT_TRUE(streak()->waiting()) << "a first launch offers the first day";
    EXPECT_EQ(streak()->today, 1);
    EXPECT_TRUE(root()->mainMenu->bonus) << "the title's buttons wait for the calendar";
    frames(120);
    EXPECT_TRUE(streak()->waiting()) << "the calendar waits for the player";
    ASSERT_TRUE(collectStreak());
    EXPECT_EQ(saved("RewardsDay"), "1");

    struct Case {
        const char* what;
        int hoursSince;
        int lastDay;
        int offered;  // 0: no calendar
    } cases[] = {
        {"the next day", 25, 1, 2},
        {"late on the second day", 47, 3, 4},
        {"the diamonds' day", 30, 5, 6},
        {"the chest after six days", 24, 6, 7},
        {"a week done starts the next", 26, 7, 1},
        {"a day missed", 49, 5, 1},
        {"the same day", 20, 2, 0},
        {"a clock set back", -5, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        relaunchAfter(c.hoursSince * kHour, c.lastDay);
        int gold = profile()->gold, diamonds = profile()->diamonds;
        if (c.offered == 0) {
            EXPECT_FALSE(streak()->waiting());
            EXPECT_FALSE(root()->mainMenu->bonus);
            EXPECT_EQ(profile()->rewardsDay, c.lastDay);
            EXPECT_LE(profile()->dailyBonusTime, int(std::time(nullptr)))
                << "a stamp ahead of the clock comes back to now";
            continue;
        }
        ASSERT_TRUE(streak()->waiting());
        EXPECT_EQ(streak()->today, c.offered);
        const sStreakReward& reward = streak()->reward(c.offered);
        ASSERT_TRUE(collectStreak());
        EXPECT_EQ(profile()->gold, gold + reward.gold);
        EXPECT_EQ(profile()->diamonds, diamonds + reward.diamonds);
        EXPECT_EQ(saved("RewardsDay"), std::to_string(c.offered));
        EXPECT_EQ(saved("Gold"), std::to_string(gold + reward.gold));
    }
}

TEST_F(DailyStreak, RewardsRiseThroughTheWeekToItsChest) {
    const sStreakReward& first = streak()->reward(1);
    const sStreakReward& last = streak()->reward(cStreakMenu::kDays);
    EXPECT_GT(first.gold, 0);
    EXPECT_TRUE(last.chest);
    EXPECT_GT(last.gold, first.gold);
    int diamondDays = 0;
    for (int day = 1; day <= cStreakMenu::kDays; ++day) diamondDays += streak()->reward(day).diamonds > 0;
    EXPECT_GE(diamondDays, 2) << "the later days pay diamonds";
    EXPECT_EQ(streak()->reward(1).diamonds, 0);
}

// The seventh day stands out: its cell is bigger than the others' yet apart from them, and the
// chest its tap opens on the title is bigger than a plain day's.
TEST_F(DailyStreak, TheWeeksChestIsBiggerInTheCalendarAndInItsClip) {
    auto boxOf = [](cPicture* p) { return p->sprite->cascadeBoundingBox(); };
    auto chestWidth = [&] {
        for (const sClipPicture& p : root()->mainMenu->bonusClip->pictures)
            if (p.Name == "chest") return boxOf(p.picture).size.width;
        return 0.0f;
    };
    // The chest's width once it has dropped in and settled, for the day the calendar offers.
    auto collectedChest = [&] {
        frames(30);
        tapOn(streak()->collect);
        frames(50);
        float width = chestWidth();
        EXPECT_TRUE(framesUntil([&] { return !root()->mainMenu->bonus; }, 60 * 10));
        return width;
    };
    ASSERT_EQ(streak()->today, 1);
    float plainChest = collectedChest();
    ASSERT_GT(plainChest, 0);

    relaunchAfter(25 * kHour, cStreakMenu::kDays - 1);
    ASSERT_EQ(streak()->today, cStreakMenu::kDays);
    frames(30);
    std::vector<eng::Rect> cells;
    for (cPicture* cell : streak()->days) cells.push_back(boxOf(cell));
    EXPECT_GE(cells[6].size.width, 1.1f * cells[5].size.width) << "the week's cell is bigger";
    for (size_t i = 0; i < cells.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(cells[i].minX() < cells[j].maxX() && cells[j].minX() < cells[i].maxX() &&
                         cells[i].minY() < cells[j].maxY() && cells[j].minY() < cells[i].maxY())
                << "day " << i + 1 << " on day " << j + 1;
    EXPECT_GE(collectedChest(), 1.3f * plainChest) << "the week's chest is bigger in its clip";
}

TEST_F(DailyStreak, AGameClosedDuringTheClipKeepsTheRewardAndOneClosedBeforeTheTapOffersItAgain) {
    int gold = profile()->gold;
    relaunch();
    ASSERT_TRUE(streak()->waiting()) << "closed before the tap: the same day again";
    EXPECT_EQ(streak()->today, 1);
    EXPECT_EQ(profile()->gold, gold);

    frames(20);
    tapOn(streak()->collect);
    ASSERT_TRUE(root()->mainMenu->bonusClip->isPlaying());
    relaunch();
    EXPECT_EQ(profile()->gold, gold + streak()->reward(1).gold) << "paid before the clip";
    EXPECT_FALSE(streak()->waiting()) << "and not offered again today";
}

TEST_F(DailyStreak, DoubleItPlaysAVideoForTwiceTheDayOnce) {
    ASSERT_TRUE(collectStreak());
    relaunchAfter(25 * kHour, 3);
    ASSERT_EQ(streak()->today, 4);
    // A later launch starts the ads at once; the button comes with a ready video.
    ASSERT_TRUE(
        framesUntil([&] { return streak()->doubleIt->isVisible() && streak()->doubleIt->showState == 2; }, 60 * 10));
    int gold = profile()->gold, diamonds = profile()->diamonds;
    tapOn(streak()->doubleIt);
    EXPECT_TRUE(streak()->waiting()) << "nothing is paid before the video's reward";
    ASSERT_TRUE(framesUntil([&] { return !streak()->waiting(); }, 60 * 10)) << "the video's reward collects the day";
    const sStreakReward& reward = streak()->reward(4);
    EXPECT_EQ(profile()->gold, gold + 2 * reward.gold);
    EXPECT_EQ(profile()->diamonds, diamonds + 2 * reward.diamonds);
    EXPECT_EQ(saved("Almaz"), std::to_string(diamonds + 2 * reward.diamonds));
    cAdsControl::giveRewards();
    EXPECT_EQ(profile()->diamonds, diamonds + 2 * reward.diamonds) << "a second reward pays nothing";
}

}  // namespace
