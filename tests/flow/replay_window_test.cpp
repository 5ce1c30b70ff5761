// A run recorded in a window under the test's display and replayed headless: the same save, the
// same host log, the same last frame. And the record files a replay refuses.
#include <algorithm>
#include <cstdlib>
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

// Nearly every path below hangs off this one folder, which the tests share, so each test picks
// file names of its own.
fs::path scratch() { return runprogram::scratchFolder("replay"); }

Outcome run(std::vector<std::string> args) { return runprogram::runProgram(std::move(args), scratch()); }

// Removes what an earlier run left under that name but does not create the folder again. A test
// that needs files inside creates it first; the others hand the bare path to the program. A name
// that does not exist yet is no error.
fs::path freshDir(const std::string& name) {
    fs::path dir = scratch() / name;
    fs::remove_all(dir);
    return dir;
}

TEST(Replay, AWindowRunReplaysToTheSameEnd) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (./run-tests starts Xvfb)";
    // Throws across the sea from a run started at stage 1, in real frame time, then a pause.
    fs::path taps = scratch() / "throws.taps";
    {
        // The inner block closes the stream, so the taps are on disk before the program reads
        // them.
        std::ofstream t(taps);
        for (int i = 0; i < 14; ++i) {
            // One throw every 20 frames, held for two. The remainder wraps x into 90 to 659: i = 6
            // gives 90 + 582 % 570 = 102. The last throw goes down at frame 300 and up at 302,
            // well inside the 360 frames.
            int frame = 40 + i * 20, x = 90 + (i * 97) % 570;
            t << frame << " down " << x << " 420\n" << frame + 2 << " up " << x << " 420\n";
        }
    }
    fs::path record = scratch() / "run.rec";
    // A lambda, so that a second attempt calls freshDir again and starts without the save of the
    // first. Only a leak checker failure earns that attempt; any other bad exit goes straight to
    // the assert.
    auto recordRun = [&] {
        return run({"--stage", "1", "--window", "375x667", "--frames", "360", "--taps", taps.string(), "--data-dir",
                    freshDir("window").string(), "--host-log", (scratch() / "window.jsonl").string(), "--record",
                    record.string(), "--screenshot", "360:" + (scratch() / "window.png").string()});
    };
    Outcome rec = recordRun();
    if (runprogram::leakCheckerFailed(rec)) rec = recordRun();
    ASSERT_EQ(rec.status, 0) << rec.err;
    // No stage, window, frame count or taps are passed here: the replay has to take them from the
    // record.
    auto replayRun = [&] {
        return run({"--replay", record.string(), "--data-dir", freshDir("replay").string(), "--host-log",
                    (scratch() / "replay.jsonl").string(), "--screenshot",
                    "360:" + (scratch() / "replay.png").string()});
    };
    Outcome rep = replayRun();
    if (runprogram::leakCheckerFailed(rep)) rep = replayRun();
    ASSERT_EQ(rep.status, 0) << rep.err;

    std::string save = slurp(scratch() / "window" / "datag.xml");
    // Two empty strings would compare equal, so the save, the log and the picture are each checked
    // for content as well as for equality.
    EXPECT_FALSE(save.empty());
    EXPECT_EQ(save, slurp(scratch() / "replay" / "datag.xml"));
    std::string log = slurp(scratch() / "window.jsonl");
    EXPECT_NE(log.find("GDRPEnable"), std::string::npos);
    EXPECT_EQ(log, slurp(scratch() / "replay.jsonl"));
    std::string frame = slurp(scratch() / "window.png");
    EXPECT_FALSE(frame.empty());
    EXPECT_TRUE(frame == slurp(scratch() / "replay.png")) << "the last frames differ";
    std::string text = slurp(record);
    EXPECT_NE(text.find("\nt down "), std::string::npos) << "the scripted touches are in the record";
}

TEST(Replay, DamagedOrForeignRecordsExitTwoWithOneLine) {
    fs::path taps = scratch() / "foreign.taps";
    std::ofstream(taps) << "1 down 10 10\n";
    fs::path cut = scratch() / "cut.rec";
    std::ofstream(cut) << "bladetide-record 1\nseed 1\nclock 1\nconsent yes\nads ready\nlang -\nstage 0\nautoplay no\n"
                          "save -\nwindow 375 667\nf 0x1.1111";
    struct Case {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"--replay", taps.string()}, "not a Blade Tide record"},
        {{"--replay", cut.string()}, cut.string() + ":11:"},
        {{"--replay", "/nonexistent/run.rec"}, "/nonexistent/run.rec"},
        {{"--replay", scratch().string()}, "not a regular file"},
        {{"--replay", cut.string(), "--autoplay"}, "--replay"},
        {{"--record", "x.rec", "--headless"}, "--record"},
    };
    for (const Case& c : cases) {
        Outcome o = run(c.args);
        EXPECT_EQ(o.status, 2) << c.says << ": " << o.err;
        EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    }
}

TEST(Replay, NeverOverwritesASave) {
    fs::path dir = freshDir("kept");
    fs::create_directories(dir);
    std::ofstream(dir / "datag.xml") << "<keep/>";
    // This record is whole, down to the newline after its one frame, so what stops the replay is
    // the save already in the folder. That exits with 1, where a bad record exits with 2.
    fs::path record = scratch() / "tiny.rec";
    std::ofstream(record) << "bladetide-record 1\nseed 1\nclock 1\nconsent yes\nads ready\nlang -\nstage 0\n"
                             "autoplay no\nsave -\nwindow 375 667\nf 0.02\n";
    Outcome o = run({"--replay", record.string(), "--data-dir", dir.string()});
    EXPECT_EQ(o.status, 1) << o.err;
    EXPECT_NE(o.err.find("would overwrite"), std::string::npos) << o.err;
    EXPECT_EQ(slurp(dir / "datag.xml"), "<keep/>");
}

TEST(Replay, WhatARecordingAcceptsItsReplayPlays) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (./run-tests starts Xvfb)";
    fs::path dir = freshDir("empty-save");
    fs::create_directories(dir);
    std::ofstream(dir / "datag.xml") << "";
    fs::path record = scratch() / "edges.rec";
    // Two edges at once: a save file that exists but holds no bytes, and a frame time of a
    // millionth of a second. The replay below gets a fresh folder, because it would refuse one
    // that already holds a save.
    std::vector<std::string> args = {"--window", "375x667",    "--frames",   "5",        "--dt",
                                     "0.000001", "--data-dir", dir.string(), "--record", record.string()};
    Outcome rec = run(args);
    if (runprogram::leakCheckerFailed(rec)) rec = run(args);
    ASSERT_EQ(rec.status, 0) << rec.err;
    Outcome rep = run({"--replay", record.string(), "--data-dir", freshDir("empty-save-replay").string()});
    EXPECT_EQ(rep.status, 0) << rep.err;
}

TEST(Replay, ARecordOntoTheSaveIsRefusedAndTheSaveKept) {
    fs::path dir = freshDir("record-save");
    fs::create_directories(dir);
    std::ofstream(dir / "datag.xml") << "<keep/>";
    fs::create_symlink(dir / "datag.xml", dir / "link.rec");
    // Three spellings of one file: the plain path, one with a "." step and a symbolic link.
    // Comparing the path strings would catch only the first. The save is read after each run, so a
    // damaged one shows up under the spelling that did it.
    for (fs::path target : {dir / "datag.xml", dir / "." / "datag.xml", dir / "link.rec"}) {
        Outcome o = run({"--record", target.string(), "--data-dir", dir.string(), "--window", "375x667"});
        EXPECT_EQ(o.status, 1) << target << ": " << o.err;
        EXPECT_NE(o.err.find("is the save file"), std::string::npos) << o.err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
        EXPECT_EQ(slurp(dir / "datag.xml"), "<keep/>");
    }
}

}  // namespace
