// The sound synth as the build runs it: recipe in, WAV out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include <sys/wait.h>

#include "engine/wav.h"
#include "engine/wav_fixture.h"

namespace {

const std::string kSynth = std::string(BT_ASSETS) + "/../tools/synth/bt_synth";

struct SynthRun {
    int status;
    std::string output;
};

SynthRun synth(const std::string& recipe, const std::string& wavName) {
    std::string in = wavfixture::scratch(wavName + ".txt");
    std::ofstream(in) << recipe;
    std::string cmd = kSynth + " " + in + " " + wavfixture::scratch(wavName) + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[256];
    while (p && fgets(buf, sizeof buf, p)) out += buf;
    int status = p ? pclose(p) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

struct Sound {
    eng::WavInfo info;
    std::vector<int16_t> samples;
    int peak = 0;
};

bool load(const std::string& path, Sound& s) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!eng::parseWav(bytes.data(), bytes.size(), s.info) || s.info.bitsPerSample != 16) return false;
    s.samples.resize(s.info.dataBytes / 2);
    std::memcpy(s.samples.data(), bytes.data() + s.info.dataOffset, s.samples.size() * 2);
    for (int16_t v : s.samples) s.peak = std::max(s.peak, std::abs(int(v)));
    return true;
}

}  // namespace

TEST(Synth, RendersTheLengthAskedWithoutClipping) {
    // Far too loud on purpose: the soft clip must keep it below full scale.
    SynthRun r = synth("tempo 120\nlength 3\nmaster 4\nvoice buzz square\n  gain 1\n  seq 0 0.5 x6 A3 E4\n",
                       "loud.wav");
    ASSERT_EQ(r.status, 0) << r.output;
    Sound s;
    ASSERT_TRUE(load(wavfixture::scratch("loud.wav"), s));
    EXPECT_EQ(s.info.sampleRate, 44100);
    EXPECT_EQ(s.info.channels, 2);
    EXPECT_EQ(s.info.frames(), 66150u);  // 3 beats at 120 per minute
    EXPECT_LT(s.peak, 32767);
    EXPECT_GT(s.peak, 30000);
}

TEST(Synth, LengthFollowsTheNotesAndLoopsWrapTheirTails) {
    SynthRun once = synth("voice t triangle\n  adsr 0.01 0.1 0.5 0.2\n  note 0 0.5 C5\n", "once.wav");
    SynthRun loop = synth("loop\nlength 1\nvoice t triangle\n  adsr 0.01 0.1 0.5 0.5\n  note 0.25 0.75 C5\n",
                          "loop.wav");
    ASSERT_EQ(once.status, 0) << once.output;
    ASSERT_EQ(loop.status, 0) << loop.output;
    Sound a, b;
    ASSERT_TRUE(load(wavfixture::scratch("once.wav"), a));
    ASSERT_TRUE(load(wavfixture::scratch("loop.wav"), b));
    EXPECT_NEAR(a.info.seconds(), 0.7, 0.001);  // the note and its release
    EXPECT_EQ(a.samples.back(), 0);
    EXPECT_EQ(b.info.frames(), 44100u);
    EXPECT_NE(b.samples[200], 0);  // the release rings on at the start of the loop
}

TEST(Synth, BadRecipesSayWhatAndWhere) {
    struct Case {
        const char* recipe;
        const char* message;
    } cases[] = {
        {"voice a sqare\n", "line 1: unknown wave 'sqare'"},
        {"voice a sine\n  note 0 1 H4\n", "line 2: 'H4' is not a pitch"},
        {"adsr 0 0 1 0\n", "line 1: 'adsr' must follow a voice line"},
        {"loop\nvoice a sine\n", "a loop needs a length"},
        {"# nothing\n", "no voice"},
        {"voice a sine\n  seq 0 1 _ C4\n", "line 2: '_' holds nothing"},
        {"voice a sine\n  pan 3\n", "line 2: '3' is outside -1..1"},
    };
    for (const Case& c : cases) {
        SynthRun r = synth(c.recipe, "bad.wav");
        EXPECT_EQ(r.status, 1) << c.recipe;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    }
}

TEST(Synth, GameSoundsAreBuilt) {
    struct Case {
        const char* name;
        double minSeconds, maxSeconds;
    } cases[] = {
        {"coins", 0.1, 1},     {"levelup", 0.3, 2},  {"minuslife", 0.3, 2}, {"perfect", 0.2, 1.5},
        {"awesome", 0.2, 1.5}, {"wow", 0.2, 2},      {"hit", 0.05, 0.6},    {"throw", 0.05, 0.6},
        {"break", 0.1, 1},     {"click", 0.01, 0.2}, {"music_menu", 8, 40}, {"music_stage", 8, 40},
    };
    for (const Case& c : cases) {
        Sound s;
        ASSERT_TRUE(load(std::string(BT_ASSETS) + "/hd/sounds/" + c.name + ".wav", s)) << c.name;
        EXPECT_EQ(s.info.sampleRate, 44100) << c.name;
        EXPECT_GE(s.info.seconds(), c.minSeconds) << c.name;
        EXPECT_LE(s.info.seconds(), c.maxSeconds) << c.name;
        EXPECT_LT(s.peak, 32767 * 0.98) << c.name;
        EXPECT_GT(s.peak, 32767 * 0.4) << c.name;  // heard, not a whisper
    }
}
