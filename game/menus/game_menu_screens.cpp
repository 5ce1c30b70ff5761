// Which HUD pieces come and go together: the whole HUD, the battle layout, the info panel around
// stage changes, the pause overlay and the tap-to-start hint.
#include "game/menus/menu_stage.h"
#include "game/board/board.h"
#include "game/menus/continue_menu.h"
#include "game/menus/game_menu.h"
#include "game/profile/profile.h"
#include "game/widgets/button.h"
#include "game/widgets/hold.h"
#include "game/widgets/picture.h"
#include "game/widgets/progress_bar.h"

namespace {

void showAll(const std::vector<cPicture*>& list) {
    for (cPicture* p : list) p->showPicture();
}

void hideAll(const std::vector<cPicture*>& list) {
    for (cPicture* p : list) p->hidePicture();
}

// The continue menu's shade doubles as the pause shade; a HUD without a root has none.
cPicture* pauseShade() {
    cContinueMenu* menu = menuStage().continueMenu;
    return menu ? menu->shadow : nullptr;
}

bool onBossStage() {
    cBoard* board = cSingleton<cBoard>::m_this;
    return board && board->m_boss;
}

}  // namespace

void cGameMenu::showPowers(bool on) {
    for (cPicture* p : {superweapon, superweaponSlow}) {
        if (on)
            p->showPicture();
        else
            p->hidePicture();
    }
}

void cGameMenu::showCounters(bool on) {
    for (cPicture* p : {swordCount, coinsText, diamondsText}) {
        if (!p) continue;
        if (on)
            p->showPicture();
        else
            p->hidePicture();
    }
}

void cGameMenu::ShowMenu() {
    pendingCoins = pendingDiamonds = 0;
    setVisible(true);
    stage->showPicture();
    score->showPicture();
    showAll(waterRows);
    skull->showPicture();
    background->showPicture();
    showAll(lives);
    progress->showPicture();
    showCounters(true);
}

void cGameMenu::HideMenu() {
    stage->hidePicture();
    background->hidePicture();
    showPowers(false);
    hideAll(waterRows);
    skull->hidePicture();
    pauseButton->hidePicture();
    showCounters(false);
    boss->setVisible(false);
    hideTorpedos();
    pauseButton->activate_action(false);
}

void cGameMenu::ShowByGameType(int type) {
    if (type != 0) return;
    cGameMenu* hud = menuStage().hud ? menuStage().hud : this;
    hud->showBattle();
}

void cGameMenu::showBattle() {
    pendingCoins = pendingDiamonds = 0;
    showAll(waterRows);
    showTorpedos();
    music.Play();
    setVisible(true);
    score->showPicture();
    skull->showPicture();
    pauseButton->showPicture();
    pauseButton->activate_action(true);
    if (onBossStage())
        boss->showPicture();
    else
        stage->showPicture();
    background->showPicture();
    showAll(lives);
    progress->showPicture();
    showPowers(true);
    showCounters(true);
}

void cGameMenu::HideInfoMenu() {
    stage->hidePicture();
    progress->hidePicture();
    skull->hidePicture();
    score->hidePicture();
    showPowers(false);
    pauseButton->hidePicture();
    hideAll(lives);
    showCounters(false);
    tapToStart->hideNowPicture();
    boss->setVisible(false);
}

void cGameMenu::ShowInfoMenu() {
    stage->showPicture();
    skull->showPicture();
    progress->showPicture();
    score->showPicture();
    music.Play();
    showAll(lives);
    // The info panel took the pause button away with it; play without a way to pause is a trap.
    pauseButton->showPicture();
    pauseButton->activate_action(true);
    showPowers(true);
    showCounters(true);
}

void cGameMenu::showStats() {
    background->showPicture();
    showAll(waterRows);
}

void cGameMenu::showWaves(bool on) {
    if (on)
        showAll(waterRows);
    else
        hideAll(waterRows);
}

void cGameMenu::showTapToStart() { tapToStart->showPicture(); }

void cGameMenu::hideTapToStart() {
    if (tapToStart->isVisible()) tapToStart->hideNowPicture();
}

// What the pause panel covers stands still under it, clips and floating texts among them: the HUD,
// the board with its ships and texts, and the bomb's banner and ring in the menu layer.
void cGameMenu::holdPlay(bool held) {
    eng::Node* parts[] = {this, superweapon, superweaponSlow, bombRing, cSingleton<cBoard>::m_this};
    for (eng::Node* part : parts) hold::set(part, held);
}

// The pause menu is the only panel on screen: the tap hint, which would show through the shade,
// waits for the resume.
void cGameMenu::ShowPause() {
    holdPlay(true);
    pauseButton->activate_action(false);
    tapHintPaused = tapHintPaused || tapToStart->isVisible();
    tapToStart->hideNowPicture();
    if (cPicture* shade = pauseShade()) shade->showPicture();
    for (cPicture* p : pausePictures()) p->showPicture();
    updatePauseSwitches();
}

void cGameMenu::HidePause() {
    holdPlay(false);
    pauseButton->activate_action(true);
    if (cPicture* shade = pauseShade()) shade->hidePicture();
    for (cPicture* p : pausePictures()) p->hidePicture();
}

void cGameMenu::resumeTapHint() {
    if (tapHintPaused) tapToStart->showPicture();
    tapHintPaused = false;
}

void cGameMenu::updatePauseSwitches() {
    cProfile* profile = cSingleton<cProfile>::m_this;
    pauseMusic->setPictureFrame(profile && profile->isMusicPlayEnable() ? 1 : 0);
    pauseSound->setPictureFrame(profile && profile->isSoundPlayEnable() ? 1 : 0);
}

std::vector<cPicture*> cGameMenu::pausePictures() const {
    return {pausePanel, continueButton, txtPause, pauseRestart, pauseHome, pauseMusic, pauseSound};
}

void cGameMenu::pauseMainMenu(bool) {}
