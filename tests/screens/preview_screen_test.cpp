// The boss announcement as the preview draws it: the crimson band sweeps in from the left, the
// gold "BOSS!" sits on it under the pirate mark, everything sweeps off to the right, and the
// next pass starts exactly as the first did.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "screen_image.h"

namespace {

using Image = ScreenImage;
Image readImage(const std::string& path) { return readScreenImage(path); }

bool crimson(const uint8_t* p) { return p[0] > 90 && p[0] > 2 * p[1] && p[0] > 2 * p[2]; }
bool gold(const uint8_t* p) { return p[0] > 200 && p[1] > 120 && p[2] < 110; }
bool background(const uint8_t* p) {
    return std::abs(p[0] - 4) < 6 && std::abs(p[1] - 28) < 6 && std::abs(p[2] - 34) < 6;
}

// How many pixels of a box pass the test, sampled every 3 units.
int count(const Image& img, int x0, int y0, int x1, int y1, bool (*test)(const uint8_t*)) {
    int n = 0;
    for (int y = y0; y < y1; y += 3)
        for (int x = x0; x < x1; x += 3) n += test(img.at(x, y));
    return n;
}

double meanDiff(const Image& a, const Image& b) {
    double sum = 0;
    for (size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i) sum += std::abs(int(a.rgba[i]) - int(b.rgba[i]));
    return a.rgba.empty() ? 255 : sum / double(a.rgba.size());
}

}  // namespace

TEST(PreviewScreen, BossAnnouncementPlaysAndRepeats) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under Xvfb";
    std::string dir = std::string(BT_SCRATCH) + "/preview_screen";
    mkdir(BT_SCRATCH, 0755);
    mkdir(dir.c_str(), 0755);
    // One pass lasts about 83 frames; frame 92 is frame 8 of the second pass.
    const int frames[] = {8, 45, 78, 92};
    std::string cmd = std::string("'") + BT_BINARY + "' --headless --assets '" + BT_ASSETS + "' --data-dir '" + dir +
                      "/data' --preview clips/boss.xml --frames 95";
    for (int f : frames) cmd += " --screenshot " + std::to_string(f) + ":'" + dir + "/f" + std::to_string(f) + ".png'";
    cmd += " > '" + dir + "/run.log' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "see " << dir << "/run.log";
    Image early = readImage(dir + "/f8.png"), hold = readImage(dir + "/f45.png"), out = readImage(dir + "/f78.png"),
          again = readImage(dir + "/f92.png");
    ASSERT_EQ(hold.w, 750);
    ASSERT_EQ(hold.h, 1334);

    // Sweeping in: the band covers the left of the screen only, the title is not there yet.
    EXPECT_GT(count(early, 0, 640, 150, 760, crimson), 500);
    EXPECT_EQ(count(early, 600, 640, 750, 760, crimson), 0);
    EXPECT_LT(count(early, 150, 650, 600, 760, gold), 50);

    // Held: the band spans the screen, gold letters on it, the mark above, nothing at the top.
    EXPECT_GT(count(hold, 0, 640, 60, 760, crimson), 60) << "band at the left edge";
    EXPECT_GT(count(hold, 690, 640, 750, 760, crimson), 60) << "and at the right edge";
    EXPECT_GT(count(hold, 120, 640, 630, 770, gold), 1500) << "the title's letters";
    const uint8_t* bone = hold.at(375, 925);
    EXPECT_GT(bone[0] + bone[1] + bone[2], 600) << "the skull's brow";
    EXPECT_TRUE(background(hold.at(40, 1250)));
    EXPECT_TRUE(background(hold.at(700, 1250)));

    // Sweeping off to the right and fading: the left of the band is gone.
    EXPECT_EQ(count(out, 0, 640, 150, 760, crimson), 0);
    EXPECT_LT(count(out, 120, 640, 630, 770, gold), count(hold, 120, 640, 630, 770, gold) / 2);

    // The second pass looks like the first one.
    EXPECT_LT(meanDiff(early, again), 1.5);
}
