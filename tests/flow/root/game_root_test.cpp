// The game root through the real game: where its layers sit, the start-up sequence, the menu
// actions' events and prompts, one continue per video, the daily bonus, the sword gift and the
// desktop habits (Esc, focus loss).
#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "game/entities/idol.h"
#include "game/menus/continue_menu.h"
#include "game/menus/gift_menu.h"
#include "game/menus/main_menu.h"
#include "game/menus/setting_menu.h"
#include "game/menus/streak_menu.h"
#include "game/platform/ads_control.h"
#include "game/profile/profile.h"
#include "game/widgets/button.h"
#include "game/widgets/text.h"
#include "tests/support/game_fixture.h"

namespace {

// The title screen as a player first gets it: the first daily bonus has been presented.
class GameRoot : public GameFixture {
protected:
    // A fatal failure here keeps the test body from running.
    void SetUp() override {
        startGame();
        ASSERT_TRUE(collectStreak());
    }
};

int count(const std::vector<std::string>& list, const std::string& item) {
    return int(std::count(list.begin(), list.end(), item));
}

// Everything the host was asked to do with that method name, as logged.
int hostCalls(const std::string& logPath, const std::string& method) {
    // The log is read from its start on each call, so the result is a running total. Tests that
    // care about one action compare it with a count taken before. The quotes around the name keep
    // it from matching a longer one, and a log that cannot be opened counts as 0.
    std::ifstream log(logPath);
    int n = 0;
    for (std::string line; std::getline(log, line);)
        if (line.find("\"method\":\"" + method + "\"") != std::string::npos) ++n;
    return n;
}

// Runs a button's handler as a release, with no sender, touch or event. The button itself is
// bypassed, so this works even where it is hidden or disabled; tests about the button's own state
// use tapOn.
void press(void (*handler)(int, void*, eng::Touch*, eng::Event*)) { handler(pcsUp, nullptr, nullptr, nullptr); }

class TallScreen : public GameFixture {
protected:
    // The size has to be set before startGame, so that the game comes up in it.
    void SetUp() override {
        width = 1080;
        height = 2340;
        startGame();
    }
};

TEST_F(TallScreen, LayersKeepContentAtTheTopAndMenusInTheMiddle) {
    // The two offsets belong together: the game layer is raised by 291, and the menu layer by half
    // of that, 145.5 cut to 145.
    EXPECT_EQ(root()->gameLayer->position().y, 291);
    EXPECT_EQ(root()->menuLayer->position().y, 145);
}

// The ads consent is asked on the title screen at rest: a stage played from the very first frame
// puts it off until the player is back on the title, however long the stage lasts.
using FirstLaunch = GameFixture;

TEST_F(FirstLaunch, ConsentIsAskedOnTheTitleNeverDuringAStage) {
    root()->startAtStage(0);
    frames(60 * 12);
    EXPECT_EQ(hostCalls(hostLogPath, "ShowAskGDRP"), 0) << "not during a stage";
    EXPECT_FALSE(root()->adsControl->ads) << "no ads without the consent";
    press(cGameRoot::clickToPause);
    press(cGameRoot::clickPauseHome);
    ASSERT_TRUE(framesUntil([&] { return hostCalls(hostLogPath, "ShowAskGDRP") > 0; }, 60 * 10));
    EXPECT_TRUE(root()->mainMenu->isVisible());
    EXPECT_EQ(board()->getLevelStatus(), bsMenuDemo);
    // Another 240 frames on the title would bring out a repeated question; the total must stay at
    // 1.
    frames(60 * 4);
    EXPECT_EQ(hostCalls(hostLogPath, "ShowAskGDRP"), 1) << "asked once";
    EXPECT_TRUE(root()->adsControl->ads) << "the answer starts ads";
}

// The settings' Privacy button asks the host to show the consent choices again, each time.
TEST_F(GameRoot, PrivacyInTheSettingsAsksTheHostAgain) {
    press(cGameRoot::clickToSettingMenu);
    frames(30);
    cButton* privacy = root()->settingMenu->privacy;
    ASSERT_TRUE(privacy->isVisible());
    ASSERT_NE(privacy->text, nullptr);
    EXPECT_EQ(privacy->text->getText(), "PRIVACY");
    // The second tap shows that the first one did not use the button up.
    for (int i = 1; i <= 2; ++i) {
        tapOn(privacy);
        EXPECT_EQ(hostCalls(hostLogPath, "ShowPrivacyOptions"), i);
    }
    EXPECT_TRUE(root()->settingMenu->isVisible()) << "the settings stay open";
    press(cGameRoot::clickToHomeSetting);
    frames(30);
    // Being visible is not a failure by itself: a button that is still visible passes if its
    // showState is 4.
    EXPECT_FALSE(privacy->isVisible() && privacy->showState != 4) << "gone with the settings";
}

TEST_F(GameRoot, FirstLaunchStartsEventsAndAdsAfterTheWaitsWhateverTheFrameTime) {
    for (float dt : {1.0f / 60, 0.5f}) {
        // SetUp has already started a game and collected its bonus, so each frame time gets a new
        // game that is on its first launch again.
        stopGame();
        startGame(false, 1);
        ASSERT_TRUE(root()->profile->firstLaunch);
        int stage1 = 0, stage2 = 0;
        // The waits are counted in frames, not seconds: both frame times must reach the stages
        // near frames 100 and 620, though 100 frames last 1.7 seconds at 1/60 and 50 seconds at
        // 0.5. A stage that is not reached within 700 frames stays 0 and fails the checks below.
        for (int frame = 1; frame <= 700 && !stage2; ++frame) {
            frames(1, dt);
            if (!stage1 && root()->startupStage == 1) stage1 = frame;
            if (root()->startupStage == 2) stage2 = frame;
        }
        EXPECT_NEAR(stage1, 100, 3) << "dt " << dt;
        EXPECT_NEAR(stage2, 620, 4) << "dt " << dt;
        EXPECT_TRUE(root()->profile->statisticEnabled);
        std::vector<std::string> seen = events();
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.front(), "qelAppRun|0") << "nothing before the start-up sequence";
    }
}

TEST_F(GameRoot, ObjectIdsAreUniqueAndCountFromTheRoot) {
    std::vector<int> ids;
    for (cIdol* idol : board()->m_live) ids.push_back(idol->m_uniqueId);
    // The counter holds the last id given out, so the next two calls return one and two more than
    // it.
    int before = root()->objectIdCounter;
    EXPECT_EQ(root()->createUniqIdObject(), before + 1);
    EXPECT_EQ(root()->createUniqIdObject(), before + 2);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    EXPECT_TRUE(std::all_of(ids.begin(), ids.end(), [](int id) { return id > 0; }));
}

TEST_F(GameRoot, GamesPlayedSendTheirSizeEventAndTheSixthOpensTheRatePromptOnce) {
    struct Case {
        // The start itself adds one before the size is judged: 10 becomes 11 and sends the small
        // size, while 9 becomes 10 and sends none.
        int playedBefore;
        const char* sizeEvent;  // none: ""
    } cases[] = {{9, ""}, {10, "qelSmallFish|11"}, {49, "qelMiddleFish|50"}, {999, "qelVeryBigFish|1000"}};
    root()->profile->statisticEnabled = true;
    for (const Case& c : cases) {
        root()->profile->countPlay = c.playedBefore;
        // events() keeps growing over the whole game, so only what lies past the old length
        // belongs to this start.
        size_t seenBefore = events().size();
        press(cGameRoot::clickStartGame);
        std::vector<std::string> now = events();
        std::vector<std::string> sent(now.begin() + long(seenBefore), now.end());
        EXPECT_EQ(count(sent, "qelStart|0"), 1);
        bool hasSize = std::any_of(sent.begin(), sent.end(),
                                   [](const std::string& e) { return e.find("Fish|") != std::string::npos; });
        EXPECT_EQ(hasSize, *c.sizeEvent != 0) << c.playedBefore;
        if (*c.sizeEvent) {
            EXPECT_EQ(count(sent, c.sizeEvent), 1);
        }
        board()->setLevelStatus(bsMenuDemo);
    }

    // The two restarts bring the count from 4 to 6 without a prompt. The two starts after them
    // make it 7 and 8, and only one of the two may ask: showRate, 0 until then, ends as 1.
    root()->profile->countPlay = 4;
    root()->profile->showRate = 0;
    int prompts = hostCalls(hostLogPath, "RateIt");
    press(cGameRoot::clickRestartGame);
    press(cGameRoot::clickRestartGame);
    EXPECT_EQ(hostCalls(hostLogPath, "RateIt"), prompts) << "restarts count as games but never prompt";
    board()->setLevelStatus(bsMenuDemo);
    press(cGameRoot::clickStartGame);
    board()->setLevelStatus(bsMenuDemo);
    press(cGameRoot::clickStartGame);
    EXPECT_EQ(hostCalls(hostLogPath, "RateIt"), prompts + 1);
    EXPECT_EQ(root()->profile->showRate, 1);
}

TEST_F(GameRoot, ShareSendsTheBestScoreText) {
    std::string shared;
    // Sharing hands its text to the host's clipboard function, so replacing that function captures
    // it. The space at the end is part of the text.
    host->setClipboard = [&](const std::string& text) {
        shared = text;
        return true;
    };
    root()->profile->bestScore = 250;
    press(cGameRoot::clickToShareWin);
    EXPECT_EQ(shared, "I scored 250 try to catch up with me. ");
}

TEST_F(GameRoot, OneVideoGrantsOneContinueAndOnlyWhileItIsOffered) {
    press(cGameRoot::clickStartGame);
    ASSERT_EQ(board()->getLevelStatus(), bsPlay);
    int lives = board()->m_lives;
    // Sets the callback by hand and pays out with no video shown, as if a reward arrived in the
    // middle of play.
    root()->adsControl->rewardCallback = cGameRoot::AdRewardsVideo;
    cAdsControl::giveRewards();
    EXPECT_EQ(board()->getLevelStatus(), bsPlay) << "a reward outside the offer grants nothing";
    EXPECT_EQ(board()->m_lives, lives);

    board()->setLevelStatus(bsContinueOffer);
    // The video has to be loaded first; until then the button has nothing to show. The giveRewards
    // call further down then stands for the end of the video.
    ASSERT_TRUE(framesUntil([&] { return root()->adsControl->isVideoAdsReady() == 1; }, 60 * 15));
    press(cGameRoot::clickToViewVideoAndContinue);
    EXPECT_EQ(board()->getLevelStatus(), bsContinueOffer) << "the offer stays until the reward";
    cAdsControl::giveRewards();
    // The reward leads into a pause and not straight into play. pausedBoardStatus holds what the
    // board goes back to when the player resumes.
    EXPECT_EQ(board()->getLevelStatus(), bsPause);
    EXPECT_EQ(root()->pausedBoardStatus, bsPlay);
    EXPECT_EQ(board()->m_lives, lives + 1);
    cAdsControl::giveRewards();
    EXPECT_EQ(board()->m_lives, lives + 1) << "a second reward for the same video grants nothing";
}

// A run started at a later stage brings what a run arriving there has: the swords in the air
// the bonus skiffs give and the superweapon ready, shown on the HUD; the first stage starts bare.
TEST_F(GameRoot, ALateStartBringsWhatAnArrivingRunHas) {
    struct Case {
        int stage, swordsInTheAir;
        // The stage is an index from 0. The four runs start one after another in the same game, so
        // index 4 must give one sword in the air whatever the run before it had.
        bool superweaponReady;
    } cases[] = {{0, 1, false}, {4, 1, true}, {20, 5, true}, {29, 6, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("stage index " + std::to_string(c.stage));
        root()->startAtStage(c.stage);
        ASSERT_TRUE(framesUntil([&] { return board()->getLevelStatus() == bsPlay; }, 60 * 10));
        EXPECT_EQ(board()->m_stage, c.stage);
        EXPECT_EQ(board()->m_flightLimit, c.swordsInTheAir);
        EXPECT_EQ(hud()->swordTotal, c.swordsInTheAir);
        EXPECT_EQ(board()->m_superCharge >= board()->m_superCost, c.superweaponReady);
        EXPECT_EQ(board()->m_lives, 3);
    }
}

TEST_F(GameRoot, DailyBonusComesOncePerDayAndNotFromAClockSetBack) {
    int now = int(std::time(nullptr));
    struct Case {
        int stampOffset;
        bool bonus;
    } cases[] = {{-100, false}, {-25 * 3600, true}, {+5000, false}};
    for (const Case& c : cases) {
        cProfile* p = root()->profile;
        p->dailyBonusTime = now + c.stampOffset;
        int days = p->rewardsDay;
        root()->chkDailyBonus();
        EXPECT_EQ(root()->streakMenu->waiting(), c.bonus) << c.stampOffset;
        if (c.stampOffset > 0) {
            EXPECT_LE(p->dailyBonusTime, int(std::time(nullptr))) << "the stamp moves to now";
        }
        // collectStreak has to succeed when nothing is waiting too, as in the first and third
        // cases.
        ASSERT_TRUE(collectStreak());
        // The reward day runs from 1 to 7 and wraps: 3 becomes 4, and 7 becomes 7 % 7 + 1 = 1.
        EXPECT_EQ(p->rewardsDay, c.bonus ? days % 7 + 1 : days);
    }
}

// Each boss gives the sword its record names; one owned already, or a boss that names none,
// pays diamonds instead.
TEST_F(GameRoot, SwordGiftEquipsTheBossOwnLookOrPaysDiamonds) {
    press(cGameRoot::clickStartGame);
    cProfile* p = root()->profile;
    // The boss name must be in place before showGiftMenu, which picks the gift from it.
    board()->m_bossName = "boss_9";
    board()->setLevelStatus(bsGiveSword);
    root()->showGiftMenu();
    EXPECT_EQ(root()->giftMenu->giftName, "ruby") << "not the first locked look of the library";
    press(cGameRoot::clickGiftEquip);
    EXPECT_EQ(p->selectSword, "ruby");
    EXPECT_EQ(count(p->swords, "ruby"), 1);
    EXPECT_EQ(board()->getLevelStatus(), bsNextStage);

    board()->m_bossName = "boss_4";
    board()->setLevelStatus(bsGiveSword);
    root()->showGiftMenu();
    press(cGameRoot::clickGiftLater);
    EXPECT_EQ(count(p->swords, "cutlass"), 1) << "later still unlocks it";
    EXPECT_EQ(p->selectSword, "ruby");

    // This relies on the steps above: boss_4 pays diamonds only because its cutlass was unlocked a
    // moment ago. boss_99 has no sword to give at all.
    for (const char* boss : {"boss_4", "boss_99"}) {
        SCOPED_TRACE(boss);
        board()->m_bossName = boss;
        int diamonds = p->diamonds;
        board()->setLevelStatus(bsGiveSword);
        root()->showGiftMenu();
        EXPECT_EQ(root()->giftMenu->giftName, "");
        press(cGameRoot::clickGiftEquip);
        EXPECT_EQ(p->diamonds, diamonds + 50);
    }
}

TEST_F(GameRoot, EscPausesAndResumesPlayAndFocusLossNeverResumesByItself) {
    press(cGameRoot::clickStartGame);
    app->applicationBackPressed();
    EXPECT_EQ(board()->getLevelStatus(), bsPause);
    frames(1);
    app->applicationBackPressed();
    EXPECT_EQ(board()->getLevelStatus(), bsPlay);

    // Going to the background pauses the game, and coming back must leave it paused. The five
    // frames would show a resume that comes late.
    app->applicationDidEnterBackground();
    app->applicationWillEnterForeground();
    frames(5);
    EXPECT_EQ(board()->getLevelStatus(), bsPause);

    // This press ends the pause, so that the settings are then opened from the title and not over
    // a paused stage.
    app->applicationBackPressed();
    board()->setLevelStatus(bsMenuDemo);
    press(cGameRoot::clickToSettingMenu);
    ASSERT_TRUE(root()->settingMenu->isVisible());
    app->applicationBackPressed();
    EXPECT_FALSE(root()->settingMenu->isVisible());
    EXPECT_TRUE(root()->mainMenu->isVisible());
}

}  // namespace

namespace {

// Without consent, or with no video ever loading, the continue offer shows its waiting mark and
// its button does nothing; the player can still decline.
struct NoVideo {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // and underscores only.
    const char* what;
    DesktopHostSettings host;
};

class ContinueWithoutVideo : public GameFixture, public ::testing::WithParamInterface<NoVideo> {
protected:
    // The host settings must be handed over at the start, so this fixture replaces the plain start
    // with one that takes them from the parameter.
    void SetUp() override { startGame(false, 1, GetParam().host); }
};

TEST_P(ContinueWithoutVideo, WaitingMarkAndAnInertButton) {
    ASSERT_TRUE(collectStreak());
    press(cGameRoot::clickStartGame);
    board()->setLevelStatus(bsContinueOffer);
    // The 720 frames give a video time to load if one could, so the disabled button is a lasting
    // state and not just the first moment of the offer.
    frames(60 * 12);
    cButton* button = root()->continueMenu->continueButton;
    EXPECT_EQ(button->getStatus(), butDisabled);
    // Calling front() on an empty list is undefined, so the test stops here if the button has no
    // pictures.
    ASSERT_FALSE(button->pictures.empty());
    EXPECT_TRUE(button->pictures.front()->isVisible()) << "the waiting mark";
    tapOn(button);
    EXPECT_EQ(board()->getLevelStatus(), bsContinueOffer);
    EXPECT_EQ(hostCalls(hostLogPath, "showRewardedAd"), 0);
    tapOn(root()->continueMenu->nothanks);
    EXPECT_NE(board()->getLevelStatus(), bsContinueOffer) << "declining still works";
}

INSTANTIATE_TEST_SUITE_P(Hosts, ContinueWithoutVideo,
                         ::testing::Values(NoVideo{"ConsentRefused", {false, true, false}},
                                           NoVideo{"NoVideoEverLoads", {true, false, false}}),
                         [](const ::testing::TestParamInfo<NoVideo>& info) { return std::string(info.param.what); });

}  // namespace
