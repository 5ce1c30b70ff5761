#include "game/bot/bot.h"

#include "engine/director.h"
#include "engine/input.h"
#include "game/app/game_root.h"
#include "game/base/play_rules.h"
#include "game/app/guide.h"
#include "game/board/board.h"
#include "game/bot/bot_view.h"
#include "game/menus/continue_menu.h"
#include "game/menus/game_menu.h"
#include "game/menus/gift_menu.h"
#include "game/menus/main_menu.h"
#include "game/menus/restart_menu.h"
#include "game/menus/shop_menu.h"
#include "game/menus/sword_shop.h"
#include "game/profile/profile.h"
#include "game/menus/streak_menu.h"
#include "game/platform/ads_control.h"
#include "game/widgets/button.h"
#include "game/widgets/picture.h"

namespace {

// After a button a screen has its transitions to play before the next one is ready.
constexpr float kButtonPause = 0.4f;
// How long the continue offer may wait for its video before the bot says no thanks.
constexpr float kVideoPatience = 6;
// Heights tried for a throw's tap, lowest first: any point of the sea throws the same sword.
constexpr float kThrowHeights[] = {420, 520, 620, 720};

// Drawn, fully shown, taking touches, inside visible parents.
bool pressable(const cPicture* p) {
    if (!p || !p->sprite || p->inactive || p->showState != psShown) return false;
    if (auto* b = dynamic_cast<const cButton*>(p); b && b->status == butDisabled) return false;
    for (const eng::Node* n = p; n; n = n->parent())
        if (!n->isVisible()) return false;
    return true;
}

bool covers(const cPicture* p, eng::Vec2 at) {
    return p && p->isVisible() && p->sprite && p->sprite->cascadeBoundingBox().containsPoint(at);
}

eng::Vec2 middleOf(const cPicture* p) {
    eng::Rect box = p->sprite->cascadeBoundingBox();
    return eng::Vec2(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
}

float fieldTop() { return eng::Director::instance().visibleSize().height; }

// The first sword the player can pay for and does not own yet; -1 when there is none.
int affordableSword(const cGameRoot& r) {
    if (!r.profile || !r.board) return -1;
    const std::vector<sSwordsPicLib>& looks = r.board->m_swordPics;
    for (size_t i = 0; i < looks.size(); ++i)
        if (!swordshop::owns(*r.profile, looks[i].m_name) && swordshop::missing(*r.profile, looks[i]) == 0)
            return int(i);
    return -1;
}

// In the shop: yes to the question, else the plate of a sword it can buy, else home.
cPicture* shopButton(const cGameRoot& r) {
    cShopMenu* shop = r.shopMenu;
    if (shop->isAsking()) return shop->yes;
    int sword = affordableSword(r);
    if (sword >= 0 && size_t(sword) < shop->slots.size()) return shop->slots[size_t(sword)].plate;
    return shop->home;
}

}  // namespace

cBot* cBot::create() {
    cBot* bot = eng::make<cBot>();
    bot->scheduleUpdate();
    return bot;
}

void cBot::update(float dt) {
    cGameRoot* root = cGameRoot::m_this;
    if (finishTap(dt) || !root || !root->board) return;
    if (answerScreens(*root, dt)) return;
    play(*root, dt);
}

bool cBot::finishTap(float dt) {
    if (fingerDown_) {
        fingerDown_ = false;
        eng::EventDispatcher::instance().dispatchTouches(eng::TouchPhase::Ended, {{0, finger_}});
        return true;
    }
    pause_ -= dt;
    return pause_ > 0;
}

void cBot::tap(eng::Vec2 at, float pause) {
    finger_ = at;
    fingerDown_ = true;
    pause_ = pause;
    ++taps;
    eng::EventDispatcher::instance().dispatchTouches(eng::TouchPhase::Began, {{0, at}});
}

bool cBot::pressButton(cPicture* button) {
    if (!pressable(button)) return false;
    tap(middleOf(button), kButtonPause);
    return true;
}

// The screens that wait for a button, by the board's status, and the button the bot presses.
// A menu's layer stays in the tree when it is put away: what shows it is up is its button.
struct sBotScreen {
    int status;
    cPicture* (*button)(const cGameRoot&);
};

const sBotScreen kScreens[] = {
    {bsPause, [](const cGameRoot& r) -> cPicture* { return r.gameMenu ? r.gameMenu->continueButton : nullptr; }},
    // With money for a sword it goes home to the shop first; the shop is the title's.
    {bsAfterGameOver,
     [](const cGameRoot& r) -> cPicture* {
         if (!r.restartMenu) return nullptr;
         return affordableSword(r) >= 0 ? r.restartMenu->home : r.restartMenu->restart;
     }},
    {bsMenuDemo,
     [](const cGameRoot& r) -> cPicture* {
         if (r.shopMenu && r.shopMenu->isVisible()) return shopButton(r);
         // The daily bonus holds the title screen's buttons while it plays.
         if (!r.mainMenu || r.mainMenu->bonus) return nullptr;
         return affordableSword(r) >= 0 ? r.mainMenu->shop : r.mainMenu->start;
     }},
};

// True while a screen other than play has the bot's attention.
bool cBot::answerScreens(cGameRoot& root, float dt) {
    int status = root.board->getLevelStatus();
    // The sword gift may come up over any of them.
    if (root.giftMenu && pressButton(root.giftMenu->equip)) return true;
    if (root.guide && root.guide->waitsForTap()) {
        answerGuide(root);
        return true;
    }
    if (root.streakMenu && root.streakMenu->waiting()) {
        answerStreak(root, dt);
        return true;
    }
    if (status == bsContinueOffer) {
        answerContinue(root, dt);
        return true;
    }
    offerWait_ = 0;
    for (const sBotScreen& screen : kScreens)
        if (screen.status == status) {
            pressButton(screen.button(root));
            return true;
        }
    return status != bsPlay;
}

// A guide step: the throw goes where the guide's line says, any other step is tapped away.
void cBot::answerGuide(cGameRoot& root) {
    if (root.guide->waiting() != gdThrow) {
        tap(eng::Vec2(kFieldWidth / 2, kThrowHeights[1]), kButtonPause);
        return;
    }
    if (!root.board->throwIntervalPassed()) return;
    tap(eng::Vec2(root.guide->aimX() - viewSword(*root.board).bladeOffset, kThrowHeights[1]), 0);
}

// The daily streak's calendar over the title: doubled by a video when one is ready, collected
// plainly when none is or the one asked for brings no reward.
void cBot::answerStreak(cGameRoot& root, float dt) {
    cStreakMenu* streak = root.streakMenu;
    if (root.streakRewardOpen) {
        offerWait_ += dt;
        if (offerWait_ > kVideoPatience) pressButton(streak->collect);
        return;
    }
    offerWait_ = 0;
    if (!pressButton(streak->doubleIt)) pressButton(streak->collect);
}

// The continue once its video is ready; no thanks when none comes.
void cBot::answerContinue(cGameRoot& root, float dt) {
    offerWait_ += dt;
    if (!root.continueMenu) return;
    if (root.adsControl && root.adsControl->isVideoAdsReady() == 1)
        pressButton(root.continueMenu->continueButton);
    else if (offerWait_ > kVideoPatience)
        pressButton(root.continueMenu->nothanks);
}

// A power is worth using while enemies are on the field to spend it on.
bool cBot::usePowers(cGameRoot& root) {
    cBoard& b = *root.board;
    cGameMenu* hud = root.gameMenu;
    if (!hud) return false;
    int enemies = 0, tough = 0;
    for (const sBotTarget& t : viewTargets(b, 1))
        if (t.kind == sBotTarget::Enemy) {
            ++enemies;
            if (t.life >= 2) ++tough;
        }
    if (b.m_slowCharge >= b.m_slowCost && !b.m_slowMotion && enemies >= 2 && pressButton(hud->superweaponSlow))
        return true;
    if (b.m_superCharge >= b.m_superCost && !b.m_superActive && (tough >= 1 || enemies >= 3) &&
        pressButton(hud->superweapon))
        return true;
    return false;
}

void cBot::play(cGameRoot& root, float dt) {
    cBoard& b = *root.board;
    if (usePowers(root)) return;
    if (b.m_swordSupply <= 0 || b.m_swordsInFlight >= b.m_flightLimit || !b.m_waitingSword) return;
    // As a new player, it waits for the guide to show it how to throw.
    if (root.guide && root.guide->throwDue()) return;
    if (!b.throwIntervalPassed()) return;
    float boardDt = b.m_slowMotion ? dt * kSlowMotion : dt;
    sBotShot shot = chooseShot(viewTargets(b, boardDt), viewSword(b), 10, kFieldWidth - 10);
    if (!shot.fire) return;
    cGameMenu* hud = root.gameMenu;
    for (float y : kThrowHeights) {
        eng::Vec2 at(shot.tapX, y);
        if (y > fieldTop() - kStripHeight) break;
        if (hud && (covers(hud->pauseButton, at) || covers(hud->superweapon, at) || covers(hud->superweaponSlow, at)))
            continue;
        tap(at, 0);
        return;
    }
}
