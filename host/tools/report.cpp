#include "host/tools/report.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <SDL.h>

#include "engine/ref.h"
#include "game/app/game_root.h"
#include "game/board/board.h"

namespace {

RunWatch* gWatch = nullptr;
volatile std::sig_atomic_t gInterrupted = 0;

// Ctrl-C or a kill ends a headless run at the next frame, so its report is still written. (A
// window already turns them into a close.)
void interrupted(int) { gInterrupted = 1; }

// A paused stage is still the stage it was: its record stays open, without its clock.
bool inStage(int status) { return statusIs(status, stStage) || status == bsPause; }

// The counts as fields: one table serves the stage lines, the totals and the sums.
struct sCountField {
    const char* name;
    long sBoardTally::*count;
};
const sCountField kCountFields[] = {
    {"thrown", &sBoardTally::thrown}, {"hits", &sBoardTally::hits},       {"misses", &sBoardTally::misses},
    {"kills", &sBoardTally::kills},   {"escapes", &sBoardTally::escapes}, {"livesLost", &sBoardTally::livesLost},
    {"combos", &sBoardTally::combos}, {"pickups", &sBoardTally::pickups},
};

sBoardTally difference(const sBoardTally& now, const sBoardTally& before) {
    sBoardTally d;
    for (const sCountField& f : kCountFields) d.*f.count = now.*f.count - before.*f.count;
    return d;
}

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", v);
    return text;
}

std::string countsJson(const sBoardTally& c) {
    std::string out;
    for (const sCountField& f : kCountFields) out += ",\"" + std::string(f.name) + "\":" + std::to_string(c.*f.count);
    return out;
}

}  // namespace

std::string stageJson(const sStageRecord& s) {
    return "{\"run\":" + std::to_string(s.run) + ",\"stage\":" + std::to_string(s.stage) +
           ",\"level\":" + std::to_string(s.level) + ",\"variant\":" + std::to_string(s.variant) +
           ",\"boss\":" + (s.boss ? "true" : "false") + ",\"continued\":" + (s.continued ? "true" : "false") +
           ",\"result\":\"" + s.result + "\",\"cleared\":" + (s.cleared() ? "true" : "false") +
           ",\"time\":" + number(s.time) + countsJson(s.counts) + ",\"points\":" + std::to_string(s.points) +
           ",\"swordsLeft\":" + std::to_string(s.swordsLeft) + ",\"enemies\":" + std::to_string(s.enemies) +
           ",\"sunk\":" + std::to_string(s.counts.kills) + "}";
}

void sReportTotals::add(const sStageRecord& s) {
    ++stages;
    cleared += s.cleared() ? 1 : 0;
    points += s.points;
    time += s.time;
    if (s.run > runs) runs = s.run;
    for (const sCountField& f : kCountFields) counts.*f.count += s.counts.*f.count;
}

std::string reportHead(long seed) { return "{\"seed\":" + std::to_string(seed) + ",\"stages\":["; }

std::string reportStageSeparator(long stagesBefore) { return stagesBefore ? ",\n  " : "\n  "; }

std::string reportTail(const sReportTotals& t) {
    return "],\n\"totals\":{\"runs\":" + std::to_string(t.runs) + ",\"stages\":" + std::to_string(t.stages) +
           ",\"cleared\":" + std::to_string(t.cleared) + ",\"time\":" + number(t.time) + countsJson(t.counts) +
           ",\"points\":" + std::to_string(t.points) + "}}\n";
}

sBoardTally totalCounts(const std::vector<sStageRecord>& stages) {
    sReportTotals sum;
    for (const sStageRecord& s : stages) sum.add(s);
    return sum.counts;
}

std::string reportJson(const std::vector<sStageRecord>& stages, long seed) {
    std::string out = reportHead(seed);
    sReportTotals totals;
    for (const sStageRecord& s : stages) {
        out += reportStageSeparator(totals.stages) + stageJson(s);
        totals.add(s);
    }
    return out + reportTail(totals);
}

RunWatch* RunWatch::create(const std::string& file, long seed, long stageLimit, bool keepStages) {
    RunWatch* w = eng::make<RunWatch>();
    if (!file.empty() && !w->report_.open(file, seed, w->problem_)) w->failed_ = true;
    w->keep_ = keepStages;
    w->limit_ = stageLimit;
    w->scheduleUpdate();
    gWatch = w;
    std::signal(SIGINT, interrupted);
    std::signal(SIGTERM, interrupted);
    return w;
}

void RunWatch::update(float dt) { look(dt); }

void RunWatch::look(float dt) {
    cGameRoot* root = cGameRoot::m_this;
    if (!root || !root->board) return;
    int status = root->board->getLevelStatus();
    if (open_) {
        sStageRecord& s = stages.back();
        if (status != bsPause) s.time += dt;
        // Kept up to date, so a run that stops mid-stage still tells what the stage did.
        s.counts = difference(root->board->m_tally, atOpen_);
        s.points = root->board->m_score - scoreAtOpen_;
        s.swordsLeft = root->board->m_swordSupply;
        if (statusIs(status, stCleared))
            close("cleared");
        else if (statusIs(status, stLost))
            close("lost");
        else if (!inStage(status))
            close("unfinished");
    }
    bool over = statusIs(status, stRunOver);
    if (!open_ && over && !runOver_) {
        runOver_ = true;
        ++runsEnded_;
    }
    if (!open_ && inStage(status) && status != bsPause) open();
}

void RunWatch::open() {
    cBoard& b = *cGameRoot::m_this->board;
    sStageRecord s;
    if (runOver_) {
        ++runs_;
        runStage_ = 1;
    } else if (!lastLost_) {
        ++runStage_;
    }
    s.continued = !runOver_ && lastLost_;
    s.run = runs_;
    s.stage = runStage_;
    s.level = b.m_stage + 1;
    s.variant = b.m_variant;
    s.boss = b.m_boss;
    if (const sLevelVariant* v = b.currentVariant()) s.enemies = v->m_countEnemy;
    stages.push_back(s);
    atOpen_ = b.m_tally;
    scoreAtOpen_ = b.m_score;
    open_ = true;
    runOver_ = false;
}

void RunWatch::close(const char* result) {
    sStageRecord& s = stages.back();
    s.result = result;
    open_ = false;
    lastLost_ = s.result != std::string("cleared");
    if (s.result == std::string("unfinished")) {
        runOver_ = true;
        ++runsEnded_;
    }
    ++ended_;
    append(s);
    // Once on disk (or not asked for), a stage needs no place in memory: a long run stays flat.
    if (!keep_) stages.clear();
    // A window run ends as if closed; the headless loop asks enoughStagesPlayed().
    if (done() && SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
}

bool RunWatch::finish(std::string& message) {
    if (gWatch == this) gWatch = nullptr;
    unscheduleUpdate();
    // The stage still open when the run stops is told as it stood.
    if (open_) {
        open_ = false;
        append(stages.back());
        if (!keep_) stages.clear();
    }
    if (failed_) message = problem_;
    return !failed_;
}

// A failure is told once, at the end; the stages after it are not written.
void RunWatch::append(const sStageRecord& s) {
    if (report_.isOpen() && !failed_ && !report_.append(s, problem_)) failed_ = true;
}

bool enoughStagesPlayed() { return gWatch && (gInterrupted || gWatch->done()); }

bool runInterrupted() { return gInterrupted; }
