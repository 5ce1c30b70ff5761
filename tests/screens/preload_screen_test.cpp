// The first screen as the program draws it: the game's sky, drawn before the game takes over with
// its title screen, whose waves then move.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "engine/png.h"

namespace {

struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* at(int x, int y) const { return rgba.data() + (size_t(y) * size_t(w) + size_t(x)) * 4; }
};

Image readImage(const std::string& path) {
    Image img;
    std::vector<uint8_t> bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        uint8_t buf[65536];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
        std::fclose(f);
    }
    EXPECT_TRUE(eng::decodePNG(bytes, img.w, img.h, img.rgba)) << path;
    return img;
}

// Mean difference per channel over a box of two screenshots (top-left origin).
double meanDiff(const Image& a, const Image& b, int x0, int y0, int x1, int y1) {
    double sum = 0;
    long n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = a.at(x, y);
            const uint8_t* q = b.at(x, y);
            for (int c = 0; c < 3; ++c) sum += std::abs(int(p[c]) - int(q[c]));
            n += 3;
        }
    return n ? sum / double(n) : 0;
}

}  // namespace

// One run of the program (it takes seconds under a software GL) serves every check.
TEST(PreloadScreen, TheSeaComesFirstWithItsMovingWaves) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under Xvfb";
    std::string dir = std::string(BT_SCRATCH) + "/preload_screen";
    mkdir(BT_SCRATCH, 0755);
    mkdir(dir.c_str(), 0755);
    std::string cmd = std::string("'") + BT_BINARY + "' --headless --assets '" + BT_ASSETS + "' --data-dir '" + dir +
                      "/data' --frames 130 --screenshot 1:'" + dir + "/a.png' --screenshot 30:'" + dir +
                      "/b.png' --screenshot 120:'" + dir + "/c.png' > '" + dir + "/run.log' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "see " << dir << "/run.log";
    Image first = readImage(dir + "/a.png");
    Image middle = readImage(dir + "/b.png");
    Image last = readImage(dir + "/c.png");
    Image logo = readImage(std::string(BT_ASSETS) + "/hd/images/logo.png");
    for (const Image* img : {&first, &middle, &last}) {
        ASSERT_EQ(img->w, 750);
        ASSERT_EQ(img->h, 1334);
    }

    // The logo is centred on the screen: its top-left corner is at (375 - w/2, 667 - h/2).
    int left = 375 - logo.w / 2, top = 667 - logo.h / 2;
    auto logoDiff = [&](const Image& a, const Image& b) {
        return meanDiff(a, b, left, top, left + logo.w, top + logo.h);
    };
    // The game takes over after the first frame: the title screen's own name comes where the logo
    // would grow in.
    EXPECT_GT(logoDiff(first, middle), 5) << "the screen changes where the logo was";

    // The wave strip along the bottom scrolls; the sky above the logo stays put and is drawn.
    EXPECT_GT(meanDiff(middle, last, 0, 1240, 750, 1334), 1);
    EXPECT_LT(meanDiff(middle, last, 0, 0, 750, 100), 1);
    const uint8_t* sky = last.at(375, 40);
    EXPECT_GT(int(sky[0]) + sky[1] + sky[2], 60) << "the sky is drawn, not the clear colour";
}
