// The taps file: scripted touches a line each, refused whole at its first bad line.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/core/taps.h"

namespace {

// Blank lines, comments, leading spaces and a Windows line ending are all accepted. The line for
// frame 3 stands last in the text but comes out first, and 1e3 is read as 1000.
TEST(TapsFile, ReadsEventsInFrameOrder) {
    const std::string text =
        "# throw two swords\n"
        "\n"
        "  10 down 375 600\r\n"
        "10 up 375.5 600\n"
        "\t# indented comment\n"
        "3 move -20 1e3\n";
    std::vector<TapEvent> events;
    std::string message;
    ASSERT_TRUE(parseTaps(text, "t.txt", events, message)) << message;
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].frame, 3u);
    EXPECT_EQ(events[0].phase, eng::TouchPhase::Moved);
    EXPECT_EQ(events[0].position, eng::Vec2(-20, 1000));
    EXPECT_EQ(events[1].frame, 10u);
    EXPECT_EQ(events[1].phase, eng::TouchPhase::Began);
    EXPECT_EQ(events[1].position, eng::Vec2(375, 600));
    EXPECT_EQ(events[2].phase, eng::TouchPhase::Ended);  // same frame: file order kept
    EXPECT_FLOAT_EQ(events[2].position.x, 375.5f);
}

// Phase names are case-sensitive, a line has exactly four fields, and a coordinate must be a
// finite number that fits a float, which 1e40 does not.
TEST(TapsFile, BadLineIsNamedByFileAndNumber) {
    const char* bad[] = {
        "0 down 1 2",  // frames count from 1
        "-1 down 1 2", "x down 1 2",    "5 press 1 2",          "5 Down 1 2",
        "5 down 1",    "5 down 1 2 3",  "5 down a 2",           "5 down 1 nan",
        "5 down 1 2y", "5 down 1e40 2", "99999999999 down 1 2",
    };
    for (const char* line : bad) {
        // One event is put in beforehand. The good first line of the text must not be added to it
        // once the third line is refused, so the size stays 1.
        std::vector<TapEvent> events = {TapEvent()};
        std::string message;
        EXPECT_FALSE(parseTaps(std::string("1 down 1 1\n# ok\n") + line + "\n", "my.taps", events, message)) << line;
        // The search starts and must match at position 0, so the message begins with the file name
        // and line. The number 3 shows that comment lines are counted too.
        EXPECT_EQ(message.rfind("my.taps:3: ", 0), 0u) << line << " -> " << message;
        EXPECT_EQ(events.size(), 1u) << "a refused file changes nothing";
    }
}

TEST(TapsFile, EmptyFileHasNoEvents) {
    std::vector<TapEvent> events;
    std::string message;
    EXPECT_TRUE(parseTaps("", "e", events, message));
    EXPECT_TRUE(events.empty());
}

TEST(TapsFile, MissingFileIsRefused) {
    std::vector<TapEvent> events;
    std::string message;
    EXPECT_FALSE(loadTaps("/nonexistent/taps.txt", events, message));
    EXPECT_NE(message.find("/nonexistent/taps.txt"), std::string::npos);
    EXPECT_FALSE(loadTaps("/", events, message));  // a directory is no taps file
}

// A named pipe would block the start until something wrote to it.
TEST(TapsFile, NamedPipeIsRefusedWithoutWaiting) {
    std::filesystem::create_directories(BT_SCRATCH);
    std::string fifo = std::string(BT_SCRATCH) + "/taps.fifo";
    // mkfifo fails if the name exists, so a pipe left by an earlier run is removed first.
    unlink(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::vector<TapEvent> events;
    std::string message;
    // Loaded on another thread, so that a blocked open shows up as a failed check after two
    // seconds and does not hang the test program.
    auto load = std::async(std::launch::async, [&] { return loadTaps(fifo, events, message); });
    bool prompt = load.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
    // Opening the write end lets a blocked reader open its side, and closing it gives that reader
    // the end of the file. Without this, load.get() below would wait forever.
    if (!prompt) close(open(fifo.c_str(), O_WRONLY | O_NONBLOCK));  // let the stuck reader go
    EXPECT_TRUE(prompt);
    // get() also waits for the loading thread to finish, so message can be read after it.
    EXPECT_FALSE(load.get());
    EXPECT_EQ(message, "cannot read taps file " + fifo + ": not a regular file");
    unlink(fifo.c_str());
}

}  // namespace
