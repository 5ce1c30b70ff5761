/*
 * Watches the board on every update, turns what it sees into stage records and writes them as a
 * JSON report. look() opens a record when a stage starts, refreshes it while the stage runs and
 * closes it on a result, and each close rewrites the report file if one is named. Counts and
 * points are the board's running values minus a snapshot taken at opening. A global pointer to the
 * watch and a signal flag let the game loop ask whether to stop.
 */
#include "host/report.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <SDL.h>

#include "engine/ref.h"
#include "game/app/game_root.h"
#include "game/board/board.h"

namespace {

// Set by create() and cleared by finish(). While it is null, enoughStagesPlayed() answers false,
// even after an interrupt.
RunWatch* gWatch = nullptr;
// A signal handler may portably write just this kind of variable; nothing here sets it back to 0.
volatile std::sig_atomic_t gInterrupted = 0;

// Ctrl-C or a kill ends a headless run at the next frame, so its report is still written. (A
// window already turns them into a close.)
void interrupted(int) { gInterrupted = 1; }

// Pause counts as being in a stage, so pausing keeps the open record; look() excludes it again
// when deciding whether to open one.
bool inStage(int status) {
    return status == bsPlay || status == bsBossIntro || status == bsBonusSlow || status == bsBonusSword ||
           status == bsBonusLife || status == bsPause;
}

bool clearedStatus(int status) {
    return status == bsStageClear || status == bsPrize || status == bsGiveSword || status == bsNextStage;
}

// A continue offer is already a loss. If the player goes on, open() starts a second record for the
// same stage, marked as continued.
bool lostStatus(int status) {
    return status == bsLost || status == bsContinueOffer || status == bsGameOver || status == bsAfterGameOver ||
           status == bsDeclineContinue;
}

// The counts as fields: one table serves the stage lines, the totals and the sums.
struct sCountField {
    const char* name;
    long sBoardTally::*count;
};
// A tally field left out of this table would be missing from the JSON, the differences and the
// sums alike.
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

// Every pair starts with a comma, so the text has to follow another member of the object.
std::string countsJson(const sBoardTally& c) {
    std::string out;
    for (const sCountField& f : kCountFields) out += ",\"" + std::string(f.name) + "\":" + std::to_string(c.*f.count);
    return out;
}

// The result is inserted without escaping, so close() must be given plain words. Kills appear
// twice, once among the counts and once as "sunk".
std::string stageJson(const sStageRecord& s) {
    return "{\"run\":" + std::to_string(s.run) + ",\"stage\":" + std::to_string(s.stage) +
           ",\"level\":" + std::to_string(s.level) + ",\"variant\":" + std::to_string(s.variant) +
           ",\"boss\":" + (s.boss ? "true" : "false") + ",\"continued\":" + (s.continued ? "true" : "false") +
           ",\"result\":\"" + s.result + "\",\"cleared\":" + (s.cleared() ? "true" : "false") +
           ",\"time\":" + number(s.time) + countsJson(s.counts) + ",\"points\":" + std::to_string(s.points) +
           ",\"swordsLeft\":" + std::to_string(s.swordsLeft) + ",\"enemies\":" + std::to_string(s.enemies) +
           ",\"sunk\":" + std::to_string(s.counts.kills) + "}";
}

}  // namespace

sBoardTally totalCounts(const std::vector<sStageRecord>& stages) {
    sBoardTally sum;
    for (const sStageRecord& s : stages)
        for (const sCountField& f : kCountFields) sum.*f.count += s.counts.*f.count;
    return sum;
}

std::string reportJson(const std::vector<sStageRecord>& stages, long seed) {
    std::string out = "{\"seed\":" + std::to_string(seed) + ",\"stages\":[";
    long cleared = 0, points = 0;
    double time = 0;
    int runs = 0;
    for (size_t i = 0; i < stages.size(); ++i) {
        const sStageRecord& s = stages[i];
        out += (i ? ",\n  " : "\n  ") + stageJson(s);
        cleared += s.cleared() ? 1 : 0;
        points += s.points;
        time += s.time;
        // Stages of one run share its number, so the highest number is the total: records of runs
        // 1, 1 and 2 give 2.
        if (s.run > runs) runs = s.run;
    }
    out += "],\n\"totals\":{\"runs\":" + std::to_string(runs) + ",\"stages\":" + std::to_string(stages.size()) +
           ",\"cleared\":" + std::to_string(cleared) + ",\"time\":" + number(time) + countsJson(totalCounts(stages)) +
           ",\"points\":" + std::to_string(points) + "}}\n";
    return out;
}

RunWatch* RunWatch::create(const std::string& file, long seed, long stageLimit) {
    RunWatch* w = eng::make<RunWatch>();
    w->file_ = file;
    w->seed_ = seed;
    w->limit_ = stageLimit;
    w->scheduleUpdate();
    gWatch = w;
    // From here on these signals just raise the flag, and the program stops when its loop notices.
    std::signal(SIGINT, interrupted);
    std::signal(SIGTERM, interrupted);
    return w;
}

void RunWatch::update(float dt) { look(dt); }

// The status is read once, so a record never closes and another opens in the same call: closing
// needs a status outside inStage(), opening one inside it.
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
        if (clearedStatus(status))
            close("cleared");
        else if (lostStatus(status))
            close("lost");
        else if (!inStage(status))
            close("unfinished");
    }
    // Catches a run that ends after its last record was closed, such as a continue offer followed
    // by game over. runOver_ keeps later frames, or a close as "unfinished" just above, from
    // counting the same end twice.
    bool over = status == bsMenuDemo || status == bsGameOver || status == bsAfterGameOver;
    if (!open_ && over && !runOver_) {
        runOver_ = true;
        ++runsEnded_;
    }
    if (!open_ && inStage(status) && status != bsPause) open();
}

// Needs the board that look() has checked. The stage number restarts at 1 after a run has ended,
// stays after a loss and otherwise goes up: stage 1 cleared, stage 2 lost and then continued gives
// records 1, 2, 2.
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
    // The baseline for look(): a score of 1500 now and 1800 later makes 300 points for this stage.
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
    // Leaving in mid-stage ends the run as well, so the next record begins a new run.
    if (s.result == std::string("unfinished")) {
        runOver_ = true;
        ++runsEnded_;
    }
    ++ended_;
    // A failure here is not told, because finish() writes the report again and passes its message
    // on.
    std::string ignored;
    if (!file_.empty()) write(ignored);
    // A window run ends as if closed; the headless loop asks enoughStagesPlayed().
    if (done() && SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
}

// A stage still open is not closed, so its record keeps its initial result along with the latest
// counts. Without a file name there is nothing to write, and that counts as success.
bool RunWatch::finish(std::string& message) {
    open_ = false;
    if (gWatch == this) gWatch = nullptr;
    unscheduleUpdate();
    return file_.empty() || write(message);
}

// A new file takes the old one's place whole, so a reader never sees half a report.
bool RunWatch::write(std::string& message) const {
    // The temporary file sits beside the target because rename() cannot move a file across file
    // systems.
    std::string tmp = file_ + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "w");
    std::string text = reportJson(stages, seed_);
    bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // Buffered data may reach the disk only at fclose(), so its failure counts as a failed write
    // too.
    if (f && std::fclose(f) != 0) ok = false;
    if (ok && std::rename(tmp.c_str(), file_.c_str()) == 0) return true;
    message = "cannot write report " + file_ + ": " + std::strerror(errno);
    std::remove(tmp.c_str());
    return false;
}

bool enoughStagesPlayed() { return gWatch && (gInterrupted || gWatch->done()); }

bool runInterrupted() { return gInterrupted; }
