// The game's screens as the program draws them: the title screen over the sea, and a stage in play
// with its HUD and ships, at the design size and in a small phone window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

#include "tests/screens/screen_image.h"

namespace {

struct Rgb {
    int r, g, b;
};

Rgb pixel(const ScreenImage& img, int x, int y) {
    const uint8_t* p = img.at(x, y);
    return {p[0], p[1], p[2]};
}

std::string shotDir() { return std::string(BT_SCRATCH) + "/game_screen"; }

// A fresh save of a player who has been through the first-run guide, so its shade does not dim
// the stage the shot is about.
void seedGuideSeen(const std::string& name) {
    std::string data = shotDir() + "/data-" + name;
    mkdir(BT_SCRATCH, 0755);
    mkdir(shotDir().c_str(), 0755);
    mkdir(data.c_str(), 0755);
    std::ifstream packaged(std::string(BT_ASSETS) + "/hd/xml/datag.xml");
    std::string save((std::istreambuf_iterator<char>(packaged)), std::istreambuf_iterator<char>());
    save.replace(save.find("Lang=\"0\""), 8, "Lang=\"0\" GuideSeen=\"127\"");
    std::ofstream(data + "/datag.xml", std::ios::binary | std::ios::trunc) << save;
}

// Runs the program headless with these arguments and takes one screenshot at `frame`.
ScreenImage shot(const std::string& name, const std::string& args, int frame) {
    std::string dir = shotDir();
    mkdir(BT_SCRATCH, 0755);
    mkdir(dir.c_str(), 0755);
    std::string png = dir + "/" + name + ".png";
    std::string cmd = std::string("'") + BT_BINARY + "' --headless --assets '" + BT_ASSETS + "' --data-dir '" + dir +
                      "/data-" + name + "' --frames " + std::to_string(frame) + " --screenshot " +
                      std::to_string(frame) + ":'" + png + "' " + args + " > '" + dir + "/" + name + ".log' 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << "see " << dir << "/" << name << ".log";
    return readScreenImage(png);
}

// How many pixels of a box (design units, origin bottom-left, scaled to the image) pass the test.
template <class Test>
int countIn(const ScreenImage& img, float x0, float y0, float x1, float y1, Test test) {
    float s = img.w / 750.0f;
    int n = 0;
    for (int y = int(y0 * s); y < int(y1 * s); ++y)
        for (int x = int(x0 * s); x < int(x1 * s); ++x) n += test(pixel(img, x, y));
    return n;
}

bool green(Rgb p) { return p.g > p.r + 50 && p.g > p.b + 50; }
bool orange(Rgb p) { return p.r > 200 && p.g > 100 && p.b < 90; }
bool light(Rgb p) { return p.r + p.g + p.b > 600; }
bool redHeart(Rgb p) { return p.r > 180 && p.g < 90 && p.b < 110; }

class GameScreen : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under Xvfb";
    }
    std::string window() const { return GetParam(); }
    std::string tag() const { return window() == "750x1334" ? "design" : "phone"; }
};

TEST_P(GameScreen, TitleScreenShowsItsPlayButtonOverTheSea) {
    ScreenImage title = shot("title-" + tag(), "--window " + window(), 300);
    ASSERT_GT(title.w, 0);
    // The big play button in the middle, the sky drawn at the top.
    EXPECT_GT(countIn(title, 250, 520, 500, 600, green), 0.35 * (250 * 80) * (title.w / 750.0) * (title.w / 750.0));
    Rgb sky = pixel(title, title.w / 2, title.h - 10);
    EXPECT_GT(sky.r + sky.g + sky.b, 60) << "the sky is drawn, not the clear colour";
}

TEST_P(GameScreen, StageInPlayShowsTheHudAndAShipOnItsLine) {
    seedGuideSeen("stage-" + tag());
    ScreenImage stage = shot("stage-" + tag(), "--stage 1 --window " + window(), 400);
    ASSERT_GT(stage.w, 0);
    float top = stage.h * 750.0f / stage.w;  // the visible height in design units
    float s = stage.w / 750.0f;
    auto area = [&](float w, float h) { return w * h * s * s; };
    // The pause button in the top right corner, three hearts under the stage caption.
    EXPECT_GT(countIn(stage, 650, top - 90, 730, top - 10, orange), 0.2 * area(80, 80));
    EXPECT_GT(countIn(stage, 240, top - 250, 480, top - 170, redHeart), 0.1 * area(240, 80));
    // The score caption's letters.
    EXPECT_GT(countIn(stage, 40, top - 80, 230, top - 20, light), 0.05 * area(190, 60));
    // A ship sails across its line between the horizon and the lowest line: not only sea colours.
    int shipPixels = countIn(stage, 0, 500, 750, 1000, [](Rgb p) { return p.r > 150 && p.g > 100 && p.b < 100; });
    EXPECT_GT(shipPixels, int(area(40, 40))) << "wood, sails or a coin of a ship";
}

INSTANTIATE_TEST_SUITE_P(Windows, GameScreen, ::testing::Values("750x1334", "375x667"));

}  // namespace
