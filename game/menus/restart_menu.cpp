// The game-over screen.
#include "game/menus/restart_menu.h"

#include "game/menus/menu_widgets.h"
#include "game/menus/menu_words.h"
#include "game/net/qel_convert.h"
#include "game/profile/localize.h"
#include "game/profile/profile.h"
#include "game/widgets/button.h"
#include "game/widgets/picture.h"
#include "game/widgets/text.h"

namespace {

constexpr int kMenuLocalZ = 25000;
constexpr float kHomeAfterStage = 0.1f;
constexpr int kStageRun = 0;

}  // namespace

cRestartMenu::cRestartMenu() {
    setLocalZOrder(kMenuLocalZ);
    setVisible(false);
}

// The stage picture has to be loaded before the score, best and earned widgets, because
// spriteOf(stage) picks their parent at that moment. The widgets are made whatever the file holds;
// the result only tells whether it had a "main" element.
bool cRestartMenu::loadFromXML(const std::string& path) {
    cMenuFile file(path);
    music.loadXML(file.element("Music").get());
    restart = menuButton(file, "Restart", this);
    restart->hideNowPicture();
    // With a root the shadow hangs under it and not under this layer, so the layer's own
    // visibility does not cover it.
    shadow = menuPicture(file, "Shadow", rootNode(this));
    shadow->setVisible(false);
    share = menuButton(file, "Share", this);
    share->setVisible(false);
    stage = menuPicture(file, "Stage", this);
    stage->hideNowPicture();
    home = menuButton(file, "Home", rootGameLayer(this));
    keepClearOfTop(home);
    score = menuText(file, "txt_score", spriteOf(stage));
    score->setVisible(false);
    newScore = menuPicture(file, "new_score", spriteOf(stage));
    newScore->hideNowPicture();
    best = menuText(file, "txt_best", spriteOf(stage));
    best->setVisible(false);
    earned = menuText(file, "txt_earned", spriteOf(stage));
    earned->setVisible(false);
    earnedCoins = menuPicture(file, "EarnedCoins", spriteOf(stage));
    earnedCoins->hideNowPicture();
    earnedDiamonds = menuPicture(file, "EarnedDiamonds", spriteOf(stage));
    earnedDiamonds->hideNowPicture();
    returnButton = menuButton(file, "Return", this);
    returnButton->hideNowPicture();
    gameOver1 = menuPlainButton(file, "RandGameOver", this);
    gameOver1->hideNowPicture();
    // Both buttons are built from the same "RandGameOver" element, so they start out alike.
    gameOver2 = menuPlainButton(file, "RandGameOver", this);
    gameOver2->hideNowPicture();
    return file.main() != nullptr;
}

// Only a stage run (0) brings the pictures and texts up. For another type the layer becomes
// visible, the music plays and the restart button is activated, nothing more.
void cRestartMenu::ShowMenu(int gameType) {
    setVisible(true);
    music.Play();
    if (gameType == kStageRun) {
        shadow->showPicture();
        restart->showPicture();
        share->showPicture();
        stage->showPicture();
        // Home is tied to the stage picture's appearance, so the stage has to be shown first.
        home->showPictureAfterAnotherPicture(stage, kHomeAfterStage);
        score->setVisible(true);
        best->setVisible(true);
        earned->setVisible(true);
        earnedCoins->showPicture();
        earnedDiamonds->showPicture();
        // The record mark is decided here, so the profile's newBestScore must be up to date before
        // the menu is shown.
        cProfile* profile = cSingleton<cProfile>::m_this;
        if (profile && profile->newBestScore)
            newScore->showPicture();
        else
            newScore->hideNowPicture();
    }
    restart->activate_action(true);
}

// Hiding the layer is not enough: home and the shadow may live under the root's nodes, so each is
// hidden by its own call.
void cRestartMenu::HideMenu() {
    setVisible(false);
    restart->hidePicture();
    stage->hidePicture();
    home->hidePicture();
    score->setVisible(false);
    best->setVisible(false);
    earned->setVisible(false);
    earnedCoins->hideNowPicture();
    earnedDiamonds->hideNowPicture();
    newScore->hideNowPicture();
    share->hidePicture();
    shadow->hidePicture();
    returnButton->hidePicture();
    gameOver1->hidePicture();
    gameOver2->hidePicture();
}

void cRestartMenu::setStageScore(int stageIndex, int points) {
    // Stages count from 0 in the code and from 1 on screen: index 0 reads "STAGE 1".
    setPictureText(stage, localWord(wStage, "STAGE") + " " + cQelConvert::convert_int_to_txt_string(stageIndex + 1));
    score->setText(localWord(wScore, "SCORE") + " " + cQelConvert::convert_int_to_txt_string(points));
}

void cRestartMenu::setRunFigures(int bestStage, int bestScore, int coins, int diamonds) {
    // With bestScore 120 and bestStage 4 the English text is "BEST 120 (STAGE 5)". A translation
    // may put the two values in another order.
    best->setText(menuWord(wBestOfStage, "BEST %1 (STAGE %2)", {menuNumber(bestScore), menuNumber(bestStage + 1)}));
    earned->setText(menuWord(wThisRun, "THIS RUN"));
    // The plus sign is written for zero too, so a run without coins shows "+0".
    setPictureText(earnedCoins, "+" + menuNumber(coins));
    setPictureText(earnedDiamonds, "+" + menuNumber(diamonds));
}

// Only the restart button is switched; the other buttons are not touched here.
void cRestartMenu::pauseMainMenu(bool paused) { restart->activate_action(!paused); }
