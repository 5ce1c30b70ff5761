// The summed mix: the limiter on its own, and the game's mixer rendering many sounds at once
// into a file through SDL's disk driver, the same mixing code that feeds a sound card.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/audio.h"
#include "engine/limiter.h"
#include "engine/wav_fixture.h"

namespace {

constexpr int kRate = 44100;

float peakOf(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    float peak = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::fabs(s[i]));
    return peak;
}

// Interleaved stereo: `seconds` of a sine per (start second, amplitude) part.
std::vector<float> sine(const std::vector<std::pair<double, float>>& parts, double seconds) {
    std::vector<float> s(size_t(seconds * kRate) * 2);
    for (size_t f = 0; f < s.size() / 2; ++f) {
        float amplitude = 0;
        for (const auto& [start, a] : parts)
            if (f >= size_t(start * kRate)) amplitude = a;
        s[2 * f] = s[2 * f + 1] = amplitude * float(std::sin(2 * M_PI * 440 * double(f) / kRate));
    }
    return s;
}

}  // namespace

// A quiet stretch passes untouched, a stretch three times past full scale is scaled under the
// ceiling without being squared off, and once it is over the gain comes back, so one loud moment does not leave the
// rest of the mix quiet.
TEST(Limiter, HoldsTheCeilingAndLetsQuietPassesThrough) {
    std::vector<float> in = sine({{0, 0.5f}, {0.2, 3.0f}, {0.4, 0.5f}}, 1.4);
    std::vector<float> out = in;
    eng::Limiter limiter(kRate, 2, eng::kMixCeiling);
    limiter.process(out.data(), int(out.size() / 2));
    const size_t lag = size_t(limiter.delayFrames()) * 2;
    auto at = [](double second) { return size_t(second * kRate) * 2; };
    for (size_t i = lag; i < at(0.2); ++i) ASSERT_FLOAT_EQ(out[i], in[i - lag]) << i;
    EXPECT_LE(peakOf(out), eng::kMixCeiling);
    EXPECT_GT(peakOf(out, at(0.2) + lag, at(0.4)), 0.85f) << "held at the ceiling, not far under it";
    // Turned down whole, not flattened at the top: the loud sine comes out a smaller sine.
    for (size_t i = at(0.25); i < at(0.4); ++i) ASSERT_NEAR(out[i], in[i - lag] * eng::kMixCeiling / 3, 0.01f) << i;
    EXPECT_NEAR(peakOf(out, at(1.3)), 0.5f, 0.01f) << "the gain came back after the loud part";
}

namespace {

// What the game's mixer sends to the device while these sounds play from the same moment.
std::vector<float> mixToFile(const std::vector<std::string>& sounds, const std::string& name,
                             double streamFrom = eng::kStreamFromSeconds) {
    std::string file = wavfixture::scratch(name);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    std::unique_ptr<eng::AudioBackend> mixer = eng::makeMixerAudio(streamFrom);
    if (!mixer) return {};
    std::vector<int> ids;
    for (const std::string& s : sounds) ids.push_back(mixer->play(s, false, 1));
    for (int waited = 0; waited < 300; ++waited) {
        mixer->update(0.01f);
        if (std::all_of(ids.begin(), ids.end(), [&](int id) { return mixer->state(id) == eng::AudioState::Error; }))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    mixer.reset();  // closes the device, which flushes the file
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::copy_n(bytes.data(), samples.size() * sizeof(float), reinterpret_cast<char*>(samples.data()));
    return samples;
}

}  // namespace

// Two dozen sounds each just under full scale, in phase, sum to twenty times full scale; the
// device still gets a mix at the ceiling. A lone sound is not turned down.
TEST(Mix, ManySoundsAtOnceNeverClip) {
    std::string loud = wavfixture::write("loud.wav", wavfixture::tone(0.3, 440, 0.89));
    std::string half = wavfixture::write("half.wav", wavfixture::tone(0.3, 440, 0.5));
    std::vector<float> lone = mixToFile({half}, "lone.f32");
    if (lone.empty()) GTEST_SKIP() << "no disk audio driver";
    EXPECT_NEAR(peakOf(lone), 0.5f, 0.01f);

    std::vector<float> crowd = mixToFile(std::vector<std::string>(24, loud), "crowd.f32");
    ASSERT_FALSE(crowd.empty());
    EXPECT_LE(peakOf(crowd), eng::kMixCeiling);
    EXPECT_GT(peakOf(crowd), 0.85f);
}

namespace {

// The samples from the first sound to the last: where they fall in the file depends on when the
// device started.
std::vector<float> sounding(const std::vector<float>& s) {
    auto first = std::find_if(s.begin(), s.end(), [](float v) { return v != 0; });
    auto last = std::find_if(s.rbegin(), s.rend(), [](float v) { return v != 0; }).base();
    return first < last ? std::vector<float>(first, last) : std::vector<float>();
}

}  // namespace

// Music is read from its file as it plays: what the device gets is the same as from the sound
// loaded whole, and a streamed one-shot ends.
TEST(Mix, AStreamedSoundSoundsTheSameAsOneLoadedWhole) {
    std::string tone = wavfixture::write("music.wav", wavfixture::tone(0.4, 330, 0.6));
    std::vector<float> whole = sounding(mixToFile({tone}, "whole.f32"));
    if (whole.empty()) GTEST_SKIP() << "no disk audio driver";
    std::vector<float> streamed = sounding(mixToFile({tone}, "streamed.f32", 0));
    ASSERT_EQ(streamed.size(), whole.size());
    for (size_t i = 0; i < whole.size(); ++i) ASSERT_FLOAT_EQ(streamed[i], whole[i]) << i;
}
