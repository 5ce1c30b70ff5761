// The title screen and its daily-bonus presentation.
#include "game/menus/main_menu.h"

#include <algorithm>

#include "game/board/board.h"
#include "game/menus/menu_stage.h"
#include "game/menus/game_menu.h"
#include "game/menus/menu_widgets.h"
#include "game/profile/localize.h"
#include "game/profile/profile.h"
#include "game/widgets/animate_clip.h"
#include "game/widgets/button.h"
#include "game/widgets/picture.h"
#include "game/widgets/text.h"

namespace {

// Null while no HUD is registered with the menu stage, so callers test it before use.
cGameMenu* hud() { return menuStage().hud; }

}  // namespace

cMainMenu::cMainMenu() { setVisible(false); }

// The game name, coins and diamonds go to the root's game layer, not this one. Hiding this layer
// does not hide them, which is why HideMenu must hide them by name.
bool cMainMenu::loadFromXML(const std::string& path) {
    cMenuFile file(path);
    gameName = menuPlainButton(file, "GameName", rootGameLayer(this));
    gameName->hideNowPicture();
    start = menuButton(file, "Start", this);
    start->hideNowPicture();
    more = menuButton(file, "More", this);
    more->showPicture();
    bonusClip = cAnimateClip::create();
    bonusClip->loadFromXML("clips/bonus_menu.xml");
    addChild(bonusClip);
    score = menuPicture(file, "Score", this);
    score->hideNowPicture();
    setting = menuButton(file, "Setting", this);
    setting->hideNowPicture();
    shop = menuButton(file, "Shop", this);
    shop->hideNowPicture();
    coins = menuPicture(file, "Coins", rootGameLayer(this));
    coins->hideNowPicture();
    diamonds = menuPicture(file, "Diamonds", rootGameLayer(this));
    diamonds->hideNowPicture();
    swordPlate = menuPicture(file, "SwordPlate", this);
    swordPlate->hideNowPicture();
    // The equipped sword is the way into the shop too: its tap goes no further.
    swordPlate->stopTouchPropagation = true;
    sword = menuPicture(file, "Sword", this);
    sword->hideNowPicture();
    // The node is owned by a temporary that dies at the end of this statement, so it must be read
    // in full here.
    ready.loadFromXml(file.element("AnimReady").get());
    shadow = menuPicture(file, "Shadow", this);
    shadow->setVisible(false);
    // The frame update is what notices that the bonus clip has ended.
    scheduleUpdate();
    return file.main() != nullptr;
}

// Call it before startBonus or holdForStreak, not after: it activates Start again and would undo
// that part of their hold.
void cMainMenu::ShowMenu() {
    setVisible(true);
    more->showPicture();
    start->showPicture();
    setting->showPicture();
    shop->showPicture();
    gameName->showPicture();
    showScore();
    showWallet();
    if (cGameMenu* h = hud()) h->musicMain.Play();
    start->activate_action(true);
}

// Hiding the layer also stops update from finishing a bonus; the bonus flags stay set until the
// screen is visible again.
void cMainMenu::HideMenu() {
    setVisible(false);
    start->hidePicture();
    setting->hidePicture();
    shop->hidePicture();
    coins->hidePicture();
    diamonds->hidePicture();
    sword->hidePicture();
    swordPlate->hidePicture();
    gameName->hidePicture();
    score->hidePicture();
    more->hidePicture();
}

void cMainMenu::showScore() {
    score->showPicture();
    cProfile* profile = cSingleton<cProfile>::m_this;
    int best = profile ? profile->bestScore : 0;
    if (best <= 0) {
        setPictureText(score, "");
        // No score yet: an empty plate would only puzzle a new player.
        score->hideNowPicture();
        return;
    }
    setPictureText(score, localWord(wBest, "BEST") + ": ");
    if (score->text) score->text->setPlusText(best);
}

// Without a profile nothing changes. Without a board or a picture for the equipped sword, the
// tallies are still refreshed but the plate and sword stay as they were.
void cMainMenu::showWallet() {
    cProfile* profile = cSingleton<cProfile>::m_this;
    if (!profile) return;
    coins->showPicture();
    diamonds->showPicture();
    // A negative balance is drawn as 0.
    if (coins->text) coins->text->setText(std::max(0, profile->gold));
    if (diamonds->text) diamonds->text->setText(std::max(0, profile->diamonds));
    cBoard* board = cSingleton<cBoard>::m_this;
    sSwordsPicLib* look = board ? board->findSwordPic(profile->selectSword) : nullptr;
    if (!look || !look->m_picture) return;
    drawLike(sword, look->m_picture);
    swordPlate->showPicture();
    sword->showPicture();
}

// Leaves the more button out; holdForStreak and showbonus switch that one themselves.
void cMainMenu::pauseMainMenu(bool paused) {
    start->activate_action(!paused);
    setting->activate_action(!paused);
    shop->activate_action(!paused);
    swordPlate->activate_action(!paused);
}

// Sets bonus but not chestOpen, and showbonus needs both, so the buttons stay held until
// startBonus has run and its clip has ended.
void cMainMenu::holdForStreak() {
    pauseMainMenu(true);
    // The more-games button waits too: every button of the screen is on hold while the gift shows.
    more->activate_action(false);
    bonus = true;
}

// The diamonds parameter hides the member picture of the same name; in this body it is the amount.
void cMainMenu::startBonus(int gold, int diamonds, cPicture* plate, float chestScale) {
    holdForStreak();
    bonusGold = gold;
    bonusDiamonds = diamonds;
    bonusClip->setTextureByName("coins", plate);
    // One amount fits the label and gold goes first: 50 gold gives "+50", 0 gold with 5 diamonds
    // gives "+5". Both amounts still reach the tallies.
    bonusClip->setTextByName("coins", "+" + std::to_string(gold > 0 ? gold : diamonds));
    bonusClip->setScaleByName("chest", chestScale);
    chestOpen = true;
    bonusClip->startPlay();
    shadow->showPicture();
}

// Polled each frame while the screen is visible. Clearing both flags before anything else makes a
// bonus count once, however many frames follow the clip's end.
void cMainMenu::showbonus() {
    if (!bonus || !chestOpen || bonusClip->isPlaying()) return;
    bonus = false;
    chestOpen = false;
    // The gold is already in the save (granted with the day's stamp); the clip's end only counts
    // it up on screen.
    shadow->hidePicture();
    if (cGameMenu* h = hud()) {
        // The HUD queues these and moves one unit every 0.1 seconds while its tally is visible, so
        // 20 coins take about two seconds. Its ShowMenu and showBattle drop whatever is still
        // queued.
        h->PlusCoints(bonusGold);
        h->PlusDiamond(bonusDiamonds);
    }
    pauseMainMenu(false);
    more->activate_action(true);
    // Redraws this screen's own tallies from the profile at once, without counting up.
    showWallet();
}

void cMainMenu::update(float dt) {
    if (isVisible()) showbonus();
}
