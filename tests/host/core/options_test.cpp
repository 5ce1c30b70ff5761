// The command line: what each argument does, and the one-line refusal of bad ones.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/core/options.h"

namespace {

ParseResult parse(const std::vector<std::string>& args, HostOptions& o, std::string& message) {
    return parseOptions(args, o, message);
}

// Covers both ways to give a value, "--assets /c" and "--data-dir=/d", in one command line.
TEST(HostOptions, GoodArgumentsFillTheOptions) {
    HostOptions o;
    std::string message;
    ASSERT_EQ(parse({"--assets", "/c", "--data-dir=/d", "--headless", "--frames", "30", "--dt", "0.02", "--seed", "77",
                     "--taps", "t.txt", "--screenshot", "5:a.png", "--screenshot=30:b.PNG", "--window", "360x640",
                     "--lang", "DE"},
                    o, message),
              ParseResult::Run)
        << message;
    EXPECT_EQ(o.assets, "/c");
    EXPECT_EQ(o.dataDir, "/d");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 30);
    EXPECT_DOUBLE_EQ(o.dt, 0.02);
    EXPECT_TRUE(o.seedGiven);
    EXPECT_EQ(o.seed, 77);
    EXPECT_EQ(o.tapsFile, "t.txt");
    // --screenshot may be repeated and the order is kept. "5:a.png" splits into frame 5 and file
    // a.png, and the ending may be in capitals, as in b.PNG.
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_EQ(o.screenshots[0].frame, 5u);
    EXPECT_EQ(o.screenshots[0].file, "a.png");
    EXPECT_EQ(o.screenshots[1].frame, 30u);
    EXPECT_EQ(o.screenshots[1].file, "b.PNG");
    EXPECT_EQ(o.windowWidth, 360);
    EXPECT_EQ(o.windowHeight, 640);
    // "DE" was given, so the language code is stored in lower case.
    EXPECT_EQ(o.lang, "de");
}

TEST(HostOptions, NothingGivenMeansDefaults) {
    HostOptions o;
    std::string message;
    ASSERT_EQ(parse({}, o, message), ParseResult::Run);
    EXPECT_TRUE(o.assets.empty());
    EXPECT_FALSE(o.headless);
    // The command line refuses -1 frames, a frame time of 0 and a window width of 0, so these
    // defaults cannot be mistaken for given values.
    EXPECT_EQ(o.frames, -1);
    EXPECT_EQ(o.dt, 0);
    // The seed has a flag of its own, so no seed number has to stand for "not given".
    EXPECT_FALSE(o.seedGiven);
    EXPECT_TRUE(o.screenshots.empty());
    EXPECT_EQ(o.windowWidth, 0);
}

// Help is returned although an unknown option follows it, so "--bogus" causes no error here. The
// usage text must name each option in the list below.
TEST(HostOptions, HelpWinsOverEverything) {
    HostOptions o;
    std::string message;
    EXPECT_EQ(parse({"--headless", "--help", "--bogus"}, o, message), ParseResult::Help);
    std::string usage = usageText();
    for (const char* name : {"--assets", "--data-dir", "--headless", "--frames", "--dt", "--seed", "--taps",
                             "--screenshot", "--window", "--lang"})
        EXPECT_NE(usage.find(name), std::string::npos) << name;
}

// Each row pairs a command line with a piece of text its message must contain. The numeric rows
// probe the edges: trailing letters (5x), a number too large for 64 bits, nan, and a frame time of
// 0.0000009, just under the smallest allowed 0.000001. A window needs exactly two sizes, neither
// of them 0.
TEST(HostOptions, BadArgumentsGiveOneLineNamingTheProblem) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "'ten'"},
        {{"--frames", "-1"}, "--frames"},
        {{"--frames", "5x"}, "--frames"},
        {{"--frames", "99999999999999999999"}, "--frames"},
        {{"--dt", "0"}, "--dt"},
        {{"--dt", "2"}, "--dt"},
        {{"--dt", "nan"}, "--dt"},
        {{"--dt", ""}, "--dt"},
        {{"--dt", "1e-300"}, "--dt needs a frame time from 0.000001 to 1 second"},
        {{"--dt", "0.0000009"}, "--dt"},
        {{"--seed", "-3"}, "--seed"},
        {{"--seed", "1.5"}, "--seed"},
        {{"--screenshot", "a.png"}, "FRAME:FILE.png"},
        {{"--screenshot", "0:a.png"}, "FRAME:FILE.png"},
        {{"--screenshot", "3:a.jpg"}, "FRAME:FILE.png"},
        {{"--screenshot", "3:"}, "FRAME:FILE.png"},
        {{"--window", "800"}, "--window"},
        {{"--window", "0x800"}, "--window"},
        {{"--window", "450x800x2"}, "--window"},
        {{"--lang", "english"}, "--lang"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--assets", ""}, "--assets needs a directory"},
        {{"--taps="}, "--taps needs a file"},
        {{"--frames", "1\n2"}, "'1?2'"},  // a message stays on one line
    };
    // The failure texts print args[0], so a row needs at least one argument.
    for (const Case& c : cases) {
        HostOptions o;
        std::string message;
        EXPECT_EQ(parse(c.args, o, message), ParseResult::Error) << c.args[0];
        EXPECT_NE(message.find(c.mentions), std::string::npos) << c.args[0] << ": " << message;
        // The last row puts a line break inside the value; the message shows it as '?', so the
        // refusal still fits on one line.
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

}  // namespace
