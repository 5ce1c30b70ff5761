#include "engine/limiter.h"

#include <algorithm>
#include <cmath>

namespace eng {

Limiter::Limiter(int rate, int channels, float ceiling, float lookahead, float release)
    : channels_(std::max(1, channels)),
      window_(std::max(1, int(std::lround(lookahead * rate)))),
      ceiling_(ceiling),
      releaseStep_(float(1 - std::exp(-1.0 / std::max(1.0, double(release) * rate)))),
      delayed_(size_t(window_ * channels_), 0.0f),
      needed_(size_t(window_), 1.0f),
      held_(size_t(window_), 1.0f) {}

// Each frame's gain is the mean, over the window, of a gain that falls at once to the least any
// frame in the window needs and rises slowly after. Every term of that mean is at most what the
// frame leaving the window needs, so the mean is too: the output never passes the ceiling.
void Limiter::process(float* samples, int frames) {
    const float window = float(window_);
    for (int f = 0; f < frames; ++f) {
        float* frame = samples + size_t(f) * size_t(channels_);
        const size_t now = size_t(at_);
        float peak = 0;
        for (int c = 0; c < channels_; ++c) peak = std::max(peak, std::fabs(frame[c]));
        needed_[now] = peak > ceiling_ ? ceiling_ / peak : 1.0f;
        float least = *std::min_element(needed_.begin(), needed_.end());
        gain_ = least < gain_ ? least : gain_ + (least - gain_) * releaseStep_;
        held_[now] = gain_;
        float sum = 0;
        for (float g : held_) sum += g;
        const float gain = sum / window;

        std::copy(frame, frame + channels_, delayed_.begin() + long(now) * channels_);
        at_ = (at_ + 1) % window_;
        const float* oldest = delayed_.data() + size_t(at_) * size_t(channels_);
        // The mean of the gains can round a hair above the least of them.
        for (int c = 0; c < channels_; ++c) frame[c] = std::clamp(oldest[c] * gain, -ceiling_, ceiling_);
    }
}

}  // namespace eng
