#pragma once
// The desktop program's command line. Options live in one table (options.cpp), so a new option
// is one row there and one field here.
#include <string>
#include <vector>

struct ScreenshotRequest {
    unsigned frame = 0;  // frames are counted from 1
    std::string file;
};

struct HostOptions {
    std::string assets;   // empty: the built content beside the program
    std::string dataDir;  // empty: the per-user data directory
    bool headless = false;
    long frames = -1;  // -1: until the window closes (headless: kHeadlessFrames)
    double dt = 0;     // 0: real frame time (headless: 1/60)
    bool seedGiven = false;
    long seed = 0;
    std::string tapsFile;
    std::vector<ScreenshotRequest> screenshots;
    int windowWidth = 0, windowHeight = 0;  // 0: fitted to the screen
    std::string lang;                       // empty: the system language
    bool checkContent = false;              // check the content files and exit
    std::string previewFile;                // empty: the game; else the content file shown in its place
    std::string hostLog;                    // empty: calls across the host bridge are not logged
    bool consent = true;                    // the answer to the ads consent prompt
    bool adsReady = true;                   // false: no rewarded video ever loads
    long stage = 0;                         // 0: the title screen; N: a run starts at stage N (counted from 1)
    bool autoplay = false;                  // the built-in player plays
    long stages = 0;                        // with --autoplay: stop once this many stages have ended; 0: no limit
    std::string reportFile;                 // empty: no run report
    long balanceRuns = 0;                   // 0: the game; N: N seeded bot runs and the per-level table
    std::string recordFile;                 // empty: the window run is not recorded
    std::string replayFile;                 // empty: not a replay
};

constexpr long kHeadlessFrames = 600;

// The frame times a run may step by, from --dt, the window's clock and a record alike, so that
// whatever is recorded replays. A shorter frame would make the run's clock stand still.
constexpr double kMinFrameTime = 1e-6;
constexpr double kMaxFixedFrameTime = 1;
constexpr const char* kFrameTimeRange = "from 0.000001 to 1 second";

// A value as shown in a message: quoted, control bytes as '?', on one line, not too long.
std::string quoted(const std::string& v);

enum class ParseResult { Run, Help, Error };

// On Error, message is one line without the program name.
ParseResult parseOptions(const std::vector<std::string>& args, HostOptions& out, std::string& message);

// The usage text printed by --help.
std::string usageText();
