#include "host/tools/balance.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include <dirent.h>
#include <unistd.h>

#include "engine/director.h"
#include "engine/files.h"
#include "game/app/app_delegate.h"
#include "game/base/play_rules.h"
#include "game/bot/bot.h"
#include "game/app/game_root.h"
#include "game/profile/profile.h"
#include "host/services/desktop_host.h"
#include "host/tools/run.h"
#include "host/core/setup.h"

namespace {

// A run the bot cannot finish in this much play (it never should) is cut off.
constexpr long kRunFrameLimit = 60L * 60 * 60;

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double mean(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return v.empty() ? 0 : sum / double(v.size());
}

// A scratch save directory of its own for each run, so no run starts from another's progress.
struct ScratchDir {
    std::string path;
    ScratchDir() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/bladetide-balance-XXXXXX";
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~ScratchDir() {
        if (path.empty()) return;
        if (DIR* d = opendir(path.c_str())) {
            while (dirent* e = readdir(d))
                if (e->d_name[0] != '.') std::remove((path + "/" + e->d_name).c_str());
            closedir(d);
        }
        rmdir(path.c_str());
    }
};

// One run from the title screen to its game over; its stages.
// What one run earned, for the shop's prices: the balances at the game over less those at PLAY
// (the first day's chest is not the run's).
struct sRunTakings {
    std::vector<double> coins, diamonds;
};

bool playOneRun(const HostOptions& o, long seed, int run, std::vector<sStageRecord>& stages, sRunTakings& takings,
                std::string& message) {
    ScratchDir scratch;
    if (scratch.path.empty()) {
        message = "cannot make a scratch directory for the balance runs";
        return false;
    }
    eng::FileUtils::instance().setWritablePath(scratch.path);
    srand48(seed);
    DesktopHost host({o.consent, o.adsReady, false});
    installHostBridge(&host);
    setUpAudio(true);
    bool ok = false;
    // With --stage every run starts there, so the later levels are measured by as many tries.
    cGameRoot::requestedStage = int(o.stage) - 1;
    {
        auto app = std::make_unique<AppDelegate>();
        cBot* bot = cBot::create();
        bot->retain();
        // --stages cuts each run short, for a look at the levels where --stage starts it.
        RunWatch* watch = RunWatch::create("", seed, o.stages, true);
        watch->retain();
        watch->stopAfterRuns(1);
        if (launchGame(app.get(), false, int(kFieldWidth), int(kFieldHeight))) {
            eng::Director& director = eng::Director::instance();
            float dt = float(o.dt > 0 ? o.dt : 1.0 / 60);
            for (long frame = 0; frame < kRunFrameLimit && !enoughStagesPlayed(); ++frame) director.drawFrame(dt);
            if (const cGameRoot* root = cGameRoot::m_this) {
                takings.coins.push_back(root->profile->gold - root->runStartGold);
                takings.diamonds.push_back(root->profile->diamonds - root->runStartDiamonds);
            }
            ok = true;
        } else {
            message = "the game did not start";
        }
        tearDownEngine();
        std::string ignored;
        watch->finish(ignored);
        // A run cut short by an interruption would count its last stage as lost.
        for (sStageRecord s : watch->stages) {
            if (runInterrupted()) break;
            s.run = run;
            stages.push_back(s);
        }
        watch->release();
        bot->release();
    }
    installHostBridge(nullptr);
    return ok;
}

}  // namespace

std::vector<sLevelBalance> balanceTable(const std::vector<sStageRecord>& stages, int firstLevel) {
    struct Seen {
        sLevelBalance row;
        std::vector<double> times, swords, enemies, sunk;
    };
    std::map<int, Seen> levels;
    for (const sStageRecord& s : stages) {
        // The first try at each level of the first lap: later laps and continues say less.
        if (s.continued || s.level - s.stage != firstLevel - 1) continue;
        Seen& seen = levels[s.level];
        seen.row.level = s.level;
        seen.row.boss = s.boss;
        ++seen.row.reached;
        seen.enemies.push_back(s.enemies);
        seen.sunk.push_back(double(s.counts.kills));
        if (!s.cleared()) continue;
        ++seen.row.cleared;
        seen.times.push_back(s.time);
        seen.swords.push_back(s.swordsLeft);
    }
    std::vector<sLevelBalance> table;
    for (auto& [level, seen] : levels) {
        seen.row.medianTime = median(seen.times);
        seen.row.medianSwords = median(seen.swords);
        seen.row.medianEnemies = median(seen.enemies);
        seen.row.medianSunk = median(seen.sunk);
        table.push_back(seen.row);
    }
    return table;
}

std::string balanceText(const std::vector<sLevelBalance>& table, long runs) {
    std::string out = std::to_string(runs) + " runs\n";
    out += "level  boss  reached  cleared  rate    median time  median swords left  enemies  median sunk\n";
    for (const sLevelBalance& r : table) {
        char line[160];
        double rate = r.reached ? 100.0 * r.cleared / r.reached : 0;
        std::snprintf(line, sizeof line, "%5d  %-4s  %7d  %7d  %5.1f%%  %9.1f s  %18.1f  %7.1f  %11.1f\n", r.level,
                      r.boss ? "boss" : "", r.reached, r.cleared, rate, r.medianTime, r.medianSwords, r.medianEnemies,
                      r.medianSunk);
        out += line;
    }
    return out;
}

std::string takingsText(const std::vector<double>& coins, const std::vector<double>& diamonds) {
    char line[160];
    std::snprintf(line, sizeof line,
                  "taken per run: median %.0f coins, %.0f diamonds; mean %.1f coins, %.1f diamonds\n", median(coins),
                  median(diamonds), mean(coins), mean(diamonds));
    return line;
}

int runBalance(const HostOptions& o, std::ostream& out) {
    std::vector<sStageRecord> stages;
    std::string message;
    long first = o.seedGiven ? o.seed : 1;
    long runs = 0;
    sRunTakings takings;
    // Interrupted, it tells the runs it has finished.
    for (; runs < o.balanceRuns && !runInterrupted(); ++runs)
        if (!playOneRun(o, first + runs, int(runs + 1), stages, takings, message)) {
            reportError(message);
            return 1;
        }
    out << balanceText(balanceTable(stages, o.stage > 0 ? int(o.stage) : 1), runs);
    out << takingsText(takings.coins, takings.diamonds);
    if (!o.reportFile.empty()) {
        // Every run's stages, for a closer look than the table gives.
        FILE* f = std::fopen(o.reportFile.c_str(), "w");
        std::string text = reportJson(stages, first);
        if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fclose(f) != 0) {
            reportError("cannot write report " + o.reportFile);
            return 1;
        }
    }
    return 0;
}
