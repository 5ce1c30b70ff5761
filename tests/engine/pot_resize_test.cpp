#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/pot_resize.h"

TEST(PotResize, PowerOfTwoAtLeast) {
    const int cases[][2] = {{1, 1}, {2, 2}, {3, 4}, {750, 1024}, {1024, 1024}, {1025, 2048}};
    for (const auto& c : cases) EXPECT_EQ(eng::powerOfTwoAtLeast(c[0]), c[1]) << c[0];
}

TEST(PotResize, SameSizeKeepsEveryPixel) {
    const std::vector<uint8_t> px = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
    EXPECT_EQ(eng::resizeRGBA(px.data(), 3, 1, 3, 1), px);
}

// A sea row repeats sideways: stretched, its columns keep their order and blend only neighbours,
// the last column into the first where the picture wraps.
TEST(PotResize, StretchBlendsNeighboursAndWraps) {
    const std::vector<uint8_t> px = {0, 0, 0, 255, 90, 0, 0, 255, 180, 0, 0, 255};  // red ramp, 3 x 1
    std::vector<uint8_t> out = eng::resizeRGBA(px.data(), 3, 1, 4, 2);
    ASSERT_EQ(out.size(), size_t(4 * 2 * 4));
    std::vector<int> reds;
    for (int x = 0; x < 4; ++x) reds.push_back(out[size_t(x) * 4]);
    EXPECT_EQ(reds, (std::vector<int>{23, 56, 124, 158}));  // column 0 reaches back to the last
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(out[size_t(x) * 4 + 3], 255);
        EXPECT_EQ(out[size_t(4 + x) * 4], out[size_t(x) * 4]) << "rows of a one-row picture match";
    }
}
