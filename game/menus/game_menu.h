#pragma once
// The in-game HUD: stage or boss caption, score, life icons, sword icons, level progress, pause
// and continue buttons, the two power buttons, the scrolling water rows and the clips that
// celebrate wins, prizes and bonuses. Loaded once from "xml/gamemenu.xml"; the board (through
// cBoardView) and the game root call it, and on its own it only slides the life icons and counts up the coin tallies.
#include <string>
#include <vector>

#include "engine/layer.h"
#include "game/board/board_events.h"
#include "game/audio/music.h"
#include "game/widgets/timeline.h"

class cAnimateClip;
class cButton;
class cPicture;
class cProgressBar;
class cXmlNode;

// A picture shaking after a refused tap, with the seconds it has left.
struct sNudge {
    cPicture* picture = nullptr;
    float left = 0;
};

struct sAnimateBust {
    std::string Name;
    cTimeLine timeline;
};

// What the HUD is animating; values 0 to 6.
enum eTypeAnimateStage {
    tasNone = 0,
    tasStart = 1,
    tasPlay = 2,
    tasWin = 3,
    tasLost = 4,
    tasPrize = 5,
    tasBoss = 6,
};

class cGameMenu : public eng::Layer, public cBoardView {
public:
    cGameMenu();
    // A HUD going away lets go of what its pause held.
    ~cGameMenu() override;

    // Reads the HUD file; the root's game and menu layers must exist (some pictures live there).
    virtual bool loadFromXML(const std::string& path);

    void ShowMenu();
    void HideMenu();
    void ShowByGameType(int type) override;
    void showBattle();
    void HideInfoMenu() override;
    void ShowInfoMenu();
    void showStats();
    void showWaves(bool on);
    void showTapToStart();
    void hideTapToStart() override;
    void ShowPause();
    void HidePause();
    // The pause menu's switches show the profile's music and sound settings.
    void updatePauseSwitches();
    // Brings the tap hint back when the pause took it away (a resume, not a restart or home).
    void resumeTapHint();

    void updateStage(int stage) override;
    void bossName(const std::string& name) override;
    void updateScore(int score) override;
    void setLevelProgress(int total) override;
    void updateLevelProgress(int left) override;
    void setTorpedos(int n) override;
    void showTorpedos() override;
    void updateTorpedos(int remaining) override;
    void hideTorpedos();
    void HideBackground() override;
    void showFlash(eng::Vec2 p) override;
    void showExplos(eng::Vec2 p, int z) override;

    void setLife(int n) override;
    void addlife() override;
    void addVideolife();
    void minuslife() override;
    // The hearts blink while a continue's grace has that many seconds left; 0 shows them steadily.
    void blinkLives(float graceLeft) override;

    void setPrize(int unused) override;
    void updateCoints(int n) override;
    void updateDiamond(int n);
    void PlusCoints(int n) override;
    void PlusDiamond(int n) override;

    cTimeLine findAnimate(const std::string& name) const;
    void setAnimateStatus(int s);
    void pauseMainMenu(bool paused);
    // Power display: kind 0 slow motion, 1 superweapon; fills toward the cost, looks ready when full.
    void updateSw(int kind, int charge, int cost) override;
    // The swords left in the stage's supply, as a number beside the icons.
    void updateSwCount(int supply) override;
    void updateTorpedoPricel(float unused);
    // A short sideways shake of that picture: the tap on it, or for it, could not be done.
    void nudge(cPicture* p) override;
    // The bomb's banner and the ring round its button, while it lasts.
    void showBomb(bool on) override;
    // The boss's life bar under its name, at that share of its full life (0 to 1).
    void updateBossLife(float share) override;

    void update(float dt) override;

    int swordTotal = 0;
    int swordsRemaining = 0;
    // waterRows (26), the clips of the bonuses, boss and win and the pictures the board shows
    // and hides are cBoardView's.
    std::vector<cPicture*> swordIcons;  // 12, left column first

    cAnimateClip* clipWinCoints = nullptr;
    cAnimateClip* clipWinDiamond = nullptr;
    cAnimateClip* clipWinLife = nullptr;
    cAnimateClip* clipWinTorpedo = nullptr;

    cButton* continueButton = nullptr;
    // The rest of the pause menu; the two switches show frame 1 when on.
    cPicture* pausePanel = nullptr;
    cButton* pauseRestart = nullptr;
    cButton* pauseHome = nullptr;
    cPicture* pauseMusic = nullptr;
    cPicture* pauseSound = nullptr;
    // The tap hint was up when the pause came: it comes back with the resume.
    bool tapHintPaused = false;

    cPicture* txtPause = nullptr;
    cPicture* score = nullptr;
    cPicture* skull = nullptr;
    cPicture* waveTemplate = nullptr;
    cPicture* background = nullptr;
    cPicture* flash = nullptr;
    cPicture* contact = nullptr;
    cPicture* explos = nullptr;
    cPicture* heartTemplate = nullptr;
    cPicture* continiumTemplate = nullptr;
    cPicture* tapToStart = nullptr;
    cPicture* swordTemplate = nullptr;

    std::vector<cPicture*> lives;
    cProgressBar* progress = nullptr;
    int prizeKind = 0;  // 4 sword, 2 life, 0 gold
    cMusic music;
    cMusic musicMain;

    int pendingCoins = 0, shownCoins = 0;
    float coinTimer = 0;
    int pendingDiamonds = 0, shownDiamonds = 0;
    float diamondTimer = 0;
    // The coin and diamond tallies as drawn ("Coins", "Diamonds", optional).
    cPicture* coinsText = nullptr;
    cPicture* diamondsText = nullptr;
    // The bomb's banner and ring ("BombBanner", "BombRing", optional).
    cPicture* bombBanner = nullptr;
    cPicture* bombRing = nullptr;

    std::vector<sNudge> nudges;
    std::vector<sAnimateBust> animations;
    int animateStatus = 0;
    float animateTime = 0;

private:
    void buildWaterRows();
    void buildSwordIcons(eng::Node* parent);
    void loadAnimations(cXmlNode* list);
    // The powers and tallies down to the screen's bottom edge, the top row under its top edge, both
    // clear of what a tall phone's edges hide.
    void dockToScreenEdges();
    // The picture and its drawn sprite move there together.
    static void placeAt(cPicture* p, eng::Vec2 at);
    // Every life icon slides in one second from where it stands to its slot in a row of the
    // list's length, at that height.
    void slideLives(float y);
    void showPowers(bool on);
    void stepNudges(float dt);
    std::vector<cPicture*> pausePictures() const;
    void holdPlay(bool held);
    void showCounters(bool on);
    void showCoins();
    void showDiamonds();
};
