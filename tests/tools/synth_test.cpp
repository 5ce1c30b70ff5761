// The sound synth as the build runs it: recipe in, WAV out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include <sys/wait.h>

#include "engine/wav.h"
#include "engine/wav_fixture.h"

namespace {

// The synth program is looked up next to the assets folder, so it has to be built there before any
// test that calls synth() can run.
const std::string kSynth = std::string(BT_ASSETS) + "/../tools/synth/bt_synth";

struct SynthRun {
    int status;
    std::string output;
};

// Writes the recipe to a scratch file named after the WAV and runs the synth on it. Standard error
// is merged into the output, so a test can read the messages the program prints when it refuses a
// recipe.
SynthRun synth(const std::string& recipe, const std::string& wavName) {
    std::string in = wavfixture::scratch(wavName + ".txt");
    // The unnamed stream closes at the end of this statement, so the recipe is fully on disk
    // before the command starts.
    std::ofstream(in) << recipe;
    std::string cmd = kSynth + " " + in + " " + wavfixture::scratch(wavName) + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[256];
    while (p && fgets(buf, sizeof buf, p)) out += buf;
    int status = p ? pclose(p) : -1;
    // A failed popen leaves -1, which does not count as a normal exit, so it is reported as -1
    // just like a run ended by a signal.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

struct Sound {
    eng::WavInfo info;
    std::vector<int16_t> samples;
    int peak = 0;
};

// Fills a fresh Sound and accepts 16-bit files only. The peak is only ever raised here, so reusing
// a Sound would carry the old peak over.
bool load(const std::string& path, Sound& s) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!eng::parseWav(bytes.data(), bytes.size(), s.info) || s.info.bitsPerSample != 16) return false;
    s.samples.resize(s.info.dataBytes / 2);
    std::memcpy(s.samples.data(), bytes.data() + s.info.dataOffset, s.samples.size() * 2);
    for (int16_t v : s.samples) s.peak = std::max(s.peak, std::abs(int(v)));
    return true;
}

const int kMinusOneDb = 29204;  // 10^(-1/20) of full scale

std::string packaged(const std::string& name) { return std::string(BT_ASSETS) + "/hd/sounds/" + name + ".wav"; }

// The average level of samples [from, to), full scale 1.
double rmsOf(const Sound& s, size_t from, size_t to) {
    double power = 0;
    for (size_t i = from; i < to; ++i) power += double(s.samples[i]) * s.samples[i];
    return to > from ? std::sqrt(power / double(to - from)) / 32767 : 0;
}

double dB(double level) { return 20 * std::log10(std::max(level, 1e-9)); }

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

// Mistakes on a line are reported with its number, while those of the recipe as a whole, such as a
// missing voice, carry none.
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
        // Only a part is compared, because the program puts its own name and the recipe's path in
        // front.
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        // Exactly one line break means one message per run: parsing stops at the first mistake.
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    }
}

// "peak" puts the loudest sample, "rms" the average level, where the recipe asks, in dBFS.
TEST(Synth, MastersToAPeakOrAnAverageLevel) {
    const char* tune = "voice a triangle\n  adsr 0.01 0.1 0.6 0.1\n  seq 0 0.25 C4 E4 G4 C5\n";
    struct Case {
        const char* master;
        double peak, rms;  // linear; 0 where the case does not fix it
    } cases[] = {{"peak -6\n", 0.5012, 0}, {"peak -1\n", 0.8913, 0}, {"rms -20\n", 0, 0.1}};
    for (const Case& c : cases) {
        SynthRun r = synth(std::string(c.master) + tune, "mastered.wav");
        ASSERT_EQ(r.status, 0) << r.output;
        Sound s;
        ASSERT_TRUE(load(wavfixture::scratch("mastered.wav"), s));
        if (c.peak > 0) EXPECT_NEAR(s.peak / 32767.0, c.peak, 0.001) << c.master;
        if (c.rms > 0) EXPECT_NEAR(rmsOf(s, 0, s.samples.size()), c.rms, 0.002) << c.master;
    }
    SynthRun both = synth(std::string("peak -1\nrms -18\n") + tune, "both.wav");
    EXPECT_EQ(both.status, 1);
    EXPECT_NE(both.output.find("give one of 'normalize', 'peak' and 'rms'"), std::string::npos) << both.output;
}

// Every packaged sound: long enough to hear, short enough for its moment, and never above
// -1 dBFS, so no single sound clips on its own; the music loops run a minute or more.
TEST(Synth, GameSoundsAreBuilt) {
    struct Case {
        const char* name;
        double minSeconds, maxSeconds;
    } cases[] = {
        {"coins", 0.1, 1},       {"diamond", 0.1, 1.2},    {"heart", 0.1, 1.2},   {"levelup", 0.3, 2},
        {"minuslife", 0.3, 2},   {"perfect", 0.2, 1.5},    {"awesome", 0.2, 1.5}, {"wow", 0.2, 2},
        {"hit", 0.05, 0.6},      {"throw", 0.05, 0.6},     {"break", 0.1, 1},     {"click", 0.01, 0.2},
        {"bossarrive", 0.8, 3},  {"bossdefeat", 0.8, 3},   {"gameover", 0.8, 3},  {"record", 0.8, 3},
        {"music_menu", 60, 120}, {"music_stage", 60, 120},
    };
    for (const Case& c : cases) {
        Sound s;
        ASSERT_TRUE(load(packaged(c.name), s)) << c.name;
        EXPECT_EQ(s.info.sampleRate, 44100) << c.name;
        EXPECT_GE(s.info.seconds(), c.minSeconds) << c.name;
        EXPECT_LE(s.info.seconds(), c.maxSeconds) << c.name;
        EXPECT_LE(s.peak, kMinusOneDb) << c.name;
        EXPECT_GT(s.peak, 32767 * 0.4) << c.name;  // heard, not a whisper
    }
}

// The music sits at about -18 dBFS and every effect's loudest moment stands well above it. A
// loop's last sample steps into its first no further than 99 in 100 steps inside it do: a tail
// cut off at the end, or missing at the start, would jump there and click.
TEST(Synth, MusicLoopsSitUnderTheEffects) {
    const char* const music[] = {"music_menu", "music_stage"};
    const char* const effects[] = {"coins",      "diamond",    "heart",    "levelup", "minuslife", "perfect",
                                   "awesome",    "wow",        "hit",      "throw",   "break",     "click",
                                   "bossarrive", "bossdefeat", "gameover", "record"};
    double loudestMusic = -100;
    for (const char* name : music) {
        Sound s;
        ASSERT_TRUE(load(packaged(name), s)) << name;
        double level = dB(rmsOf(s, 0, s.samples.size()));
        EXPECT_NEAR(level, -18, 1) << name;
        loudestMusic = std::max(loudestMusic, level);
        for (size_t c = 0; c < 2; ++c) {
            std::vector<int> steps;
            for (size_t i = c + 2; i < s.samples.size(); i += 2)
                steps.push_back(std::abs(s.samples[i] - s.samples[i - 2]));
            auto usual = steps.begin() + long(steps.size() * 99 / 100);
            std::nth_element(steps.begin(), usual, steps.end());
            int seam = std::abs(s.samples[c] - s.samples[s.samples.size() - 2 + c]);
            EXPECT_LE(seam, *usual) << name << " channel " << c;
        }
    }
    for (const char* name : effects) {
        Sound s;
        ASSERT_TRUE(load(packaged(name), s)) << name;
        const size_t window = 2 * 2205;  // 50 ms of stereo
        double loudest = 0;
        for (size_t at = 0; at < s.samples.size(); at += 200)
            loudest = std::max(loudest, rmsOf(s, at, std::min(s.samples.size(), at + window)));
        EXPECT_GE(dB(loudest), loudestMusic + 4) << name;
    }
}
