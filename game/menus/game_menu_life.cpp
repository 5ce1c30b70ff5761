// The row of life icons along the top: hearts, and a life won from a video in front of them. Every
// change slides the icons to their new slots, centred on x 360 (80 units apart).
#include <cmath>
#include <cstdlib>

#include "game/board/board.h"
#include "game/menus/game_menu.h"
#include "game/menus/menu_widgets.h"
#include "game/widgets/animate_clip.h"
#include "game/widgets/picture.h"

namespace {

constexpr float kLifeY = 1125;
constexpr float kVideoLifeY = 1150;
constexpr int kLifeStep = 80;
constexpr float kSlideTime = 1.0f;
constexpr float kLifeBlinkPeriod = 0.3f;

float slotX(int i, int n) { return float(400 - kLifeStep * n / 2 + kLifeStep * i); }

// Where a new icon first appears, right of the row it joins (n counts it).
float entryX(int n) { return float(kLifeStep * n - (kLifeStep * n - kLifeStep) / 2 + 349); }

}  // namespace

void cGameMenu::slideLives(float y) {
    int n = int(lives.size());
    for (int i = 0; i < n; ++i) {
        cPicture* icon = lives[i];
        icon->ChangeShowPos = true;
        icon->ShowBeginPos = icon->Pos;
        icon->ShowEndPos = eng::Vec2(slotX(i, n), y);
        icon->ShowLenghtTimePos = kSlideTime;
        icon->calcShowSpeeds();
        icon->showState = psShowing;
        icon->showTimer = 0;
    }
}

void cGameMenu::setLife(int n) {
    for (cPicture* icon : lives) icon->removeFromParent();
    lives.clear();
    for (int i = 0; i < n; ++i) addlife();
}

void cGameMenu::addlife() {
    cPicture* heart = cPicture::create();
    heart->setPicture(heartTemplate);
    addChild(heart);
    keepClearOfTop(heart);
    heart->showPicture();
    lives.push_back(heart);
    placeAt(heart, eng::Vec2(entryX(int(lives.size())), kLifeY));
    slideLives(kLifeY);
}

void cGameMenu::addVideolife() {
    cPicture* life = cPicture::create();
    life->setPicture(continiumTemplate);
    addChild(life);
    keepClearOfTop(life);
    life->showPicture();
    lives.insert(lives.begin(), life);
    placeAt(life, eng::Vec2(entryX(int(lives.size())), kVideoLifeY));
    slideLives(kVideoLifeY);
}

void cGameMenu::blinkLives(float graceLeft) {
    bool on = graceLeft <= 0 || std::fmod(graceLeft, kLifeBlinkPeriod) < kLifeBlinkPeriod / 2;
    for (cPicture* icon : lives)
        if (icon->sprite) icon->sprite->setVisible(on);
}

void cGameMenu::minuslife() {
    if (lives.empty()) return;
    lives.back()->removeFromParent();
    lives.pop_back();
    slideLives(kLifeY);
}

void cGameMenu::setPrize(int) {
    cBoard* board = cSingleton<cBoard>::m_this;
    if (lrand48() % 100 < 30) {
        prizeKind = 4;
        clipWinTorpedo->startPlay();
        if (board) board->addTorpedoMax();
        return;
    }
    prizeKind = 2;
    clipWinLife->startPlay();
    addlife();
    if (board) board->m_lives += 1;
}
