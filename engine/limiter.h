#pragma once
// A peak limiter for the final mix: however many sounds play at once, no sample leaves the
// ceiling. It looks a little ahead, so the gain eases down before a loud onset instead of
// chopping it, and recovers slowly after, so the music does not pump under every effect. A mix
// that stays under the ceiling passes unchanged, only delayed by the look-ahead.
// Runs on the audio thread: nothing is allocated after construction and nothing is locked.
#include <vector>

namespace eng {

class Limiter {
public:
    // ceiling: the largest sample magnitude let out (linear, 0..1); lookahead and release in seconds.
    Limiter(int rate, int channels, float ceiling, float lookahead = 0.0015f, float release = 0.15f);
    // Interleaved frames, limited in place.
    void process(float* samples, int frames);
    int channels() const { return channels_; }
    int delayFrames() const { return window_ - 1; }

private:
    int channels_;
    int window_;  // look-ahead frames, including the current one
    float ceiling_;
    float releaseStep_;
    float gain_ = 1;              // the released gain of the last frame
    int at_ = 0;                  // ring position of the oldest frame
    std::vector<float> delayed_;  // window_ frames of input
    std::vector<float> needed_;   // per frame: the gain that frame needs to stay under the ceiling
    std::vector<float> held_;     // per frame: the released gain, averaged into the applied one
};

}  // namespace eng
