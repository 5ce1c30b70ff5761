#pragma once
// The player's profile: everything the game remembers between launches (coins, diamonds, best
// results, the equipped sword, the settings switches, the language, per-boss results), kept in
// the save file "xml/datag.xml". The packaged copy gives the defaults; the copy in the writable
// directory is the live one. It also carries the screen's extra height for layout, the
// first-launch handling, and the gate every usage event leaves the game through.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/layer.h"
#include "game/base/play_rules.h"
#include "game/base/singleton.h"

class cXml;

struct sBossRecord {
    std::string Name;
    bool Open = false;  // beaten at least once
    int Win = 0;
    int Losing = 0;
    std::string GameName;  // the name shown to the player
    std::string Sword;     // the look its first defeat gives; content, never saved
};

struct sVideoItem {
    std::string Name;
    int Count = 0;
};

class cProfile : public eng::Layer, public cSingleton<cProfile> {
public:
    // Becomes the singleton, measures the screen and connects the sound switches.
    cProfile();
    ~cProfile() override;

    // Loads the live save, or replaces it with the packaged defaults when the versions differ.
    void ChkVersion(const std::string& name);
    void loadProgress();
    void saveProgress();
    // Handles the first launch once; true in the launch that did.
    bool fistrun();

    void UpdateStageScore(int stage, int score);
    void plusGold(int amount) { gold = addToCounter(gold, amount); }
    void plusDiamond(int amount) { diamonds = addToCounter(diamonds, amount); }
    // Records a boss fight; true when the boss had not been beaten before this call.
    bool BossBattle(const std::string& bossName, bool won);
    std::string GetBossName(const std::string& bossName) const;
    // The sword look the boss's first defeat gives; empty for a boss that gives none.
    std::string GetBossSword(const std::string& bossName) const;

    // Each stores the switch and saves at once.
    void setMusicPlay(bool on);
    void setSoundPlay(bool on);
    void setVibration(bool on);
    // Off: the field shakes when a ship breaks and play stops a blink on a kill.
    void setReduceMotion(bool on);
    bool isMusicPlayEnable() const { return musicOn; }
    bool isSoundPlayEnable() const { return soundOn; }
    bool isVibrationEnable() const { return vibrationOn; }
    bool isReduceMotion() const { return reduceMotion; }

    // Forwards the event to the host's analytics once usage events are enabled; drops it before.
    void SendStatistic(const std::string& name, const std::string& value);

    int gold = 0;
    int diamonds = 0;
    int bestStage = 0;
    int bestScore = 0;
    bool newBestScore = false;
    bool soundOn = false;
    bool musicOn = false;
    bool vibrationOn = false;
    bool reduceMotion = false;
    int rewardsDay = 0;
    int dailyBonusTime = 0;  // seconds since 1970
    std::string selectSword;
    int language = 0;
    int version = 0;
    int firstRun = 0;
    int countPlay = 0;
    int showRate = 0;
    // The first-run guide's steps and first-sight captions already shown, one bit each
    // (eGuideSeen); a save without it shows them all.
    int guideSeen = 0;
    std::string uniqueId;
    bool statisticEnabled = false;
    bool firstLaunch = false;
    std::vector<std::string> swords;
    std::vector<sBossRecord> bosses;
    std::vector<sVideoItem> videoItems;
    cXml* document = nullptr;
    int extraHeight = 0;
    // Visible height in design units minus the design height, truncated toward zero (0 before the
    // window is measured): how far the game's layer is lifted on a taller screen.
    static int measureExtraHeight();
    int visibleHeight = int(kFieldHeight);
    float strategySpeedFactor = 0.3f;

    // Counters (coins, diamonds, games, bests, boss results, video items) stay within 0 and this,
    // far enough from int's end that the HUD's sums of them cannot overflow either.
    static constexpr int kMaxCounter = 999999999;
    // The counter plus the amount, held within 0 and kMaxCounter.
    static int addToCounter(int counter, int amount);
    // A time in seconds since 1970 as the save holds it: from 0 (never) to int's end.
    static int clampStamp(int64_t seconds);
    // The save's name among the content files; its live copy lives in the writable directory.
    static constexpr const char* kSaveFile = "xml/datag.xml";
    // The last daily collection the save at this full path holds, as a loaded profile reads it
    // (0: none, or no save that can be read).
    static int64_t savedDailyBonusTime(const std::string& fullPath);
    // The largest save file read: a real one is a few kilobytes, and a bigger file is not one the
    // game wrote (it is set aside as unreadable, never loaded into memory whole).
    static constexpr long kMaxSaveBytes = 1L << 20;

private:
    // Saves the document, telling once of a failure until a save succeeds again.
    void writeDocument();
    bool saveFailureReported = false;
};
