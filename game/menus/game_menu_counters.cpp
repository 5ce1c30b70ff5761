// The numbers the HUD shows: stage, boss name, score, level progress, the sword icons and supply,
// the two power buttons, the coin and diamond tallies, and the marks a hit leaves.
#include "game/menus/game_menu.h"

#include <algorithm>

#include "game/profile/localize.h"
#include "game/profile/profile.h"
#include "game/widgets/hold.h"
#include "game/widgets/picture.h"
#include "game/widgets/progress_bar.h"
#include "game/widgets/text.h"

namespace {

constexpr float kTallyStep = 0.1f;
constexpr int kEmptySwordFrame = 0, kFullSwordFrame = 1;
constexpr int kPowerCharging = 0, kPowerReady = 1;

void setLabel(cPicture* p, const std::string& head, int value) {
    if (!p || !p->text) return;
    p->text->setText(head);
    p->text->setPlusText(value);
}

// Moves one unit from pending to shown every kTallyStep seconds; true when one moved. The time
// past a step carries over, so the pace holds whatever the frame rate.
bool stepTally(int& pending, int& shown, float& timer, float dt) {
    timer -= dt;
    if (timer >= 0) return false;
    if (pending < 1) {
        timer = 0;
        return false;
    }
    --pending;
    ++shown;
    timer = std::max(timer + kTallyStep, 0.0f);
    return true;
}

}  // namespace

void cGameMenu::updateStage(int n) {
    setLabel(stage, localWord(wStage, "STAGE") + " ", n + 1);
    skull->timeline.startPlay();
}

void cGameMenu::bossName(const std::string& name) {
    cProfile* profile = cSingleton<cProfile>::m_this;
    if (!boss->text || !profile) return;
    // The save names the boss in English; the table may give it in the player's language.
    for (size_t i = 0; i < profile->bosses.size(); ++i)
        if (profile->bosses[i].Name == name)
            return boss->text->setText(localWord(wBossNames + int(i), profile->bosses[i].GameName));
    boss->text->setText("");
}

void cGameMenu::updateScore(int n) { setLabel(score, localWord(wScore, "SCORE") + ": ", n); }

void cGameMenu::setLevelProgress(int total) {
    progress->Max = float(total);
    progress->setInitVal(0);
}

void cGameMenu::updateLevelProgress(int left) { progress->setVal(progress->Max - float(left)); }

void cGameMenu::setTorpedos(int n) {
    swordTotal = n;
    swordsRemaining = n;
}

void cGameMenu::showTorpedos() {
    for (int i = 0; i < int(swordIcons.size()); ++i) {
        cPicture* icon = swordIcons[i];
        if (i < swordTotal) {
            icon->setPictureFrame(kFullSwordFrame);
            icon->showPicture();
        } else {
            icon->hideNowPicture();
        }
    }
}

void cGameMenu::updateTorpedos(int remaining) {
    swordsRemaining = remaining;
    for (int i = 0; i < int(swordIcons.size()); ++i) {
        cPicture* icon = swordIcons[i];
        if (i >= swordTotal)
            icon->hideNowPicture();
        else
            icon->setPictureFrame(i < remaining ? kFullSwordFrame : kEmptySwordFrame);
    }
}

void cGameMenu::hideTorpedos() {
    for (cPicture* icon : swordIcons) icon->hideNowPicture();
}

void cGameMenu::HideBackground() { hideTorpedos(); }

void cGameMenu::updateSwCount(int supply) {
    if (swordCount && swordCount->text) swordCount->text->setText(std::max(supply, 0));
}

void cGameMenu::updateSw(int kind, int charge, int cost) {
    cPicture* power = kind == 0 ? superweaponSlow : kind == 1 ? superweapon : nullptr;
    if (!power) return;
    bool ready = charge >= cost;
    float fill = ready ? 1.0f : std::clamp(float(charge) / float(cost), 0.0f, 1.0f);
    power->setPictureFrame(ready ? kPowerReady : kPowerCharging);
    // The first child picture is the gauge: its texture is cut from the top down to the charge.
    if (power->pictures.empty()) return;
    cPicture* gauge = power->pictures[0];
    if (!gauge->sprite) return;
    eng::Rect full = gauge->Rect;
    float h = full.size.height * fill;
    gauge->sprite->setTextureRect(eng::Rect(full.origin.x, full.origin.y + full.size.height - h, full.size.width, h));
}

void cGameMenu::updateTorpedoPricel(float) {}

void cGameMenu::showBomb(bool on) {
    for (cPicture* p : {bombBanner, bombRing}) {
        if (!p) continue;
        if (on) {
            p->setVisible(true);
            p->showPicture();
        } else if (p->isVisible()) {
            p->hidePicture();
        }
    }
}

void cGameMenu::updateBossLife(float share) {
    if (boss->pictures.size() < 2 || !boss->pictures[1]->sprite) return;
    cPicture* bar = boss->pictures[1];
    eng::Rect full = bar->Rect;
    float w = full.size.width * std::clamp(share, 0.0f, 1.0f);
    bar->sprite->setTextureRect(eng::Rect(full.origin.x, full.origin.y, w, full.size.height));
}

void cGameMenu::showFlash(eng::Vec2 p) {
    flash->showPicture();
    // A hit mark plays a timeline, which places the sprite from the picture's own position.
    placeAt(contact, p);
    contact->showPicture();
}

void cGameMenu::showExplos(eng::Vec2 p, int z) {
    placeAt(explos, p);
    if (explos->sprite) explos->sprite->setGlobalZOrder(float(z));
    explos->showPicture();
}

void cGameMenu::showCoins() {
    if (coinsText && coinsText->text) coinsText->text->setText(shownCoins);
}

void cGameMenu::showDiamonds() {
    if (diamondsText && diamondsText->text) diamondsText->text->setText(shownDiamonds);
}

void cGameMenu::updateCoints(int n) {
    shownCoins = n;
    showCoins();
}

void cGameMenu::updateDiamond(int n) {
    shownDiamonds = n;
    showDiamonds();
}

void cGameMenu::PlusCoints(int n) { pendingCoins += n; }

void cGameMenu::PlusDiamond(int n) { pendingDiamonds += n; }

void cGameMenu::setAnimateStatus(int s) {
    if (s < 0 || s > tasBoss) return;
    animateStatus = s;
    animateTime = 0;
}

void cGameMenu::update(float dt) {
    eng::Layer::update(dt);
    if (!isVisible() || hold::covers(this)) return;
    animateTime += dt;
    stepNudges(dt);
    // The HUD's sea stays up behind the main menu; a tally counts only where it can be seen.
    auto seen = [](cPicture* tally) { return !tally || tally->isVisible(); };
    if (seen(coinsText) && stepTally(pendingCoins, shownCoins, coinTimer, dt)) showCoins();
    if (seen(diamondsText) && stepTally(pendingDiamonds, shownDiamonds, diamondTimer, dt)) showDiamonds();
}
