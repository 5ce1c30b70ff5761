/*
 * Turns the command line into HostOptions by way of one table. parseOptions looks each argument up
 * in kOptions, finds its value and hands it to the row's apply function, which checks and stores
 * it or writes a message. After the last argument combinationProblem refuses options that clash.
 * usageText prints the same table, so a new row is parsed and documented at once. The first
 * problem ends the parse, and what was stored before it stays in the output, so the options are
 * complete only when the result is Run.
 */
#include "host/core/options.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// The whole text as a decimal whole number in [lo, hi].
bool wholeNumber(const std::string& text, long lo, long hi, long& out) {
    // strtol by itself would skip leading blanks and take a plus sign, so the first character is
    // checked here. A lone "-" gets past this line but fails below, since strtol then stops at the
    // "-" itself.
    if (text.empty() || !(text[0] == '-' || (text[0] >= '0' && text[0] <= '9'))) return false;
    // strtol reports overflow through errno and leaves it alone on success, so an old value would
    // look like a failure.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

// The whole text as a finite number. Any form strtod reads will do, such as "1e-2"; "nan", "inf"
// and numbers too large for a double fail the finite test. On failure out keeps its value.
bool decimalNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (*end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

}  // namespace

// Prepares user input for a one-line message. Up to 80 bytes are shown whole, longer text keeps
// its first 77 and gets three dots. Control characters become '?', so a newline in the input
// cannot break the line.
std::string quoted(const std::string& v) {
    std::string shown = v.size() > 80 ? v.substr(0, 77) + "..." : v;
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
    return "'" + shown + "'";
}

namespace {

// Case does not matter. Five bytes is the least that leaves a name before the extension: "a.PNG"
// passes, ".png" alone does not.
bool endsWithPng(const std::string& file) {
    if (file.size() < 5) return false;
    std::string ext = file.substr(file.size() - 4);
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".png";
}

using Apply = bool (*)(HostOptions&, const std::string& value, std::string& message);

// One option. For a switch, parseOptions refuses a value and gives apply an empty string. An apply
// that returns false must have set the message, because parseOptions adds none of its own.
struct OptionRow {
    const char* name;
    const char* value;  // the value's name in the usage text; none for a switch
    const char* help;
    Apply apply;
};

// Only emptiness is tested here, not whether the directory exists.
bool needDir(const std::string& v, const char* what, std::string& message) {
    if (!v.empty()) return true;
    message = std::string(what) + " needs a directory";
    return false;
}

// The usage text lists the options in this order. The lambdas must stay without captures, or they
// no longer convert to the plain function pointer Apply. An option given twice is applied twice:
// the later value replaces the earlier one, except for --screenshot, which adds to a list.
const OptionRow kOptions[] = {
    {"--check-content", nullptr, "check every content file, print one line per problem, exit 1 if any",
     [](HostOptions& o, const std::string&, std::string&) {
         o.checkContent = true;
         return true;
     }},
    {"--assets", "DIR", "the content root (default: the built content beside the program)",
     [](HostOptions& o, const std::string& v, std::string& m) {
         o.assets = v;
         return needDir(v, "--assets", m);
     }},
    {"--data-dir", "DIR", "where the save file lives (default: the per-user data directory)",
     [](HostOptions& o, const std::string& v, std::string& m) {
         o.dataDir = v;
         return needDir(v, "--data-dir", m);
     }},
    {"--headless", nullptr, "no window: null renderer, virtual audio, fixed frame time",
     [](HostOptions& o, const std::string&, std::string&) {
         o.headless = true;
         return true;
     }},
    {"--frames", "N", "stop after N frames (headless default 600)",
     [](HostOptions& o, const std::string& v, std::string& m) {
         // Zero is accepted here, and wholeNumber writes the field only on success.
         if (wholeNumber(v, 0, INT_MAX, o.frames)) return true;
         m = "--frames needs a whole number of frames, got " + quoted(v);
         return false;
     }},
    {"--dt", "SECONDS", "fixed frame time (headless default 1/60)",
     [](HostOptions& o, const std::string& v, std::string& m) {
         // decimalNumber has to come first, because the range tests read the o.dt it has just
         // filled.
         if (decimalNumber(v, o.dt) && o.dt >= kMinFrameTime && o.dt <= kMaxFixedFrameTime) return true;
         m = std::string("--dt needs a frame time ") + kFrameTimeRange + ", got " + quoted(v);
         return false;
     }},
    {"--seed", "N", "seed of the game's randomness, for repeatable runs",
     [](HostOptions& o, const std::string& v, std::string& m) {
         // The flag tells a given seed of 0 from no seed at all.
         o.seedGiven = wholeNumber(v, 0, LONG_MAX, o.seed);
         if (!o.seedGiven) m = "--seed needs a whole number from 0, got " + quoted(v);
         return o.seedGiven;
     }},
    {"--taps", "FILE", "scripted input, one event a line: FRAME down|move|up X Y",
     [](HostOptions& o, const std::string& v, std::string& m) {
         o.tapsFile = v;
         if (v.empty()) m = "--taps needs a file";
         return !v.empty();
     }},
    {"--screenshot", "FRAME:FILE.png", "write that frame as PNG (needs a display); repeatable",
     [](HostOptions& o, const std::string& v, std::string& m) {
         // The first colon divides the value, so the file name may hold more of them: "12:a:b.png"
         // means frame 12 and the file "a:b.png".
         size_t colon = v.find(':');
         long frame = 0;
         ScreenshotRequest r;
         if (colon != std::string::npos && wholeNumber(v.substr(0, colon), 1, INT_MAX, frame)) {
             r.frame = unsigned(frame);
             r.file = v.substr(colon + 1);
         }
         // Accepted frames start at 1, so a frame of 0 here stands for a missing colon or a
         // refused number.
         if (r.frame == 0 || !endsWithPng(r.file)) {
             m = "--screenshot needs FRAME:FILE.png with FRAME from 1, got " + quoted(v);
             return false;
         }
         o.screenshots.push_back(r);
         return true;
     }},
    {"--window", "WxH", "window size in pixels (default: fitted to the screen)",
     [](HostOptions& o, const std::string& v, std::string& m) {
         // The separator is a lower-case x: "1280x720" gives 1280 and 720. Both numbers are read
         // into locals first, so a bad height does not leave a new width behind.
         size_t x = v.find('x');
         long w = 0, h = 0;
         if (x != std::string::npos && wholeNumber(v.substr(0, x), 16, 16384, w) &&
             wholeNumber(v.substr(x + 1), 16, 16384, h)) {
             o.windowWidth = int(w);
             o.windowHeight = int(h);
             return true;
         }
         m = "--window needs WIDTHxHEIGHT in pixels, each 16 to 16384, got " + quoted(v);
         return false;
     }},
    {"--preview", "FILE", "show and play one content file (a clip, a menu, the game library) instead of the game",
     [](HostOptions& o, const std::string& v, std::string& m) {
         o.previewFile = v;
         if (v.empty()) m = "--preview needs a content file";
         return !v.empty();
     }},
    {"--stage", "N", "start a run at stage N (from 1) straight after loading, skipping the menus",
     [](HostOptions& o, const std::string& v, std::string& m) {
         if (wholeNumber(v, 1, 100000, o.stage)) return true;
         m = "--stage needs a stage number from 1, got " + quoted(v);
         return false;
     }},
    {"--autoplay", nullptr, "the built-in player plays: menus, throws, powers, continues, restarts",
     [](HostOptions& o, const std::string&, std::string&) {
         o.autoplay = true;
         return true;
     }},
    {"--stages", "N", "with --autoplay, end the run once N stages have been cleared or lost",
     [](HostOptions& o, const std::string& v, std::string& m) {
         // combinationProblem takes a count above 0 to mean that --stages was given, so 0 must not
         // pass as a value.
         if (wholeNumber(v, 1, LONG_MAX, o.stages)) return true;
         m = "--stages needs a number of stages from 1, got " + quoted(v);
         return false;
     }},
    {"--report", "FILE.json", "write what the run did, stage by stage and in total, as JSON (also on an early end)",
     [](HostOptions& o, const std::string& v, std::string& m) {
         o.reportFile = v;
         if (v.empty()) m = "--report needs a file";
         return !v.empty();
     }},
    {"--balance", "N", "play N seeded bot runs headless and print, per level, how often it is cleared",
     [](HostOptions& o, const std::string& v, std::string& m) {
         // As with --stages, a count above 0 is what marks the option as given.
         if (wholeNumber(v, 1, 100000, o.balanceRuns)) return true;
         m = "--balance needs a number of runs from 1 to 100000, got " + quoted(v);
         return false;
     }},
    {"--record", "FILE", "write the window run (seed, frame times, touches) to FILE for --replay",
     [](HostOptions& o, const std::string& v, std::string& m) {
         o.recordFile = v;
         if (v.empty()) m = "--record needs a file";
         return !v.empty();
     }},
    {"--replay", "FILE", "play a recorded run again headless, to the same save, host log and last frame",
     [](HostOptions& o, const std::string& v, std::string& m) {
         // combinationProblem knows a replay by this name not being empty, so an empty one has to
         // be refused here.
         o.replayFile = v;
         if (v.empty()) m = "--replay needs a file";
         return !v.empty();
     }},
    {"--lang", "CODE", "language of the texts, a two-letter code (default: the system's)",
     [](HostOptions& o, const std::string& v, std::string& m) {
         // Only the shape is checked: any two letters pass, whether or not the game has texts for
         // them.
         bool ok = v.size() == 2 && std::isalpha(static_cast<unsigned char>(v[0])) &&
                   std::isalpha(static_cast<unsigned char>(v[1]));
         if (!ok) {
             m = "--lang needs a two-letter language code, got " + quoted(v);
             return false;
         }
         // Stored in lower case, so "DE" and "de" are the same choice.
         o.lang = {char(std::tolower(static_cast<unsigned char>(v[0]))),
                   char(std::tolower(static_cast<unsigned char>(v[1])))};
         return true;
     }},
    {"--host-log", "FILE", "write every call across the host bridge to FILE, one JSON line each",
     [](HostOptions& o, const std::string& v, std::string& m) {
         o.hostLog = v;
         if (v.empty()) m = "--host-log needs a file";
         return !v.empty();
     }},
    {"--consent", "yes|no", "the answer to the ads consent prompt (default yes)",
     [](HostOptions& o, const std::string& v, std::string& m) {
         // The match is exact, so "Yes" is refused.
         if (v == "yes" || v == "no") {
             o.consent = v == "yes";
             return true;
         }
         m = "--consent needs yes or no, got " + quoted(v);
         return false;
     }},
    {"--ads", "ready|never", "whether a rewarded video loads when asked (default ready)",
     [](HostOptions& o, const std::string& v, std::string& m) {
         if (v == "ready" || v == "never") {
             o.adsReady = v == "ready";
             return true;
         }
         m = "--ads needs ready or never, got " + quoted(v);
         return false;
     }},
};

// Options that cannot work together: the first such pair, as one line.
bool combinationProblem(const HostOptions& o, std::string& message) {
    struct Clash {
        bool clash;
        const char* line;
    };
    // The conditions look at the finished options, so the order on the command line does not
    // matter. --stages is accepted without --autoplay when --balance is given.
    const Clash clashes[] = {
        {o.stages > 0 && !o.autoplay && o.balanceRuns == 0, "--stages counts the stages of --autoplay; add --autoplay"},
        {!o.recordFile.empty() && o.headless,
         "--record writes a window run; a --headless run repeats by its seed already"},
        {!o.replayFile.empty() && !o.recordFile.empty(), "--replay cannot be combined with --record"},
        {!o.replayFile.empty() && (o.autoplay || !o.tapsFile.empty()),
         "--replay plays the recorded touches; it cannot be combined with --autoplay or --taps"},
        {o.balanceRuns > 0 && (!o.tapsFile.empty() || !o.recordFile.empty() || !o.replayFile.empty()),
         "--balance plays its own runs; it cannot be combined with --taps, --record or --replay"},
    };
    // Table order decides which line is shown: --replay with both --record and --autoplay reports
    // --record.
    for (const Clash& c : clashes)
        if (c.clash) {
            message = c.line;
            return true;
        }
    return false;
}

// Names must match exactly, so a shortened "--fram" is not found. The result points into the
// static table and stays valid.
const OptionRow* findOption(const std::string& name) {
    for (const OptionRow& row : kOptions)
        if (name == row.name) return &row;
    return nullptr;
}

}  // namespace

ParseResult parseOptions(const std::vector<std::string>& args, HostOptions& out, std::string& message) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Help ends the parse at once, leaving later arguments unread, but an error in an earlier
        // argument is reported first.
        if (arg == "--help" || arg == "-h") return ParseResult::Help;
        // Both "--frames 10" and "--frames=10".
        size_t eq = arg.find('=');
        // Without a "=" eq is npos, and substr then gives the whole argument.
        std::string name = arg.substr(0, eq);
        const OptionRow* row = arg.rfind("--", 0) == 0 ? findOption(name) : nullptr;
        if (!row) {
            message = (arg.rfind("-", 0) == 0 ? "unknown option " : "unexpected argument ") + quoted(arg) +
                      " (try --help)";
            return ParseResult::Error;
        }
        std::string value;
        if (row->value) {
            if (eq != std::string::npos) {
                // Only the first "=" divides, so "--report=a=b.json" names the file "a=b.json".
                // Nothing after the "=" gives an empty value, which is left to apply to judge.
                value = arg.substr(eq + 1);
            } else if (i + 1 < args.size()) {
                // The next argument is taken as it stands, even if it begins with dashes:
                // "--frames --help" is an error about the number, not a call for help. Advancing i
                // keeps the loop from reading the value again as an option.
                value = args[++i];
            } else {
                message = std::string(row->name) + " needs a value: " + row->name + " " + row->value;
                return ParseResult::Error;
            }
        } else if (eq != std::string::npos) {
            message = std::string(row->name) + " takes no value";
            return ParseResult::Error;
        }
        if (!row->apply(out, value, message)) return ParseResult::Error;
    }
    return combinationProblem(out, message) ? ParseResult::Error : ParseResult::Run;
}

std::string usageText() {
    std::string text = "usage: bladetide [options]\n";
    for (const OptionRow& row : kOptions) {
        std::string left = std::string("  ") + row.name + (row.value ? std::string(" ") + row.value : "");
        // Pads the left column to 30 characters so that the help texts line up. The size test
        // matters because resize would cut a longer entry short.
        if (left.size() < 30) left.resize(30, ' ');
        text += left + " " + row.help + "\n";
    }
    return text;
}
