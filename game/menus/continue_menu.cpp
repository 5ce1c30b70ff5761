// The continue offer: what ended the stage, and a rewarded video that buys one more go.
#include "game/menus/continue_menu.h"

#include "game/board/board.h"
#include "game/menus/menu_widgets.h"
#include "game/net/qel_convert.h"
#include "game/platform/ads_control.h"
#include "game/profile/localize.h"
#include "game/profile/profile.h"
#include "game/widgets/button.h"
#include "game/widgets/picture.h"
#include "game/widgets/text.h"

namespace {

constexpr int kMenuLocalZ = 25000;
constexpr float kNoThanksAfter = 0.6f;

bool videoReady() {
    cAdsControl* ads = cSingleton<cAdsControl>::m_this;
    return ads && ads->isVideoAdsReady() == 1;
}

// Up or coming up: not hiding, not hidden, not waiting for another picture.
bool isOffered(const cPicture* p) {
    return p->isVisible() && (p->showState == psShowing || p->showState == psWobble || p->showState == psShown);
}

// What the ribbon says ended the stage: the boss sailing off, the supply spent with lives left,
// else the lives.
struct sLossWord {
    int id;
    const char* english;
};
const sLossWord kOutOfLives{wOutOfLives, "OUT OF LIVES"};
const sLossWord kOutOfSwords{wOutOfSwords, "OUT OF SWORDS"};
const sLossWord kBossFled{wBossFled, "THE BOSS FLED"};

const sLossWord& lossWord(const cBoard* board) {
    if (!board) return kOutOfLives;
    if (board->m_bossEscaped) return kBossFled;
    return board->m_lives > 0 ? kOutOfSwords : kOutOfLives;
}

// The ribbon's text takes that entry as its own, so a later language change keeps the reason.
void sayLoss(cText* ribbon, const sLossWord& word) {
    if (!ribbon) return;
    ribbon->setText(word.english);
    ribbon->idLocalize = word.id;
    ribbon->isLocalize = true;
    ribbon->relocalise();
}

bool isShown(const cPicture* p) { return p->isVisible() && p->showState != psHiding && p->showState != psHidden; }

// The continue button acts once a video is ready; until then its first child, a waiting mark, shows.
void showAvailability(cButton* button) {
    cPicture* mark = button->pictures.empty() ? nullptr : button->pictures.front();
    if (videoReady()) {
        if (mark) mark->hideNowPicture();
        // Only a disabled look is lifted: a finger pressing the button keeps its pressed look.
        if (button->getStatus() == butDisabled) button->setStatus(butNormal);
        return;
    }
    // Shown once, not every frame: showing restarts the mark's own transition.
    if (mark && !isShown(mark)) mark->showPicture();
    button->setStatus(butDisabled);
}

}  // namespace

cContinueMenu::cContinueMenu() {
    setLocalZOrder(kMenuLocalZ);
    setVisible(false);
}

bool cContinueMenu::loadFromXML(const std::string& path) {
    cMenuFile file(path);
    music.loadXML(file.element("Music").get());
    continueButton = menuButton(file, "Continue", this);
    continueButton->setVisible(false);
    stage = menuPicture(file, "Stage", this);
    stage->setVisible(false);
    nothanks = menuButton(file, "Nothanks", this);
    nothanks->setVisible(false);
    txtContinue = menuPicture(file, "TxtContinue", this);
    txtContinue->setVisible(false);
    shadow = menuPicture(file, "Shadow", rootNode(this));
    shadow->setVisible(false);
    score = menuPicture(file, "Score", this);
    score->hideNowPicture();
    newScore = menuPicture(file, "new_score", spriteOf(stage));
    newScore->hideNowPicture();
    scheduleUpdate();
    return file.main() != nullptr;
}

void cContinueMenu::ShowMenu() {
    setVisible(true);
    shadow->showPicture();
    continueButton->showPicture();
    txtContinue->showPicture();
    stage->showPicture();
    cBoard* board = cSingleton<cBoard>::m_this;
    sayLoss(txtContinue->text, lossWord(board));
    setPictureText(stage, localWord(wStage, "STAGE") + " " +
                              cQelConvert::convert_int_to_txt_string(board ? board->m_stage + 1 : 1));
    score->showPicture();
    cProfile* profile = cSingleton<cProfile>::m_this;
    if (profile && profile->newBestScore)
        newScore->showPicture();
    else
        newScore->hideNowPicture();
    nothanks->showPictureAfterAnotherPicture(continueButton, kNoThanksAfter);
    music.Play();
    continueButton->activate_action(true);
    // Right from the first frame, not one frame late.
    showAvailability(continueButton);
}

void cContinueMenu::HideMenu() {
    continueButton->hidePicture();
    stage->hidePicture();
    nothanks->hidePicture();
    txtContinue->hidePicture();
    score->hidePicture();
    shadow->hideNowPicture();
    newScore->hideNowPicture();
}

void cContinueMenu::HideMenuNow() {
    for (cPicture* p : {static_cast<cPicture*>(continueButton), stage, static_cast<cPicture*>(nothanks), txtContinue,
                        score, shadow, newScore})
        p->hideNowPicture();
}

void cContinueMenu::setStageScore(int stageNumber, int points) {
    if (stage->text) stage->text->setText(stageNumber);
    setPictureText(score, localWord(wScore, "SCORE") + ": " + cQelConvert::convert_int_to_txt_string(points));
}

void cContinueMenu::pauseMainMenu(bool paused) { continueButton->activate_action(!paused); }

void cContinueMenu::update(float dt) {
    if (isVisible() && isOffered(continueButton)) showAvailability(continueButton);
}
