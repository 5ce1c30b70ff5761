/*
 * Resamples in two steps: taps works out, once per axis, which two source pixels each output
 * position blends, then resizeRGBA applies those pairs to each channel. Source sides must be at
 * least 1, since taps takes indices modulo them.
 */
#include "engine/pot_resize.h"

#include <cmath>

namespace eng {

int powerOfTwoAtLeast(int n) {
    int p = 1;
    while (p < n) p *= 2;
    return p;
}

namespace {

// For each output column (or row), the two source ones it blends and the weight of the second.
struct Tap {
    int a, b;
    float t;
};

std::vector<Tap> taps(int from, int to) {
    std::vector<Tap> out(static_cast<size_t>(to));
    const float scale = float(from) / float(to);
    for (int i = 0; i < to; ++i) {
        // Lines up pixel centres: from 3 to 4, i = 0 gives 0.5 * 0.75 - 0.5 = -0.125, so column 2
        // wraps in with weight 0.125 and column 0 gets 0.875.
        float x = (float(i) + 0.5f) * scale - 0.5f;
        float f = std::floor(x);
        int a = int(f);
        // The remainder of a negative a is negative, so adding from turns -1 into the last index.
        out[size_t(i)] = {(a % from + from) % from, (a + 1) % from, x - f};
    }
    return out;
}

}  // namespace

std::vector<uint8_t> resizeRGBA(const uint8_t* rgba, int width, int height, int toWidth, int toHeight) {
    const std::vector<Tap> xs = taps(width, toWidth), ys = taps(height, toHeight);
    std::vector<uint8_t> out(size_t(toWidth) * size_t(toHeight) * 4);
    auto at = [&](int x, int y, int c) { return float(rgba[(size_t(y) * size_t(width) + size_t(x)) * 4 + size_t(c)]); };
    uint8_t* o = out.data();
    for (const Tap& y : ys)
        for (const Tap& x : xs)
            for (int c = 0; c < 4; ++c) {
                float top = at(x.a, y.a, c) + (at(x.b, y.a, c) - at(x.a, y.a, c)) * x.t;
                float bottom = at(x.a, y.b, c) + (at(x.b, y.b, c) - at(x.a, y.b, c)) * x.t;
                *o++ = uint8_t(std::lround(top + (bottom - top) * y.t));
            }
    return out;
}

}  // namespace eng
