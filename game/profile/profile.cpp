#include "game/net/qel_convert.h"
#include "game/profile/profile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/device.h"
#include "engine/director.h"
#include "game/audio/music_control.h"
#include "game/base/host_bridge.h"
#include "game/base/play_rules.h"
#include "game/profile/localize.h"
#include "game/xml/xml.h"

namespace {

// The one door usage events leave the game through: the host's analytics method. Without a
// host, or without that method, the call is skipped.
void forwardUsageEventToHost(const std::string& name, const std::string& value) { hostTell(kSendEvent, {name, value}); }

// The music controller asks the profile for the switches it starts with and saves its toggles
// through it; it reaches whichever profile is live at the time.
void connectSoundSwitches() {
    sSoundSwitches s;
    s.isMusicPlayEnable = [] { return !cProfile::m_this || cProfile::m_this->isMusicPlayEnable(); };
    s.isSoundPlayEnable = [] { return !cProfile::m_this || cProfile::m_this->isSoundPlayEnable(); };
    s.setMusicPlay = [](bool on) {
        if (cProfile::m_this) cProfile::m_this->setMusicPlay(on);
    };
    s.setSoundPlay = [](bool on) {
        if (cProfile::m_this) cProfile::m_this->setSoundPlay(on);
    };
    cMusicControl::connectSwitches(s);
}

}  // namespace

// Visible height in design units minus the design height, truncated toward zero. A window not
// yet measured has no extra height rather than a division by zero.
int cProfile::measureExtraHeight() {
    eng::Director& d = eng::Director::instance();
    eng::Size frame = d.frameSize();
    float designWidth = d.designSize().width;
    if (!(frame.width > 0) || !(designWidth > 0)) return 0;
    // Height x (design width / width): the same ratio, without the rounding of 1080 / 750 that
    // would put a 2340-pixel screen one unit short of its 1625.
    double extra = double(frame.height) * designWidth / frame.width - kFieldHeight;
    return std::isfinite(extra) && std::fabs(extra) < 1e9 ? int(std::trunc(extra)) : 0;
}

cProfile::cProfile() {
    m_this = this;
    // A profile draws nothing: it must not widen the cascade box of the root it hangs under.
    setContentSize(eng::Size());
    extraHeight = measureExtraHeight();
    visibleHeight = int(kFieldHeight) + extraHeight;
    connectSoundSwitches();
    SendStatistic("qelAppRun", "CreateID");
}

cProfile::~cProfile() {
    if (m_this == this) cMusicControl::disconnectSwitches();
    delete document;
}

int cProfile::addToCounter(int counter, int amount) {
    int64_t sum = int64_t(counter) + amount;
    return int(std::clamp<int64_t>(sum, 0, kMaxCounter));
}

int cProfile::clampStamp(int64_t seconds) { return int(std::clamp<int64_t>(seconds, 0, INT32_MAX)); }

bool cProfile::fistrun() {
    if (firstRun == 0) {
        SendStatistic("qelReturn", cQelConvert::convert_int_to_txt_string(bestScore));
        firstLaunch = false;
        return false;
    }
    uniqueId.clear();
    firstLaunch = true;
    language = 0;
    language = cLocalize::gameLanguage(eng::Device::language());
    firstRun = 0;
    saveProgress();
    SendStatistic("qelFirstRun", "ok");
    return true;
}

void cProfile::UpdateStageScore(int stage, int score) {
    newBestScore = false;
    if (bestScore < score) {
        bestScore = score;
        newBestScore = true;
    }
    if (bestStage < stage) bestStage = stage;
}

bool cProfile::BossBattle(const std::string& bossName, bool won) {
    for (sBossRecord& boss : bosses) {
        if (boss.Name != bossName) continue;
        bool notBeatenBefore = !boss.Open;
        if (won) {
            boss.Open = true;
            boss.Win = addToCounter(boss.Win, 1);
            saveProgress();
        } else {
            boss.Losing = addToCounter(boss.Losing, 1);
        }
        return notBeatenBefore;
    }
    return false;
}

std::string cProfile::GetBossName(const std::string& bossName) const {
    for (const sBossRecord& boss : bosses)
        if (boss.Name == bossName) return boss.GameName;
    return "";
}

std::string cProfile::GetBossSword(const std::string& bossName) const {
    for (const sBossRecord& boss : bosses)
        if (boss.Name == bossName) return boss.Sword;
    return "";
}

void cProfile::setMusicPlay(bool on) {
    musicOn = on;
    saveProgress();
}

void cProfile::setSoundPlay(bool on) {
    soundOn = on;
    saveProgress();
}

void cProfile::setVibration(bool on) {
    vibrationOn = on;
    saveProgress();
}

void cProfile::setReduceMotion(bool on) {
    reduceMotion = on;
    saveProgress();
}

void cProfile::SendStatistic(const std::string& name, const std::string& value) {
    if (!statisticEnabled) return;
    forwardUsageEventToHost(name, value);
}
