#pragma once
// The one object that owns the running game: profile, localisation, audio controllers, ads
// controller, every menu and the board. Built once by the preload screen, it wires the menus'
// buttons to its click handlers (game_root_actions.cpp), keeps the screen-flow status and runs the
// start-up sequence that switches on usage events and ads.
#include "engine/input.h"
#include "engine/layer.h"
#include "game/base/singleton.h"
#include "game/board/board_events.h"
#include "game/entities/play_field.h"
#include "game/xml/xml.h"

class cAdsControl;
class cAdsMenu;
class cBoard;
class cContinueMenu;
class cGameMenu;
class cGiftMenu;
class cGuide;
class cLocalize;
class cMainMenu;
class cMusicControl;
class cProfile;
class cRestartMenu;
class cSettingMenu;
class cShopMenu;
class cStreakMenu;

// Screen flow: 0 home (or a game started from it), 2 a game was lost and the restart menu shown.
enum eGameStatus {
    gsHome = 0,
    gsRestart = 2,
};

class cPreLoad;

class cGameRoot : public eng::Layer, public cBoardHost, public cObjectIds, public cSingleton<cGameRoot> {
public:
    cGameRoot();
    ~cGameRoot() override;

    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event) {}
    virtual void ondidAccelerate(const eng::Acceleration& acc, eng::Event* event);

    // Clear colour and the root's drawing order; called once right after construction.
    void FirstStart();
    void update(float dt) override;
    void showRestartMenu();
    int createUniqIdObject() override;
    // The sword gift of a first boss win (board status 5): the gift dialog comes up.
    void showGiftMenu();
    // What the board asks of the root (cBoardHost).
    void offerRestart(int stage, int score) override;
    void offerContinue(int stage, int score) override;
    void offerGift() override { showGiftMenu(); }
    // The daily streak's calendar when the title comes up and a day has passed since the last
    // collection (game_root_streak.cpp).
    void chkDailyBonus();
    // Whether the calendar comes up for a last collection at `stamp` (0: never) at `now`.
    static bool streakDue(int64_t stamp, int64_t now);
    // Pays the calendar's day `times` over (2 for a watched video), saves, opens the chest.
    void collectStreak(int times);
    // Starts a run at that stage (counting from 0) straight away, skipping the menus.
    void startAtStage(int stage);
    // Esc or the phone's Back key: pause or resume a stage in play, go home from a side menu.
    void onBackKey();
    // The window lost focus or was minimised: a stage in play opens its pause overlay.
    void onFocusLost();

    // Menu actions (game_root_actions.cpp), each with the picture click-callback signature.
    static void clickStartGame(int status, void* picture, eng::Touch* touch, eng::Event* event);
    static void clickRestartGame(int status, void* picture, eng::Touch* touch, eng::Event* event);
    static void clickToSettingMenu(int status, void* picture, eng::Touch* touch, eng::Event* event);
    static void clickToHomeSetting(int status, void* picture, eng::Touch* touch, eng::Event* event);
    static void clickToShopMenu(int status, void* picture, eng::Touch* touch, eng::Event* event);
    static void clickToHomeShop(int status, void* picture, eng::Touch* touch, eng::Event* event);
    static void clickAdsMenu(int status, void* picture, eng::Touch* touch, eng::Event* event);
    static void clickToHomeAdsMenu(int status, void* picture, eng::Touch* touch, eng::Event* event);
    static void clickAdsMenuInstall(int status, void* picture, eng::Touch* touch, eng::Event* event);
    static void clickToHomeMenu(int status, void* picture, eng::Touch* touch, eng::Event* event);
    static void clickToShareWin(int status, void* picture, eng::Touch* touch, eng::Event* event);
    static void clickToPause(int status, void* picture, eng::Touch* touch, eng::Event* event);
    static void clickToExitPause(int status, void* picture, eng::Touch* touch, eng::Event* event);
    static void clickPauseRestart(int status, void* picture, eng::Touch* touch, eng::Event* event);
    static void clickPauseHome(int status, void* picture, eng::Touch* touch, eng::Event* event);
    static void clickPauseMusic(int status, void* picture, eng::Touch* touch, eng::Event* event);
    static void clickPauseSound(int status, void* picture, eng::Touch* touch, eng::Event* event);
    static void clickToViewVideoAndContinue(int status, void* picture, eng::Touch* touch, eng::Event* event);
    static void clickToViewNoThanksContinue(int status, void* picture, eng::Touch* touch, eng::Event* event);
    static void clickGiftEquip(int status, void* picture, eng::Touch* touch, eng::Event* event);
    static void clickGiftLater(int status, void* picture, eng::Touch* touch, eng::Event* event);
    static void AdRewardsVideo();
    static void clickStreakCollect(int status, void* picture, eng::Touch* touch, eng::Event* event);
    static void clickStreakDouble(int status, void* picture, eng::Touch* touch, eng::Event* event);
    static void AdRewardsStreak();
    // The settings' "How to play": the guide is cleared and a new run starts with it.
    static void clickHowToPlay(int status, void* picture, eng::Touch* touch, eng::Event* event);

    int objectIdCounter = 0;
    double accelX = 0, accelY = 0, accelZ = 0;
    float startupTimer = 1.0f;
    int startupStage = 0;
    // The ads consent prompt has been asked for: on the title screen, after the tracking prompt.
    bool consentAsked = false;
    int gameStatus = gsHome;
    int pausedBoardStatus = 0;
    // One video, one continue: set when the player asks for the video, spent by its reward.
    bool continueRewardOpen = false;
    // The balances when the run began: the game-over screen shows what the run earned.
    int runStartGold = 0;
    int runStartDiamonds = 0;
    // The same for the streak's DOUBLE IT: a video asked for while the calendar waits.
    bool streakRewardOpen = false;
    // --stage: the run to start at hand-over (a stage index from 0); -1 shows the title screen.
    static inline int requestedStage = -1;
    eng::Layer* gameLayer = nullptr;
    eng::Layer* menuLayer = nullptr;
    cProfile* profile = nullptr;
    cXml xml;
    cBoard* board = nullptr;
    cMusicControl* musicControl2 = nullptr;
    cMainMenu* mainMenu = nullptr;
    cRestartMenu* restartMenu = nullptr;
    cGameMenu* gameMenu = nullptr;
    cContinueMenu* continueMenu = nullptr;
    cSettingMenu* settingMenu = nullptr;
    cShopMenu* shopMenu = nullptr;
    cAdsMenu* adsMenu = nullptr;
    cGiftMenu* giftMenu = nullptr;
    cStreakMenu* streakMenu = nullptr;
    cGuide* guide = nullptr;
    cMusicControl* musicControl1 = nullptr;
    cLocalize* localize = nullptr;
    cAdsControl* adsControl = nullptr;

    // The preload screen's hand-over: the root built under the screen, the title screen (or the
    // requested stage) brought up.
    static void handOver(cPreLoad* screen);

private:
    void runStartup(float dt);
    // The title screen is up with nothing over it: no stage, menu or dialog, no chest opening.
    bool onQuietTitle() const;
    eng::AccelerometerListener* m_accelListener = nullptr;
};
