// The program's command line as a user meets it: refusals with one line and the right status,
// and a short headless run of the real content.
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/run_program.h"

namespace fs = std::filesystem;
using runprogram::Outcome;
using runprogram::slurp;

namespace {

// Runs the program with chosen argument lists and judges it by exit status, captured output and
// the files it leaves. Status 2 stands for arguments it refuses, 1 for a content root or data
// directory it cannot use, and 0 for a normal end. The tests share one scratch folder that
// outlasts a run, so those that check for a file's or folder's creation delete the old one first.
fs::path scratch() { return runprogram::scratchFolder("cli"); }

Outcome run(std::vector<std::string> args) { return runprogram::runProgram(std::move(args), scratch()); }

// Counts newline characters, so a message without its final newline counts as 0 and fails the
// one-line checks.
int lines(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

TEST(CommandLine, BadArgumentsExitTwoWithOneLine) {
    fs::path taps = scratch() / "bad.taps";
    std::ofstream(taps) << "1 down 10 10\n2 jump 10 10\n";
    // A screenshot frame must lie within the run: 11 is refused when --frames is 10, and 601 even
    // when no --frames is given. A report path that is a folder, or lies in a missing one, counts
    // as a bad argument too.
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--frames", "many"}, "--frames"},
        {{"--headless", "--dt"}, "--dt"},
        {{"--window", "big"}, "--window"},
        {{"--headless", "--taps", taps.string()}, taps.string() + ":2:"},
        {{"--headless", "--taps", "/nonexistent/t.taps"}, "/nonexistent/t.taps"},
        {{"--headless", "--frames", "10", "--screenshot", "11:x.png"}, "--screenshot frame 11"},
        {{"--headless", "--screenshot", "601:x.png"}, "601"},
        {{"--headless", "--report", scratch().string()}, "cannot write report " + scratch().string()},
        {{"--headless", "--report", "/nonexistent/r.json"}, "cannot write report /nonexistent/r.json"},
    };
    for (const Case& c : cases) {
        Outcome o = run(c.args);
        EXPECT_EQ(o.status, 2) << c.args[0] << " " << o.err;
        EXPECT_EQ(lines(o.err), 1) << o.err;
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix check.
        EXPECT_EQ(o.err.rfind("bladetide: ", 0), 0u) << o.err;
        EXPECT_NE(o.err.find(c.mentions), std::string::npos) << o.err;
    }
}

TEST(CommandLine, ContentRootWithoutPreloadScreenExitsOne) {
    fs::path empty = scratch() / "empty-content";
    fs::create_directories(empty);
    // A missing folder and an existing but empty one must fail alike, naming both the root and the
    // file sought.
    for (const std::string& root : {std::string("/nonexistent/content"), empty.string()}) {
        Outcome o = run({"--headless", "--frames", "1", "--assets", root});
        EXPECT_EQ(o.status, 1) << o.err;
        EXPECT_EQ(lines(o.err), 1) << o.err;
        EXPECT_NE(o.err.find(root), std::string::npos) << o.err;
        EXPECT_NE(o.err.find("preload.xml"), std::string::npos) << o.err;
    }
}

TEST(CommandLine, UnusableDataDirectoryExitsOne) {
    fs::path file = scratch() / "a-file";
    std::ofstream(file) << "x";
    // A path below a regular file can never become a directory, whatever permissions the test runs
    // with.
    Outcome o = run({"--headless", "--frames", "1", "--data-dir", (file / "save").string()});
    EXPECT_EQ(o.status, 1) << o.err;
    EXPECT_EQ(lines(o.err), 1) << o.err;
    EXPECT_NE(o.err.find("data directory"), std::string::npos) << o.err;
}

TEST(CommandLine, HelpListsTheOptions) {
    Outcome o = run({"--help"});
    EXPECT_EQ(o.status, 0);
    EXPECT_NE(o.out.find("--screenshot FRAME:FILE.png"), std::string::npos) << o.out;
    EXPECT_TRUE(o.err.empty()) << o.err;
}

TEST(CommandLine, HeadlessRunOfTheBuiltContentEndsCleanly) {
    fs::path data = scratch() / "data";
    // Removed first, so finding the directory afterwards shows that this run made it.
    fs::remove_all(data);
    fs::path taps = scratch() / "good.taps";
    std::ofstream(taps) << "# one tap mid-screen\n30 down 375 500\n31 up 375 500\n";
    Outcome o = run({"--headless", "--frames", "60", "--seed", "3", "--data-dir", data.string(), "--taps",
                     taps.string(), "--assets", BT_ASSETS});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(fs::is_directory(data));
}

// The balance table is what levels are tuned by: the same command gives the same table, from
// seed 1 when none is given.
TEST(CommandLine, BalanceGivesTheSameTableEveryTime) {
    fs::path report = scratch() / "balance.json";
    // No --seed here on purpose: the report has to open with seed 1 by itself.
    std::vector<std::string> args = {"--balance",     "2",        "--stages", "2", "--report",
                                     report.string(), "--assets", BT_ASSETS};
    Outcome first = run(args);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(slurp(report).rfind("{\"seed\":1,", 0), 0u) << slurp(report).substr(0, 40);
    Outcome second = run(args);
    ASSERT_EQ(second.status, 0) << second.err;
    // The whole output is compared, so anything that varies between runs, such as a timing, must
    // stay out of it.
    EXPECT_EQ(second.out, first.out);
    EXPECT_NE(first.out.find("2 runs"), std::string::npos) << first.out;
}

// Width and height from a PNG's header; 0 x 0 when it is none.
std::pair<int, int> pngSize(const fs::path& p) {
    std::string bytes = slurp(p);
    // 24 bytes cover the 8-byte signature, the first chunk's length and type, and the width and
    // height at 16 and 20.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    auto be32 = [&](size_t at) {
        // The casts keep bytes above 127 from turning negative where char is signed: 500 is stored
        // as 0, 0, 1, 244, and 1 * 256 + 244 gives it back.
        return int(uint8_t(bytes[at])) << 24 | int(uint8_t(bytes[at + 1])) << 16 | int(uint8_t(bytes[at + 2])) << 8 |
               int(uint8_t(bytes[at + 3]));
    };
    return {be32(16), be32(20)};
}

TEST(CommandLine, HeadlessScreenshotsAreWrittenAtTheirFrames) {
    fs::path a = scratch() / "shot-a.png", b = scratch() / "shot-b.png";
    fs::remove(a);
    fs::remove(b);
    Outcome o = run({"--headless", "--frames", "3", "--data-dir", (scratch() / "data").string(), "--screenshot",
                     "2:" + a.string(), "--screenshot", "3:" + b.string(), "--window", "300x500"});
    if (o.status == 1 && o.err.find("needs a display") != std::string::npos) GTEST_SKIP() << o.err;
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(pngSize(a), std::make_pair(300, 500));
    EXPECT_EQ(pngSize(b), std::make_pair(300, 500));
}

TEST(CommandLine, AFileSizeLimitFailsTheSaveOnceAndKeepsTheOldOne) {
    fs::path data = scratch() / "size-limit";
    fs::remove_all(data);
    fs::create_directories(data);
    std::string save = slurp(fs::path(BT_ASSETS) / "hd" / "xml" / "datag.xml");
    // The pattern is exactly 8 characters long. The changed amount sets this save apart from one
    // made at a first launch, so the last check can tell them apart.
    save.replace(save.find("Gold=\"0\""), 8, "Gold=\"5555\"");
    std::ofstream(data / "datag.xml", std::ios::binary) << save;
    // Smaller than a save: every save (the first launch makes one) goes past it.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered; with the hard one untouched, the old value can be put back
    // without privileges.
    small.rlim_cur = 512;
    // The limit holds for this process and is inherited by programs it starts, so the test's own
    // save is written before it.
    setrlimit(RLIMIT_FSIZE, &small);
    Outcome o = run({"--headless", "--frames", "120", "--data-dir", data.string()});
    // Restored before any check, so that later writes by this process are not cut at 512 bytes.
    setrlimit(RLIMIT_FSIZE, &old);
    // Writing past the limit raises SIGXFSZ, which ends a process by default; status 0 means the
    // game played on despite it.
    EXPECT_EQ(o.status, 0) << o.err;
    size_t told = o.err.find("could not save");
    EXPECT_NE(told, std::string::npos) << o.err;
    EXPECT_EQ(o.err.find("could not save", told + 1), std::string::npos) << "told once: " << o.err;
    // The old save must survive byte for byte, so a failed save may not truncate or partly
    // overwrite it.
    EXPECT_EQ(slurp(data / "datag.xml"), save);
}

}  // namespace
