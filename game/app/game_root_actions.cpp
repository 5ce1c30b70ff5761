// What the menu buttons do: start and restart a run, move between the title screen and the side
// menus (the shop among them), pause and resume, the continue by rewarded video, the sword gift and the daily streak.
#include "game/app/game_root.h"

#include <algorithm>

#include "engine/clock.h"
#include "game/app/guide.h"
#include "game/audio/music_control.h"
#include "game/board/board.h"
#include "game/menus/ads_menu.h"
#include "game/menus/continue_menu.h"
#include "game/menus/game_menu.h"
#include "game/menus/gift_menu.h"
#include "game/menus/main_menu.h"
#include "game/menus/restart_menu.h"
#include "game/menus/setting_menu.h"
#include "game/menus/shop_menu.h"
#include "game/menus/sword_shop.h"
#include "game/net/qel_convert.h"
#include "game/platform/ads_control.h"
#include "game/platform/qel_vibrate.h"
#include "game/profile/profile.h"
#include "game/widgets/button.h"
#include "game/widgets/picture.h"

namespace {

constexpr int kDiamondGift = 50;
constexpr int kRatePromptAfterGames = 6;
// A run that reaches the later stages has won about one more sword in the air from the bonus
// skiffs every five stages, and those stages are paced for it.
constexpr int kStagesPerWonSword = 5;

// A run started past the first stage gets what one arriving there brings, or the later stages,
// paced for it, would be out of reach: the swords in the air the bonus skiffs give, and the
// superweapon ready (an arriving run has nearly always fired it by then, and it stays on until a
// stage is lost). A tap on it is still the player's, so a late start stays a little harder.
void equipLateStart(cBoard* board, int stage) {
    board->m_flightLimit = 1 + stage / kStagesPerWonSword;
    board->updatesuperweapon(1, board->m_superCost, false);
}

std::string decimal(int n) { return cQelConvert::convert_int_to_txt_string(n); }

// The click handlers are static and get no object, so they come here; the root must exist before
// one of them runs.
cGameRoot& root() { return *cGameRoot::m_this; }

// The start values of every run the menus start.
void applyStartValues(cBoard* board) {
    board->m_superCost = 50;
    board->m_slowCost = 30;
    board->m_lives = 3;
    board->m_gameType = 0;
    // Stages count from 0, so -1 is the place before the first one. startAtStage uses the same
    // form when it sets stage - 1 and then calls NextLevel.
    board->m_stage = -1;
    board->setLevelStatus(bsPlay);
}

// A run from the title screen or the restart menu; false when the level list cannot start one.
bool startRun() {
    cGameRoot& r = root();
    applyStartValues(r.board);
    if (!r.board->StartGame()) {
        r.board->setLevelStatus(bsMenuDemo);
        return false;
    }
    r.gameMenu->showBattle();
    ++r.profile->countPlay;
    r.runStartGold = r.profile->gold;
    r.runStartDiamonds = r.profile->diamonds;
    return true;
}

// Players by how many games they have played: (up to, event).
struct sPlayerSize {
    int upTo;
    const char* event;
};
const sPlayerSize kPlayerSizes[] = {
    {49, "qelSmallFish"},     {99, "qelMiddleFish"},         {999, "qelBigFish"},
    {9999, "qelVeryBigFish"}, {2147483647, "qelGygantFish"},
};

// The count already includes the run just started. Up to 10 games no size event is sent. From the
// sixth game on, the rating prompt comes up if showRate is still 0; the mark is set and saved
// before the prompt, so the next start does not ask again.
void sendStartEvents(int games, eng::Event* event) {
    cProfile* p = root().profile;
    p->SendStatistic("qelStart", "0");
    if (games >= 11)
        for (const sPlayerSize& s : kPlayerSizes)
            if (games <= s.upTo) {
                p->SendStatistic(s.event, decimal(games));
                break;
            }
    p->SendStatistic("qelSTAGE_" + decimal(p->bestStage), decimal(games));
    if (games >= kRatePromptAfterGames && p->showRate == 0) {
        p->showRate = 1;
        p->saveProgress();
        cQelVibrate::qel_rate_it();
        if (event) event->stopPropagation();
    }
}

// Clears gsRestart, then shows the menu before the bonus check, because a bonus that is due starts
// on that menu.
void showHome() {
    cGameRoot& r = root();
    r.gameStatus = gsHome;
    r.mainMenu->ShowMenu();
    r.chkDailyBonus();
}

// The sword of the boss just beaten; empty (the gift becomes diamonds) when the boss gives none
// or the player owns it already, bought before the boss was beaten.
std::string bossGift() {
    const cGameRoot& r = root();
    std::string sword = r.profile->GetBossSword(r.board->m_bossName);
    const std::vector<std::string>& owned = r.profile->swords;
    return std::find(owned.begin(), owned.end(), sword) == owned.end() ? sword : "";
}

void offerPause(bool on) {
    cButton* pause = root().gameMenu->pauseButton;
    if (on)
        pause->showPicture();
    else
        pause->hidePicture();
    pause->activate_action(on);
}

// Both answers of the gift dialog: the look joins the unlocked list (or the diamonds are paid),
// the dialog goes and the run moves on to its next stage.
void closeGift(bool equip) {
    cGameRoot& r = root();
    if (r.board->getLevelStatus() != bsGiveSword) return;
    const std::string name = r.giftMenu->giftName;
    if (name.empty()) {
        r.profile->plusDiamond(kDiamondGift);
        r.gameMenu->PlusDiamond(kDiamondGift);
    } else {
        r.profile->swords.push_back(name);
        if (equip) {
            r.profile->selectSword = name;
            r.board->SetSword(name);
            r.board->ClearNewSworld();
            r.board->addNewSworld();
        }
    }
    r.profile->saveProgress();
    r.giftMenu->HideMenu();
    offerPause(true);
    r.board->setLevelStatus(bsNextStage);
}

bool isPaused() { return root().board->getLevelStatus() == bsPause; }

// Leaving a paused run for a new one or the title screen: it ends as a loss, its stage and score
// kept as a game over keeps them, and nothing of it stays in play.
void endPausedRun() {
    cGameRoot& r = root();
    cBoard* b = r.board;
    r.profile->UpdateStageScore(b->m_stage, b->m_score);
    if (b->m_boss) r.profile->BossBattle(b->m_bossName, false);
    r.profile->saveProgress();
    r.gameMenu->HidePause();
    r.gameMenu->tapHintPaused = false;
    // A bonus clip's mark goes with the run it was won in.
    r.gameMenu->slow->hideNowPicture();
    b->setLevelStatus(bsReset);
    b->destroyAllLive();
    b->ClearNewSworld();
}

void redrawSwitches() {
    root().gameMenu->updatePauseSwitches();
    root().settingMenu->updateswitchs();
}

}  // namespace

void cGameRoot::clickStartGame(int, void*, eng::Touch*, eng::Event* event) {
    cGameRoot& r = root();
    // While the daily bonus is on the title screen, its start, settings and ads buttons do
    // nothing.
    if (r.mainMenu->bonus) return;
    r.mainMenu->HideMenu();
    if (!startRun()) {
        r.mainMenu->ShowMenu();
        return;
    }
    r.gameMenu->showTapToStart();
    sendStartEvents(r.profile->countPlay, event);
}

void cGameRoot::clickRestartGame(int, void*, eng::Touch*, eng::Event*) {
    cGameRoot& r = root();
    r.restartMenu->HideMenu();
    if (!startRun()) return;
    r.profile->SendStatistic("qelRestart", "0");
}

void cGameRoot::clickToSettingMenu(int, void*, eng::Touch*, eng::Event*) {
    cGameRoot& r = root();
    if (r.mainMenu->bonus) return;
    if (r.gameStatus == gsHome) r.mainMenu->HideMenu();
    r.settingMenu->ShowMenu();
}

void cGameRoot::clickHowToPlay(int, void*, eng::Touch*, eng::Event* event) {
    cGameRoot& r = root();
    r.settingMenu->HideMenu();
    if (r.gameStatus == gsRestart) r.restartMenu->HideMenu();
    r.gameStatus = gsHome;
    r.guide->replay();
    r.board->setLevelStatus(bsMenuDemo);
    clickStartGame(pcsUp, nullptr, nullptr, event);
}

void cGameRoot::clickToHomeSetting(int, void*, eng::Touch*, eng::Event*) {
    root().settingMenu->HideMenu();
    showHome();
}

void cGameRoot::clickToShopMenu(int, void*, eng::Touch*, eng::Event*) {
    cGameRoot& r = root();
    if (r.mainMenu->bonus || !r.mainMenu->isVisible()) return;
    r.mainMenu->HideMenu();
    r.shopMenu->ShowMenu();
}

void cGameRoot::clickToHomeShop(int, void*, eng::Touch*, eng::Event*) {
    root().shopMenu->HideMenu();
    showHome();
}

void cGameRoot::clickAdsMenu(int, void*, eng::Touch*, eng::Event*) {
    cGameRoot& r = root();
    if (r.mainMenu->bonus) return;
    r.mainMenu->HideMenu();
    r.adsMenu->ShowMenu();
}

void cGameRoot::clickToHomeAdsMenu(int, void*, eng::Touch*, eng::Event*) {
    root().adsMenu->HideMenu();
    showHome();
}

void cGameRoot::clickAdsMenuInstall(int, void*, eng::Touch*, eng::Event*) {
    cGameRoot& r = root();
    int page = r.adsMenu->currentPage;
    // With no pages loaded, or a page out of range, nothing is opened and no event is sent.
    if (page < 0 || page >= int(r.adsMenu->pages.size())) return;
    cQelVibrate::qel_open_url(r.adsMenu->pages[page].url_android);
    r.profile->SendStatistic("qelAds_game_", decimal(page));
}

void cGameRoot::clickToHomeMenu(int, void*, eng::Touch*, eng::Event*) {
    cGameRoot& r = root();
    // Two buttons lead here. The first press ends in showHome, which sets gsHome, so a second
    // press is ignored.
    if (r.gameStatus != gsRestart) return;
    r.restartMenu->HideMenu();
    r.board->setLevelStatus(bsMenuDemo);
    showHome();
}

void cGameRoot::clickToShareWin(int, void*, eng::Touch*, eng::Event*) {
    cProfile* p = root().profile;
    std::string text = "I scored " + decimal(p->bestScore) + " try to catch up with me. ";
    p->SendStatistic("qelShareGame", decimal(p->bestStage));
    cQelVibrate::qel_share_it(text);
}

// Only a status that goes on by itself may be paused: a dialog that waits for the player (the
// sword gift, the continue offer) would be answered under the pause and leave nothing to resume.
void cGameRoot::clickToPause(int, void*, eng::Touch*, eng::Event*) {
    cGameRoot& r = root();
    if (!statusIs(r.board->getLevelStatus(), stMayPause)) return;
    r.gameMenu->ShowPause();
    r.pausedBoardStatus = r.board->getLevelStatus();
    r.board->setLevelStatus(bsPause);
}

void cGameRoot::clickToExitPause(int, void*, eng::Touch*, eng::Event* event) {
    cGameRoot& r = root();
    if (event) event->stopPropagation();
    if (!isPaused()) return;
    r.gameMenu->HidePause();
    r.gameMenu->resumeTapHint();
    r.board->setLevelStatus(r.pausedBoardStatus);
}

void cGameRoot::clickPauseRestart(int, void*, eng::Touch*, eng::Event*) {
    cGameRoot& r = root();
    if (!isPaused()) return;
    endPausedRun();
    if (!startRun()) {
        r.board->setLevelStatus(bsMenuDemo);
        showHome();
        return;
    }
    r.profile->SendStatistic("qelRestart", "0");
}

void cGameRoot::clickPauseHome(int, void*, eng::Touch*, eng::Event*) {
    cGameRoot& r = root();
    if (!isPaused()) return;
    endPausedRun();
    r.gameMenu->HideInfoMenu();
    r.gameMenu->hideTorpedos();
    r.board->setLevelStatus(bsMenuDemo);
    showHome();
}

void cGameRoot::clickPauseMusic(int, void*, eng::Touch*, eng::Event*) {
    if (!isPaused()) return;
    if (cMusicControl* control = cSingleton<cMusicControl>::m_this) control->setMusicMute();
    redrawSwitches();
}

void cGameRoot::clickPauseSound(int, void*, eng::Touch*, eng::Event*) {
    if (!isPaused()) return;
    if (cMusicControl* control = cSingleton<cMusicControl>::m_this) control->setSoundMute();
    redrawSwitches();
}

void cGameRoot::clickToViewVideoAndContinue(int, void*, eng::Touch*, eng::Event*) {
    cGameRoot& r = root();
    // With no video ready the offer stays up unchanged, and the player can try again or decline.
    if (r.adsControl->isVideoAdsReady() != 1) return;
    r.continueMenu->music.Stop();
    // Opened before the video starts, so a reward reported straight away still counts. The menu
    // stays up until AdRewardsVideo hides it.
    r.continueRewardOpen = true;
    r.adsControl->rewardCallback = AdRewardsVideo;
    r.adsControl->showRewardsDontStop();
    r.profile->SendStatistic("qeladsClickContinue", "ok");
}

void cGameRoot::clickToViewNoThanksContinue(int, void*, eng::Touch*, eng::Event*) {
    cGameRoot& r = root();
    // Closes the offer, so a reward arriving after the refusal grants nothing.
    r.continueRewardOpen = false;
    r.continueMenu->music.Stop();
    r.continueMenu->HideMenu();
    r.board->setLevelStatus(bsDeclineContinue);
    r.profile->SendStatistic("qeladsClickThanksNo", "ok");
}

// One video, one continue: a reward that comes while no offer waits for it grants nothing.
void cGameRoot::AdRewardsVideo() {
    cGameRoot& r = root();
    if (!r.continueRewardOpen || r.board->getLevelStatus() != bsContinueOffer) return;
    r.continueRewardOpen = false;
    r.continueMenu->HideMenuNow();
    r.board->setLevelStatus(bsContinue);
    r.gameMenu->ShowPause();
    r.pausedBoardStatus = r.board->getLevelStatus();
    r.board->setLevelStatus(bsPause);
}

void cGameRoot::clickGiftEquip(int, void*, eng::Touch*, eng::Event*) { closeGift(true); }

void cGameRoot::clickGiftLater(int, void*, eng::Touch*, eng::Event*) { closeGift(false); }

// The dialog waits for an answer: no pause is offered until it has one.
void cGameRoot::showGiftMenu() {
    offerPause(false);
    giftMenu->ShowMenu(bossGift());
}

void cGameRoot::startAtStage(int stage) {
    mainMenu->HideMenu();
    if (!startRun()) {
        showHome();
        return;
    }
    // Beyond the last level a run would have wrapped: the stage is the level it would play.
    if (!board->m_levels.empty()) stage %= int(board->m_levels.size());
    if (stage > 0) {
        equipLateStart(board, stage);
        board->m_stage = stage - 1;
        board->NextLevel();
        gameMenu->showBattle();
    }
}

void cGameRoot::onBackKey() {
    int status = board->getLevelStatus();
    if (status == bsPause && gameMenu->continueButton && gameMenu->continueButton->isVisible())
        clickToExitPause(pcsDown, nullptr, nullptr, nullptr);
    else if (statusIs(status, stMayPause))
        clickToPause(pcsDown, nullptr, nullptr, nullptr);
    else if (settingMenu->isVisible())
        clickToHomeSetting(pcsUp, nullptr, nullptr, nullptr);
    else if (shopMenu->isVisible() && !shopMenu->answer(false))
        clickToHomeShop(pcsUp, nullptr, nullptr, nullptr);
    else if (adsMenu->isVisible())
        clickToHomeAdsMenu(pcsUp, nullptr, nullptr, nullptr);
}

void cGameRoot::onFocusLost() {
    if (statusIs(board->getLevelStatus(), stMayPause)) clickToPause(pcsDown, nullptr, nullptr, nullptr);
}
