#pragma once
// The run report: what each stage of a run did, watched from outside the board (its status, its
// counters) once a frame, and written as JSON whenever a stage ends and when the run stops, so a
// run cut short still leaves its report.
#include <string>
#include <vector>

#include "engine/node.h"
#include "game/board/board_tally.h"

struct sStageRecord {
    int run = 1;      // the run it belongs to (each PLAY or restart starts one), from 1
    int stage = 1;    // its place in the run, from 1; a continued stage keeps its place
    int level = 1;    // the level of the level file it played, from 1
    int variant = 0;  // the level's variant drawn, from 0
    bool boss = false;
    bool continued = false;             // played on after a continue
    std::string result = "unfinished";  // "cleared", "lost" or "unfinished"
    double time = 0;                    // seconds of play, pauses left out
    sBoardTally counts;                 // what happened in the stage
    long points = 0;
    int swordsLeft = 0;  // of the stage's supply, when it ended
    int enemies = 0;     // the variant's enemies to dispose of; counts.kills of them were sunk
    bool cleared() const { return result == "cleared"; }
};

// Running sums of the stages written, for the report's totals.
struct sReportTotals {
    long stages = 0, cleared = 0, points = 0;
    double time = 0;
    int runs = 0;
    sBoardTally counts;
    void add(const sStageRecord& s);
};

// The report's text in pieces, so it can be written a stage at a time: the head, each stage
// after its separator, then the tail with the totals. reportJson joins them.
std::string reportHead(long seed);
std::string reportStageSeparator(long stagesBefore);
std::string stageJson(const sStageRecord& s);
std::string reportTail(const sReportTotals& totals);

// The report on disk, a stage at a time: each stage is written over the old tail with the new
// totals after it, so a stage costs the same at the end of a long run as at its start, and the
// file is complete JSON after every write.
class ReportFile {
public:
    ReportFile() = default;
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;
    ~ReportFile();
    // Creates (or empties) the file with a report of no stages; false with one message line
    // when it cannot be written (a directory, no such folder, no permission).
    bool open(const std::string& path, long seed, std::string& message);
    bool append(const sStageRecord& s, std::string& message);
    bool isOpen() const { return fd_ >= 0; }

private:
    bool writeAt(long offset, const std::string& text, std::string& message);

    int fd_ = -1;
    std::string path_;
    long stagesEnd_ = 0;  // where the tail begins
    sReportTotals totals_;
};

// Watches the game root's board every frame it runs.
class RunWatch : public eng::Node {
public:
    // Scheduled for every frame from now on; `file` may be empty (no report is written);
    // `stageLimit` > 0 asks the run to stop once that many stages have ended. `stages` keeps
    // every stage only with `keepStages`; otherwise only the one being played.
    static RunWatch* create(const std::string& file, long seed, long stageLimit, bool keepStages = false);

    void update(float dt) override;
    // Writes the stage still open to the report; false with one message line when the report
    // could not be written, at the start or since. Once only.
    bool finish(std::string& message);
    // Also stop once this many runs have ended in a game over.
    void stopAfterRuns(int runs) { runLimit_ = runs; }
    // Whether the stages (or runs) asked for have all ended.
    bool done() const { return (limit_ > 0 && ended_ >= limit_) || (runLimit_ > 0 && runsEnded_ >= runLimit_); }

    std::vector<sStageRecord> stages;

private:
    void look(float dt);
    void open();
    void close(const char* result);
    void append(const sStageRecord& s);

    ReportFile report_;
    bool keep_ = false;
    bool failed_ = false;
    std::string problem_;
    long limit_ = 0;
    long ended_ = 0;
    bool open_ = false;
    bool runOver_ = true;  // the next stage starts a new run
    bool lastLost_ = false;
    int runs_ = 0, runStage_ = 0;
    int runLimit_ = 0, runsEnded_ = 0;
    sBoardTally atOpen_;
    long scoreAtOpen_ = 0;
};

// The report of these stages as JSON text: every stage, and the totals.
std::string reportJson(const std::vector<sStageRecord>& stages, long seed);
// The sum of the stages' counts.
sBoardTally totalCounts(const std::vector<sStageRecord>& stages);

// For the frame loops: true once a watched run has played the stages it was asked for, or was
// interrupted (SIGINT, SIGTERM).
bool enoughStagesPlayed();
bool runInterrupted();
