#pragma once
// The play field: an engine layer holding every picture in play, the Box2D world and its
// contact listener, and the content of the board file, the game library and the level file.
// The status machine (board_status.cpp), throwing and contacts (board_throw.cpp), scoring
// (board_score.cpp), waves (board_waves.cpp), breaking (board_break.cpp), the feel of a hit
// (board_feel.cpp) and the placing of floating texts (board_text_place.cpp) live in their own files.
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "engine/input.h"
#include "engine/layer.h"
#include "engine/particles.h"
#include "game/base/play_rules.h"
#include "game/base/singleton.h"
#include "game/board/board_events.h"
#include "game/board/board_feel.h"
#include "game/board/board_tally.h"
#include "game/board/broken_records.h"
#include "game/board/level_records.h"
#include "game/board/library_records.h"
#include "game/entities/strategic.h"
#include "game/entities/phisics_contact.h"
#include "game/entities/play_field.h"

class cEnKnife;
class cEntity;
class cIdol;
class cPicture;
class cXmlNode;

// What a status is, for whoever must ask ("is a stage running?", "may this be paused?"): the
// status table (board_status.cpp) gives each status its traits, and statusIs asks it.
enum eStatusTrait : unsigned {
    stStage = 1 << 0,         // a stage is under way: play, the boss's announcement, a bonus clip
    stFieldPlays = 1 << 1,    // ships sail and swords fly: play and the bonus clips
    stBonusClip = 1 << 2,     // a bonus clip holds play and moves the field on slowly
    stMayPause = 1 << 3,      // goes on by itself, so a pause can hold it and give it back
    stEscapeCounts = 1 << 4,  // a ship sailing off counts as disposed of
    stCleared = 1 << 5,       // the stage was cleared: its end, the prize, the gift, the next stage
    stLost = 1 << 6,          // the stage was lost: the loss, the continue offer, the game over
    stRunOver = 1 << 7,       // no run is going on: the title screen's demo, the game over
};
// Whether the status has any of the traits; a status the board does not know has none.
bool statusIs(int status, unsigned traits);

// A floating text: "+30", "PERFECT", ... with the seconds it has left.
struct sPoints {
    cPicture* picture = nullptr;  // a child of the board layer
    float life = 0;
};

// Where a new floating text goes near `wanted`: wholly inside the field and clear of every text
// still floating (board_text_place.cpp).
eng::Vec2 placeFloatingText(const class cBoard& board, const cPicture* text, eng::Vec2 wanted);

// One flying piece of a broken object, or a whole sword flying off at stage clear.
struct sExplosionParts {
    cPicture* picture = nullptr;  // a child of the play layer; its sprite is what moves
    eng::Vec2 position;
    float rotation = 0;      // degrees, at launch
    eng::Vec2 direction;     // unit length at launch; y falls over time
    float angularSpeed = 0;  // degrees per second
    int spin = 1;            // +1 or -1
    bool moves = true, spins = true, fades = true;
    float fadeTime = 2.5f;
    double birthTime = 0;  // on the board's total-time clock
};

class cBoard : public eng::Layer, public b2ContactListener, public cPlayField, public cSingleton<cBoard> {
public:
    // Registers as the singleton, enables touches, measures the visible rectangle and takes the
    // wave lines from the view's water rows. The game root passes its HUD and itself; a bare
    // board (content tools, tests) has neither.
    explicit cBoard(cBoardView* view = nullptr, cBoardHost* host = nullptr);
    ~cBoard() override;

    // The physics world: gravity (0, -20), sleeping allowed, this board as its contact listener.
    void initScene();
    b2World* getWorld() const { return m_world; }

    // Content files (board_content.cpp, board_library.cpp, board_levels.cpp).
    bool loadXML();
    int loadGameLibFromXML(const std::string& file);
    int loadLevelsFromXML(const std::string& file);
    // The same from an already parsed root element "Board".
    void loadBoardFile(cXmlNode* board);
    void loadGameLib(cXmlNode* board);
    void loadLevels(cXmlNode* board);
    int loadShildsFromXML(cXmlNode* board, bool flag);
    int loadSwordsFromXML(cXmlNode* board, bool flag);
    int loadStrategicFromXML(cXmlNode* board, bool flag);
    int loadSoundLibFromXML(cXmlNode* board);

    // Wave line i: y of water row i truncated, drawing order i * (25 + 2i) - 11.
    void buildWaves(const std::vector<cPicture*>& waterRows);

    // The class for an entity kind, its object type code set; none for kinds without a class.
    cEntity* createEntinityByType(int kind);

    // Look-ups by name: the first exact match, else entry 0, else none (empty library).
    sShieldInLib* findShield(const std::string& name);
    sStrategicLib* findStrategic(const std::string& name);
    sSoundLib* findSound(const std::string& name);
    sSwordsPicLib* findSwordPic(const std::string& name);
    // The position of the first sound of that name; 0 when absent.
    int findSoundIndex(const std::string& name) const;
    // Plays the sound library's entry at that index (the first entry when out of range).
    void playSound(int index);
    // Plays the entry of that name; false, and silence, when the library has none.
    bool playNamedSound(const std::string& name);
    // The wave line of that index; none when the HUD has no such line.
    const sWaves* waveLine(int index) const;

    // The layer every entity and shield template lives in (made by loadXML, or on first need).
    eng::Layer* getPlayLayer();

    // --- Status machine and frame (board_status.cpp) ---
    void update(float dt) override;
    // Runs the entry actions of a status and sets its timer to 0.
    void setLevelStatus(int status);
    int getLevelStatus() const { return m_status; }
    // Clears everything of the last run and starts stage 0 (the root sets costs, lives, type,
    // stage -1 and status bsPlay first). Refused (false) when the level list has no level.
    bool StartGame();
    void NextLevel();
    void AddEntityForDeleteFromLevel(cIdol* idol) override;
    void ClearIdolPhisicList();
    // Steps the physics world at the fixed step for the time t, delivering contacts after each step.
    void stepPhysics(float t);
    void stepEntities(float t);
    // Pickups, then the detach list, then the delete list.
    void cleanUp();
    // Joints of every live entity first, then each one's bodies and its removal from the tree.
    void destroyAllLive();
    // The stage record and variant in play; none without levels.
    sLevelVariant* currentVariant();

    // --- Throwing and contacts (board_throw.cpp) ---
    void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event);
    // A throw is possible now: supply left and room in the flight limit.
    bool canThrow() const;
    void refuseTap(cPicture* reason);
    void drawWaitingSword();
    // Whether 0.1 s have passed since the last throwing tap (within a frame's rounding).
    bool throwIntervalPassed() const;
    void create_and_fire_knife(eng::Vec2 point);
    void addNewSworld();
    void ClearNewSworld();
    void SetSword(const std::string& name);
    void updatesuperweapon(int kind, int amount, bool activate);
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void mathContactList();
    void addTorpedoTarget(int kind, cIdol* target, eng::Vec2 point) override;
    void addTorpedoRanel(int kind, cIdol* target, eng::Vec2 point) override;
    void addTorpedoInFail(int kind, cIdol* sword, eng::Vec2 point) override;
    void MinusTorpedaFly() override;
    // Starts the slow-motion bonus status 15 with its clip and "Slow" mark.
    void startSlowMotion();

    // --- Scoring, rewards and lives (board_score.cpp) ---
    void addPoints(eng::Vec2 position, int points, eng::Color3B color);
    void updatePoints(float dt);
    // The stage in play is cleared: status bsStageClear, whose entry counts the boss beaten.
    void chkWin();
    void chkGameOver();
    void MinusLife() override;
    // The boss ship sailed off unsunk: the stage is lost, whatever lives are left.
    void bossSailedOff() override;
    // After a clip that held the stage: the end the stage met meanwhile, cleared or lost.
    void chkStageEnd();
    void AddEntityForDeleteFromShield(cIdol* pickup) override;
    void removeCointFromShield(cIdol* pickup);
    void runbonus(int unused) override;
    void addTorpedoMax();
    // The stage in play is lost: status bsLost, whose entry ends the powers and saves the records.
    void lostStage();

    // --- Feel (board_feel.cpp) ---
    // A ship broke: the field shakes, harder for the boss (not with reduce motion).
    void shakeField(bool boss);
    // A kill: play stops for a blink (not with reduce motion).
    void startHitPause();
    // Buzzes the phone in that pattern when the vibration switch is on.
    void vibrate(const char* pattern);
    // The boss of this stage while it sails: the live enemy with the most life to lose.
    const cIdol* bossShip() const;
    // Runs the shake and the HUD's bomb and boss displays; the share of dt that play runs (less
    // while it is frozen after a kill).
    float stepFeel(float dt);
    // Swords still flying when a stage is lost fly off whole, as at a stage clear.
    void flySwordsOff();

    // --- Waves (board_waves.cpp) ---
    void addNewLevelShips();
    void updateEmitterShips(float dt);
    void EmitterShipsMainMenu(float dt);
    void addNewShip(sLevelShip& line);

    // --- Breaking (board_break.cpp) ---
    void convertToBrokenAnyIdol(cIdol* idol) override;
    void convertIdolToExplosionParts(cIdol* idol);
    void convertToExplosionParts();
    void updateExplosionPartsPos(float dt);
    // Sets direction, spin and clocks of a new part at that position and rotation.
    void launchPart(sExplosionParts& part, eng::Vec2 position, float rotation);

    // The HUD and the root; none on a bare board. The root lets go of them as it goes.
    cBoardView* hud() const { return m_view; }
    cBoardHost* host() const { return m_host; }
    bool superActive() const override { return m_superActive; }
    cEntity* horizon() const override { return m_horizont; }
    void detachScreens() { m_view = nullptr, m_host = nullptr; }

    // Physics and scene.
    b2World* m_world = nullptr;
    float m_fixedStep = 1.0f / 60;
    float m_accumulator = 0;
    eng::Layer* m_playLayer = nullptr;
    eng::Rect m_visible;
    std::vector<sWaves> m_waves;
    eng::MultiTouchListener* m_touchListener = nullptr;

    // Content.
    std::vector<sShieldInLib> m_shields;
    cEntity* m_swordTemplate = nullptr;
    std::vector<sSwordsPicLib> m_swordPics;
    std::vector<sStrategicLib> m_strategics;
    std::vector<sSoundLib> m_sounds;
    std::vector<sBrokenShild> m_broken;
    cPicture* m_pointsTemplate = nullptr;
    cEntity* m_horizont = nullptr;
    eng::ParticleSystem* m_superweapon = nullptr;
    std::vector<sLevelAll> m_levels;
    std::vector<sLevelAll> m_mainMenuLevels;

    // Status and clocks.
    int m_status = bsReset;
    int m_savedStatus = bsReset;
    float m_statusTimer = 0;
    // Summed frame by frame for the whole process: in float, 0.1 s between two taps would come
    // out a hair short after a few minutes and the second tap would be refused.
    double m_totalTime = 0;

    // Run and stage.
    int m_gameType = 0;
    int m_lives = 3;
    int m_continues = 1;
    // Seconds of play left after a continue in which an escape costs no life.
    float m_graceTimer = 0;
    int m_stage = -1;
    int m_variant = 0;
    bool m_boss = false;
    bool m_giftPending = false;
    bool m_bossSunk = false;     // this stage's boss ship was sunk: only then is the boss beaten
    bool m_bossEscaped = false;  // it sailed off: a continue brings it back
    bool m_bossGone = false;     // it sailed off during a clip; the stage is lost when the clip ends
    std::string m_bossName;
    int m_targetsLeft = 0;
    int m_swordSupply = 0;
    int m_swordsInFlight = 0;
    int m_flightLimit = 1;
    int m_score = 0;
    int m_coins = 0;
    int m_slowCharge = 0, m_slowCost = 30;
    bool m_slowMotion = false;
    int m_superCharge = 0, m_superCost = 50;
    bool m_superActive = false;
    double m_lastThrowTime = -1;
    int m_sndCoins = 0, m_sndLevelUp = 0, m_sndMinusLife = 0;
    int m_sndPerfect = 0, m_sndAwesome = 0, m_sndWow = 0;

    // Entities and lists.
    cEnKnife* m_waitingSword = nullptr;
    std::vector<cIdol*> m_live;
    std::vector<cIdol*> m_deleteList;
    std::vector<eng::Node*> m_detachList;
    std::vector<cIdol*> m_pickups;
    std::vector<sPhisicsContact> m_beginContacts;
    std::vector<sPhisicsContact> m_endContacts;
    std::vector<sPoints> m_points;
    std::vector<float> m_comboTimers;
    bool m_killFlag = false;
    std::vector<sExplosionParts> m_parts;
    sBoardTally m_tally;
    sBoardFeel m_feel;

private:
    cBoardView* m_view = nullptr;
    cBoardHost* m_host = nullptr;
};
