// The daily streak: a day's reward is due a day after the last one was collected, the streak goes
// on to its next day while no more than two days have passed, and starts over at day one after.
// Collecting pays and saves in one step before the chest's clip starts, so a game closed during
// the clip keeps the reward, and one closed before the tap offers the same day again.
#include <cstdint>
#include <string>

#include "engine/clock.h"
#include "game/app/game_root.h"
#include "game/menus/main_menu.h"
#include "game/menus/streak_menu.h"
#include "game/platform/ads_control.h"
#include "game/profile/profile.h"

namespace {

constexpr int64_t kDaySeconds = 24 * 60 * 60;
constexpr int64_t kMissedSeconds = 2 * kDaySeconds;

// The day the calendar offers: the one after the last collected, or day one after a day missed.
// A save from before the streak counted every chest; its count still lands within the week.
int dueDay(const cProfile& p, int64_t now) {
    int64_t stamp = p.dailyBonusTime;
    if (stamp == 0 || now - stamp > kMissedSeconds || p.rewardsDay <= 0) return 1;
    return p.rewardsDay % cStreakMenu::kDays + 1;
}

// A reward `n` times over, held within the profile's counters however the content sets it.
int times(int amount, int n) {
    int64_t total = int64_t(cProfile::addToCounter(0, amount)) * n;
    return total > cProfile::kMaxCounter ? cProfile::kMaxCounter : int(total);
}

}  // namespace

bool cGameRoot::streakDue(int64_t stamp, int64_t now) {
    return stamp <= now && (stamp == 0 || now - stamp >= kDaySeconds);
}

void cGameRoot::chkDailyBonus() {
    if (mainMenu->bonus) return;
    // In 64 bits: a stamp from a hostile save must not overflow the difference.
    int64_t now = eng::wallClock();
    int64_t stamp = profile->dailyBonusTime;
    // A clock set back before the last collection gives nothing and starts the wait again from now.
    if (stamp > now) {
        profile->dailyBonusTime = cProfile::clampStamp(now);
        profile->saveProgress();
        return;
    }
    if (!streakDue(stamp, now)) return;
    mainMenu->holdForStreak();
    streakMenu->ShowMenu(dueDay(*profile, now));
}

void cGameRoot::collectStreak(int n) {
    if (!streakMenu->waiting()) return;
    int day = streakMenu->today;
    const sStreakReward& reward = streakMenu->reward(day);
    int gold = times(reward.gold, n);
    int diamonds = times(reward.diamonds, n);
    profile->dailyBonusTime = cProfile::clampStamp(eng::wallClock());
    profile->rewardsDay = day;
    profile->plusGold(gold);
    profile->plusDiamond(diamonds);
    profile->saveProgress();
    streakRewardOpen = false;
    streakMenu->HideMenu();
    mainMenu->startBonus(gold, diamonds, gold > 0 ? streakMenu->coinPlate : streakMenu->diamondPlate, reward.clipScale);
    profile->SendStatistic("qelDailyStreak", std::to_string(day));
}

void cGameRoot::clickStreakCollect(int, void*, eng::Touch*, eng::Event*) { m_this->collectStreak(1); }

void cGameRoot::clickStreakDouble(int, void*, eng::Touch*, eng::Event*) {
    cGameRoot& r = *m_this;
    if (!r.streakMenu->waiting() || r.adsControl->isVideoAdsReady() != 1) return;
    r.streakRewardOpen = true;
    r.adsControl->rewardCallback = AdRewardsStreak;
    r.adsControl->showRewardsDontStop();
    r.profile->SendStatistic("qeladsClickStreakDouble", "ok");
}

// One video, one doubled day: a reward that comes when no calendar waits for it grants nothing.
void cGameRoot::AdRewardsStreak() {
    cGameRoot& r = *m_this;
    if (!r.streakRewardOpen) return;
    r.collectStreak(2);
}
