// The title screen: what it shows after loading, the best score, and the daily bonus that holds
// the buttons until its clip has played.
#include <climits>

#include "game/menus/game_menu.h"
#include "game/menus/setting_menu.h"
#include "game/widgets/animate_clip.h"
#include "game/widgets/button.h"
#include "game/widgets/text.h"
#include "tests/flow/menus/menu_fixture.h"

namespace {

using MainMenu = MenuFixture;

TEST_F(MainMenu, LoadingShowsOnlyTheMoreButtonAndPutsTheNameInTheGameLayer) {
    // A fresh menu is loaded instead of using the game's own, which has already been shown and
    // changed since loading.
    cMainMenu* menu = eng::make<cMainMenu>();
    root()->menuLayer->addChild(menu);
    menu->loadFromXML("xml/mainmenu.xml");
    EXPECT_TRUE(menu->more->isVisible());
    for (cPicture* hidden : {static_cast<cPicture*>(menu->start), static_cast<cPicture*>(menu->setting), menu->score,
                             static_cast<cPicture*>(menu->gameName), menu->shadow})
        EXPECT_FALSE(hidden->isVisible());
    // The name is moved out of the menu's own tree, so hiding or removing the menu node does not
    // by itself cover it.
    EXPECT_EQ(menu->gameName->parent(), root()->gameLayer);
    EXPECT_FALSE(menu->bonus);
}

TEST_F(MainMenu, BestScoreShowsOnlyOnceThereIsOne) {
    struct Case {
        int best;
        const char* text;
        bool plate;
    };
    // Zero and negative scores clear the text and hide the plate. The shown cases come last, so
    // the plate also has to come back after being hidden.
    for (Case c :
         {Case{0, "", false}, Case{-5, "", false}, Case{57, "BEST: 57", true}, Case{120340, "BEST: 120340", true}}) {
        profile()->bestScore = c.best;
        root()->mainMenu->showScore();
        EXPECT_EQ(root()->mainMenu->score->text->getText(), c.text) << c.best;
        EXPECT_EQ(root()->mainMenu->score->isVisible(), c.plate) << c.best;
    }
}

TEST_F(MainMenu, DailyChestIsSavedWholeBeforeItsClipWhichHoldsTheButtons) {
    cMainMenu* menu = root()->mainMenu;
    int gold = profile()->gold;
    // Gold and the pending tally are noted before collecting, because the saved total rises at
    // once and the tally only after the clip.
    int pending = hud()->pendingCoins;
    // A zero stamp makes the daily bonus due.
    profile()->dailyBonusTime = 0;
    root()->chkDailyBonus();
    ASSERT_TRUE(root()->streakMenu->waiting());
    frames(20);
    tapOn(root()->streakMenu->collect);
    ASSERT_TRUE(menu->bonusClip->isPlaying());
    const int reward = root()->streakMenu->reward(1).gold;
    // A game closed now, during the clip, keeps the chest: stamp, day and gold are on disk.
    EXPECT_EQ(saved("PlayerBonus", "Gold"), std::to_string(gold + reward));
    EXPECT_EQ(saved("PlayerBonus", "RewardsDay"), "1");
    EXPECT_NE(saved("PlayerBonus", "TimeWaitDayBonus"), "0");

    // The press and the release are sent apart so that the button's look can be checked while the
    // finger is still down.
    touch(eng::TouchPhase::Began, centreOf(menu->start).x, centreOf(menu->start).y);
    EXPECT_EQ(menu->start->getStatus(), butNormal) << "a held button does not even look pressed";
    touch(eng::TouchPhase::Ended, centreOf(menu->start).x, centreOf(menu->start).y);
    tapOn(menu->setting);
    EXPECT_EQ(board()->getLevelStatus(), bsMenuDemo);
    EXPECT_FALSE(root()->settingMenu->isVisible());

    int framesPlayed = 0;
    while (menu->bonusClip->isPlaying() && framesPlayed < 600) {
        // This runs before each frame is advanced, so the tally is checked for as long as the clip
        // reports itself playing.
        EXPECT_EQ(hud()->pendingCoins, pending) << "counted up before the clip ended";
        frames(1);
        ++framesPlayed;
    }
    ASSERT_FALSE(menu->bonusClip->isPlaying());
    // The frame in which the clip stopped is the one that counts the gold up and lets go.
    EXPECT_FALSE(menu->bonus);
    EXPECT_EQ(hud()->pendingCoins, pending + reward);
    frames(30);
    // The gold was added on collecting, so the end of the clip may only count it up on screen and
    // must not add it again.
    EXPECT_EQ(profile()->gold, gold + reward) << "paid once";

    // The same tap that was ignored during the clip now opens the settings, which shows that the
    // hold has ended.
    tapOn(menu->setting);
    EXPECT_TRUE(root()->settingMenu->isVisible());
}

TEST_F(MainMenu, DailyChestFromAHostileStampAndDayCountDoesNotOverflow) {
    // Subtracting INT_MIN from a present time, or adding one day to INT_MAX, overflows a signed
    // int, which is undefined in C++. The expected result is a streak that starts over at day 1.
    profile()->dailyBonusTime = INT_MIN;
    profile()->rewardsDay = INT_MAX;
    root()->chkDailyBonus();
    EXPECT_TRUE(root()->mainMenu->bonus);
    EXPECT_EQ(root()->streakMenu->today, 1) << "a stamp that far back is a day missed";
    root()->collectStreak(1);
    EXPECT_EQ(saved("PlayerBonus", "RewardsDay"), "1");
    // Collecting replaces the extreme stamp with a positive one, so the next check starts from an
    // ordinary value.
    EXPECT_GT(profile()->dailyBonusTime, 0);
}

}  // namespace
