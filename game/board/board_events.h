#pragma once
// What the board tells the screens above it. The board sits below the HUD and the menus, so it
// speaks to them through these two interfaces, which the HUD and the game root implement; the
// root hands them to the board it builds. A bare board (content tools, tests) has neither.
#include <string>
#include <vector>

#include "engine/math.h"

class cAnimateClip;
class cButton;
class cPicture;

// The HUD as the board drives it: the pictures it shows, hides and hit-tests, and the displays it
// fills as play goes on.
class cBoardView {
public:
    virtual ~cBoardView() = default;

    virtual void updateStage(int stage) = 0;
    virtual void bossName(const std::string& name) = 0;
    virtual void updateScore(int score) = 0;
    virtual void setLevelProgress(int total) = 0;
    virtual void updateLevelProgress(int left) = 0;
    virtual void setTorpedos(int n) = 0;
    virtual void showTorpedos() = 0;
    virtual void updateTorpedos(int remaining) = 0;
    virtual void HideBackground() = 0;
    virtual void HideInfoMenu() = 0;
    virtual void ShowByGameType(int type) = 0;
    virtual void hideTapToStart() = 0;
    virtual void showFlash(eng::Vec2 p) = 0;
    virtual void showExplos(eng::Vec2 p, int z) = 0;
    virtual void setLife(int n) = 0;
    virtual void addlife() = 0;
    virtual void minuslife() = 0;
    virtual void blinkLives(float graceLeft) = 0;
    virtual void setPrize(int unused) = 0;
    virtual void updateCoints(int n) = 0;
    virtual void PlusCoints(int n) = 0;
    virtual void PlusDiamond(int n) = 0;
    virtual void updateSw(int kind, int charge, int cost) = 0;
    virtual void updateSwCount(int supply) = 0;
    virtual void nudge(cPicture* p) = 0;
    virtual void showBomb(bool on) = 0;
    virtual void updateBossLife(float share) = 0;

    // The scrolling water rows (26); the wave lines are taken from their heights.
    std::vector<cPicture*> waterRows;
    cAnimateClip* clipClock = nullptr;
    cAnimateClip* clipTorpedo = nullptr;
    cAnimateClip* clipLife = nullptr;
    cAnimateClip* clipBoss = nullptr;
    cAnimateClip* clipWin = nullptr;
    // Taps on these are theirs, not throws.
    cButton* pauseButton = nullptr;
    cPicture* superweapon = nullptr;
    cPicture* superweaponSlow = nullptr;
    cPicture* stage = nullptr;
    cPicture* boss = nullptr;
    cPicture* slow = nullptr;
    // The supply left, shown beside the sword icons ("SwordCount", optional).
    cPicture* swordCount = nullptr;
};

// The game root as the board calls on it: the screens that come up over a stage.
class cBoardHost {
public:
    virtual ~cBoardHost() = default;

    // The run is over: the restart menu with the run's last stage and score.
    virtual void offerRestart(int stage, int score) = 0;
    // The last life is lost: the continue menu with the stage and score it would go on from.
    virtual void offerContinue(int stage, int score) = 0;
    // A first boss win earned a sword: the gift dialog.
    virtual void offerGift() = 0;
};
