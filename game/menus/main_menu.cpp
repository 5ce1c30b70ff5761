// The title screen and its daily-bonus presentation.
#include "game/menus/main_menu.h"

#include "game/menus/menu_stage.h"
#include "game/menus/game_menu.h"
#include "game/menus/menu_widgets.h"
#include "game/profile/profile.h"
#include "game/widgets/animate_clip.h"
#include "game/widgets/button.h"
#include "game/widgets/picture.h"
#include "game/widgets/text.h"

namespace {

cGameMenu* hud() { return menuStage().hud; }

}  // namespace

cMainMenu::cMainMenu() { setVisible(false); }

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
    ready.loadFromXml(file.element("AnimReady").get());
    shadow = menuPicture(file, "Shadow", this);
    shadow->setVisible(false);
    scheduleUpdate();
    return file.main() != nullptr;
}

void cMainMenu::ShowMenu() {
    setVisible(true);
    more->showPicture();
    start->showPicture();
    setting->showPicture();
    gameName->showPicture();
    showScore();
    if (cGameMenu* h = hud()) h->musicMain.Play();
    start->activate_action(true);
}

void cMainMenu::HideMenu() {
    setVisible(false);
    start->hidePicture();
    setting->hidePicture();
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
    setPictureText(score, "BEST: ");
    if (score->text) score->text->setPlusText(best);
}

void cMainMenu::pauseMainMenu(bool paused) {
    start->activate_action(!paused);
    setting->activate_action(!paused);
}

void cMainMenu::startBonus() {
    if (bonus) return;
    pauseMainMenu(true);
    // The more-games button waits too: every button of the screen is on hold while the gift shows.
    more->activate_action(false);
    bonus = true;
    bonusClip->startPlay();
    shadow->showPicture();
}

void cMainMenu::showbonus() {
    if (!bonus || bonusClip->isPlaying()) return;
    bonus = false;
    // The gold is already in the save (granted with the day's stamp); the clip's end only counts
    // it up on screen.
    shadow->hidePicture();
    if (cGameMenu* h = hud()) h->PlusCoints(kDailyBonusGold);
    pauseMainMenu(false);
    more->activate_action(true);
}

void cMainMenu::update(float dt) {
    if (isVisible()) showbonus();
}
