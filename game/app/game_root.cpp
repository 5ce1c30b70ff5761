#include "game/app/game_root.h"

#include <algorithm>

#include "engine/director.h"
#include "game/app/guide.h"
#include "game/app/preload.h"
#include "game/base/safe_area.h"
#include "game/audio/music_control.h"
#include "game/board/board.h"
#include "game/menus/ads_menu.h"
#include "game/menus/continue_menu.h"
#include "game/menus/game_menu.h"
#include "game/menus/gift_menu.h"
#include "game/menus/main_menu.h"
#include "game/menus/menu_stage.h"
#include "game/menus/restart_menu.h"
#include "game/menus/setting_menu.h"
#include "game/menus/shop_menu.h"
#include "game/menus/streak_menu.h"
#include "game/platform/ads_control.h"
#include "game/platform/qel_vibrate.h"
#include "game/profile/localize.h"
#include "game/profile/profile.h"
#include "game/widgets/button.h"

namespace {

// The start-up sequence counts frames of at most this long, whatever the real frame time.
constexpr float kStartupFrameCap = 0.01f;
// On a first launch the tracking prompt and the start of events and ads wait this long.
constexpr float kTrackingWait = 5.2f;

// For helpers that can join the tree before any set-up; menus and the board are made by hand
// instead, because they load first.
template <class T>
T* owned(eng::Node* parent) {
    T* obj = eng::make<T>();
    parent->addChild(obj);
    return obj;
}

eng::Layer* placedLayer(cGameRoot* root, float y) {
    eng::Layer* layer = eng::Layer::create();
    layer->setGlobalZOrder(1.0f);
    layer->setPosition(0, y);
    root->addChild(layer, 1);
    return layer;
}

// The menus sit in the middle of a taller screen, moved only as far as keeps their band clear of
// what a tall phone's edges hide (when it fits there at all).
float menuLayerY(int extraHeight) {
    sSafeArea safe = safeArea();
    float middle = float(extraHeight / 2), lowest = safe.bottom, highest = float(extraHeight) - safe.top;
    return lowest <= highest ? std::clamp(middle, lowest, highest) : middle;
}

}  // namespace

cGameRoot::cGameRoot() {
    cSingleton<cGameRoot>::m_this = this;
    cObjectIds::source = this;
    menuStage().root = this;
    m_accelListener = new eng::AccelerometerListener();
    m_accelListener->onAcceleration = [this](const eng::Acceleration& a, eng::Event* e) { ondidAccelerate(a, e); };
    eng::EventDispatcher::instance().addListener(m_accelListener, this);

    profile = eng::make<cProfile>();
    profile->ChkVersion("xml/datag.xml");
    profile->fistrun();
    profile->SendStatistic("screenview", "cd=MainMenu");
    addChild(profile);

    adsControl = owned<cAdsControl>(this);
    localize = owned<cLocalize>(this);
    localize->loadXML();
    musicControl1 = owned<cMusicControl>(this);
    musicControl2 = owned<cMusicControl>(this);

    // Content laid out for 1334 units stays at the top of a taller screen (game) or its middle (menus).
    gameLayer = placedLayer(this, float(profile->extraHeight));
    menuLayer = placedLayer(this, menuLayerY(profile->extraHeight));
    menuStage().gameLayer = gameLayer;
    menuStage().menuLayer = menuLayer;

    mainMenu = eng::make<cMainMenu>();
    mainMenu->loadFromXML("xml/mainmenu.xml");
    if (mainMenu->start) mainMenu->start->setClickUpDownMoveCancell(clickStartGame, pcsUp);
    if (mainMenu->setting) mainMenu->setting->setClickUpDownMoveCancell(clickToSettingMenu, pcsUp);
    if (mainMenu->more) mainMenu->more->setClickUpDownMoveCancell(clickAdsMenu, pcsUp);
    mainMenu->shop->setClickUpDownMoveCancell(clickToShopMenu, pcsUp);
    mainMenu->swordPlate->setClickUpDownMoveCancell(clickToShopMenu, pcsUp);
    mainMenu->HideMenu();
    mainMenu->setVisible(false);
    menuLayer->addChild(mainMenu);

    settingMenu = eng::make<cSettingMenu>();
    settingMenu->loadFromXML("xml/settingmenu.xml");
    if (settingMenu->home) settingMenu->home->setClickUpDownMoveCancell(clickToHomeSetting, pcsUp);
    settingMenu->howToPlay->setClickUpDownMoveCancell(clickHowToPlay, pcsUp);
    menuLayer->addChild(settingMenu);

    restartMenu = eng::make<cRestartMenu>();
    restartMenu->loadFromXML("xml/restartmenu.xml");
    if (restartMenu->restart) restartMenu->restart->setClickUpDownMoveCancell(clickRestartGame, pcsUp);
    if (restartMenu->home) restartMenu->home->setClickUpDownMoveCancell(clickToHomeMenu, pcsUp);
    if (restartMenu->returnButton) restartMenu->returnButton->setClickUpDownMoveCancell(clickToHomeMenu, pcsUp);
    if (restartMenu->share) restartMenu->share->setClickUpDownMoveCancell(clickToShareWin, pcsUp);
    restartMenu->HideMenu();
    menuLayer->addChild(restartMenu);

    gameMenu = eng::make<cGameMenu>();
    menuStage().hud = gameMenu;
    gameMenu->loadFromXML("xml/gamemenu.xml");
    if (gameMenu->pauseButton) gameMenu->pauseButton->setClickUpDownMoveCancell(clickToPause, pcsDown);
    if (gameMenu->continueButton) gameMenu->continueButton->setClickUpDownMoveCancell(clickToExitPause, pcsDown);
    gameMenu->pauseRestart->setClickUpDownMoveCancell(clickPauseRestart, pcsUp);
    gameMenu->pauseHome->setClickUpDownMoveCancell(clickPauseHome, pcsUp);
    gameMenu->pauseMusic->setClickUpDownMoveCancell(clickPauseMusic, pcsDown);
    gameMenu->pauseSound->setClickUpDownMoveCancell(clickPauseSound, pcsDown);
    gameMenu->HideMenu();
    gameMenu->updateCoints(profile->gold);
    gameMenu->updateDiamond(profile->diamonds);
    gameLayer->addChild(gameMenu);

    adsMenu = eng::make<cAdsMenu>();
    adsMenu->loadFromXML("xml/adsmenu.xml");
    adsMenu->resizerect();
    adsMenu->HideMenu();
    if (adsMenu->home) adsMenu->home->setClickUpDownMoveCancell(clickToHomeAdsMenu, pcsUp);
    if (adsMenu->play) adsMenu->play->setClickUpDownMoveCancell(clickAdsMenuInstall, pcsUp);
    menuLayer->addChild(adsMenu);

    // The board takes its wave lines from the HUD, which therefore exists first.
    board = eng::make<cBoard>(gameMenu, this);
    board->initScene();
    board->loadXML();
    board->loadGameLibFromXML("levels/g_lib.xml");
    board->loadLevelsFromXML("levels/levels.xml");
    board->setLevelStatus(bsReset);
    gameLayer->addChild(board);

    // Its plates are the board's sword looks.
    shopMenu = eng::make<cShopMenu>();
    shopMenu->loadFromXML("xml/shopmenu.xml");
    shopMenu->home->setClickUpDownMoveCancell(clickToHomeShop, pcsUp);
    menuLayer->addChild(shopMenu);
    // Built after the board, so each frame it sees what the board's step has just done.
    guide = eng::make<cGuide>();
    guide->loadFromXML("xml/guide.xml");
    gameLayer->addChild(guide);

    continueMenu = eng::make<cContinueMenu>();
    menuStage().continueMenu = continueMenu;
    continueMenu->loadFromXML("xml/continuemenu.xml");
    if (continueMenu->continueButton)
        continueMenu->continueButton->setClickUpDownMoveCancell(clickToViewVideoAndContinue, pcsUp);
    if (continueMenu->nothanks) continueMenu->nothanks->setClickUpDownMoveCancell(clickToViewNoThanksContinue, pcsUp);
    menuLayer->addChild(continueMenu);

    giftMenu = eng::make<cGiftMenu>();
    giftMenu->loadFromXML("xml/giftmenu.xml");
    if (giftMenu->equip) giftMenu->equip->setClickUpDownMoveCancell(clickGiftEquip, pcsUp);
    if (giftMenu->later) giftMenu->later->setClickUpDownMoveCancell(clickGiftLater, pcsUp);
    giftMenu->HideMenu();
    menuLayer->addChild(giftMenu);

    streakMenu = eng::make<cStreakMenu>();
    streakMenu->loadFromXML("xml/streakmenu.xml");
    streakMenu->collect->setClickUpDownMoveCancell(clickStreakCollect, pcsUp);
    streakMenu->doubleIt->setClickUpDownMoveCancell(clickStreakDouble, pcsUp);
    menuLayer->addChild(streakMenu);

    scheduleUpdate();
}

// The node's own teardown removes (and deletes) the accelerometer listener and the board, which
// outlives this body and must not call on the menus or the root any more.
cGameRoot::~cGameRoot() {
    if (board) board->detachScreens();
    if (cObjectIds::source == this) cObjectIds::source = nullptr;
    menuStage() = {};
}

// Keeps just the latest reading; each new one overwrites the last.
void cGameRoot::ondidAccelerate(const eng::Acceleration& acc, eng::Event*) {
    accelX = acc.x;
    accelY = acc.y;
    accelZ = acc.z;
}

void cGameRoot::FirstStart() {
    // The colour is about 4, 28, 34 in 0-255 terms, a very dark blue-green.
    eng::Director::instance().setClearColor(eng::Color4F(0.015686275f, 0.10980392f, 0.13333334f, 1.0f));
    setGlobalZOrder(-1000);
    setLocalZOrder(-1000);
}

void cGameRoot::update(float dt) {
    if (startupStage < 2) runStartup(dt);
    // The consent prompt follows the tracking one, and waits for the title screen at rest, so it
    // never comes up over a stage or a dialog. The streak calendar waiting for its tap counts as
    // rest: it is no stage, and its DOUBLE IT needs the video that only a consent can load.
    if (startupStage >= 1 && !consentAsked && onQuietTitle()) {
        consentAsked = true;
        adsControl->runAdsControl();
    }
}

bool cGameRoot::onQuietTitle() const {
    bool atRest = !mainMenu->bonus || streakMenu->waiting();
    return gameStatus == gsHome && mainMenu->isVisible() && atRest && board->getLevelStatus() == bsMenuDemo;
}

void cGameRoot::runStartup(float dt) {
    float t = std::min(dt, kStartupFrameCap);
    bool runStart = !profile->firstLaunch;
    if (profile->firstLaunch) {
        startupTimer -= t;
        if (startupTimer < 0 && startupStage == 0) {
            startupTimer = kTrackingWait;
            startupStage = 1;
            cQelVibrate::ask_tracking();
        } else if (startupTimer < 0 && startupStage == 1) {
            runStart = true;
        }
    }
    if (!runStart) return;
    cQelVibrate::initFireBase();
    profile->statisticEnabled = true;
    startupStage = 2;
    profile->SendStatistic("qelAppRun", "0");
}

void cGameRoot::showRestartMenu() {
    gameStatus = gsRestart;
    restartMenu->setRunFigures(profile->bestStage, profile->bestScore, std::max(0, profile->gold - runStartGold),
                               std::max(0, profile->diamonds - runStartDiamonds));
    restartMenu->ShowMenu(board->m_gameType);
}

void cGameRoot::offerRestart(int stage, int score) {
    if (restartMenu) restartMenu->setStageScore(stage, score);
    showRestartMenu();
}

void cGameRoot::offerContinue(int stage, int score) {
    if (!continueMenu) return;
    continueMenu->setStageScore(stage, score);
    continueMenu->ShowMenu();
}

// Increments before returning, so the first id is 1.
int cGameRoot::createUniqIdObject() { return ++objectIdCounter; }

void cGameRoot::handOver(cPreLoad* screen) {
    cGameRoot* root = eng::make<cGameRoot>();
    screen->addChild(root);
    root->FirstStart();
    // Shown even when a stage was requested: startAtStage hides it again, and if the run cannot
    // start it goes back to the title screen and checks the daily bonus there.
    root->mainMenu->ShowMenu();
    root->gameMenu->showStats();
    if (requestedStage >= 0)
        root->startAtStage(requestedStage);
    else
        root->chkDailyBonus();
}
