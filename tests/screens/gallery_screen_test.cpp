// The widget gallery as the preview draws it under a scripted finger: PLAY lights up when the
// finger slides onto it, sinks while pressed and comes back on release; the disabled CONTINUE
// never changes, even pressed; the bars grow from their left edge to the value, the pale back
// bar first, with their percentage counting along; and every tap is reported.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "screen_image.h"
#include "support/run_program.h"

namespace {

using Pixel = const uint8_t*;

// The looks, by colour.
bool glow(Pixel p) { return p[0] > 200 && p[1] > 190 && p[2] > 140; }               // the highlight ring
bool green(Pixel p) { return p[1] > 180 && p[1] > p[0] + 20 && p[1] > p[2] + 60; }  // PLAY's face
bool grey(Pixel p) { return p[0] > 60 && std::abs(p[0] - p[1]) < 20 && std::abs(p[1] - p[2]) < 30; }
bool groove(Pixel p) { return p[0] < 70 && p[1] < 60; }  // an empty trough
bool gain(Pixel p) { return p[0] > 200 && p[2] > 130; }  // a pale back bar
bool goldBar(Pixel p) { return p[0] > 180 && p[2] < 110 && p[1] > 100; }
bool redBar(Pixel p) { return p[0] > 130 && p[1] < 100; }
bool ink(Pixel p) { return p[0] > 150; }  // percentage letters
bool goldDigit(Pixel p) { return p[0] > 200 && p[1] > 120 && p[2] < 110; }

// How many pixels of the box [x0, x1) x [y0, y1) pass the test.
int count(const ScreenImage& img, int x0, int y0, int x1, int y1, bool (*test)(Pixel)) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += test(img.at(x, y));
    return n;
}

double meanDiff(const ScreenImage& a, const ScreenImage& b, int x0, int y0, int x1, int y1) {
    double sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            for (int c = 0; c < 3; ++c) sum += std::abs(int(a.at(x, y)[c]) - int(b.at(x, y)[c]));
    return sum / (3.0 * (x1 - x0) * (y1 - y0));
}

// Pixels of one box whose test differs from the same box moved up by dy.
int maskDiff(const ScreenImage& img, int x0, int y0, int x1, int y1, int dy, bool (*test)(Pixel)) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += test(img.at(x, y)) != test(img.at(x, y + dy));
    return n;
}

// Both bars' troughs start at x 70 and are 480 long; a bar of fraction f ends at 70 + 480 f.
constexpr int kBarLeft = 70, kBarLength = 480, kStageY = 362, kBossY = 262;

// Where a bar's fill ends on a row below its shine: the first empty trough pixel.
int fillEnd(const ScreenImage& img, int barY) {
    int y = barY - 8;
    for (int x = kBarLeft + 10; x < kBarLeft + kBarLength; ++x)
        if (groove(img.at(x, y))) return x;
    return kBarLeft + kBarLength;
}
int barEnd(float fraction) { return kBarLeft + int(kBarLength * fraction); }

// Pixels of a bar's fill that pass a test, on the same row, from the trough's left to `x1`.
int fill(const ScreenImage& img, int barY, int x1, bool (*test)(Pixel)) {
    return count(img, kBarLeft + 12, barY - 8, x1, barY - 7, test);
}

// Boxes: PLAY's sheet cell (420 x 140 centred on 375, 990), CONTINUE's (420 x 124 on 375, 725),
// and the columns of the percentage right of each trough.
constexpr int kPlayX0 = 165, kPlayX1 = 585, kPlayY0 = 920, kPlayY1 = 1060;
constexpr int kContX0 = 165, kContX1 = 585, kContY0 = 663, kContY1 = 787;
constexpr int kTextX0 = 565, kTextX1 = 670;

// Rows of PLAY's cell: above its outline (the highlight ring only), just inside its top edge
// (the face at rest; a pressed face has sunk below it), just above its bottom (the shadow at
// rest; the sunk face when pressed).
constexpr int kRingRow = 1055, kTopRow = 1043, kBottomRow = 933;
int playRow(const ScreenImage& img, int y, bool (*test)(Pixel)) { return count(img, 300, y, 450, y + 1, test); }

// One headless run of the gallery preview: its screenshots' folder and what it printed.
struct GalleryRun {
    std::string dir;
    std::string out;
};

// Runs the preview for `frames` frames with the taps given (one event a line), writing
// <dir>/f<N>.png for each frame asked.
GalleryRun runGallery(const std::string& name, const std::string& taps, int frames, const std::vector<int>& shots) {
    std::string dir = runprogram::scratchFolder("gallery_" + name).string();
    std::ofstream(dir + "/taps.txt") << taps;
    std::vector<std::string> args = {
        "--headless",      "--assets", BT_ASSETS,         "--data-dir", dir + "/data",         "--preview",
        "xml/gallery.xml", "--taps",   dir + "/taps.txt", "--frames",   std::to_string(frames)};
    for (int f : shots) {
        args.push_back("--screenshot");
        args.push_back(std::to_string(f) + ":" + dir + "/f" + std::to_string(f) + ".png");
    }
    runprogram::Outcome o = runprogram::runProgram(args, dir);
    EXPECT_EQ(o.status, 0) << o.err;
    return {dir, o.out};
}

ScreenImage frame(const GalleryRun& run, int f) {
    ScreenImage img = readScreenImage(run.dir + "/f" + std::to_string(f) + ".png");
    EXPECT_EQ(img.w, 750);
    EXPECT_EQ(img.h, 1334);
    return img;
}

// What the preview reported for one widget, in order: "down", "move", "up".
std::vector<std::string> reports(const GalleryRun& run, const std::string& widget) {
    std::istringstream in(run.out);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string what, name;
        words >> what >> name;
        if (name == widget) out.push_back(what);
    }
    return out;
}

}  // namespace

TEST(GalleryScreen, ButtonsFollowTheFinger) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under Xvfb";
    // Frame 16 a finger lands beside PLAY, slides onto it (20) and off again (28), lifts; then
    // PLAY is pressed (36), wiggled (44) and released on itself (50); then the disabled CONTINUE
    // is pressed (60) and released (70).
    GalleryRun run = runGallery("buttons",
                                "16 down 660 990\n20 move 375 990\n28 move 660 990\n30 up 660 990\n"
                                "36 down 375 990\n44 move 400 1000\n50 up 400 1000\n"
                                "60 down 375 725\n70 up 375 725\n",
                                72, {10, 24, 40, 56, 66});
    ScreenImage normal = frame(run, 10), lit = frame(run, 24), pressed = frame(run, 40), released = frame(run, 56),
                pressingDisabled = frame(run, 66);
    struct Look {
        const char* what;
        const ScreenImage& img;
        bool ring, faceAtRest, faceSunk;
    } looks[] = {
        {"normal", normal, false, true, false},
        {"highlighted: slid onto", lit, true, true, false},
        {"pressed", pressed, false, false, true},
        {"released", released, false, true, false},
    };
    for (const Look& l : looks) {
        SCOPED_TRACE(l.what);
        EXPECT_EQ(playRow(l.img, kRingRow, glow) > 120, l.ring);
        EXPECT_EQ(playRow(l.img, kTopRow, green) > 120, l.faceAtRest);
        EXPECT_EQ(playRow(l.img, kBottomRow, green) > 120, l.faceSunk);
    }
    EXPECT_GT(meanDiff(normal, lit, kPlayX0, kPlayY0, kPlayX1, kPlayY1), 8);
    EXPECT_GT(meanDiff(normal, pressed, kPlayX0, kPlayY0, kPlayX1, kPlayY1), 8);
    EXPECT_GT(meanDiff(lit, pressed, kPlayX0, kPlayY0, kPlayX1, kPlayY1), 8);
    EXPECT_LT(meanDiff(normal, released, kPlayX0, kPlayY0, kPlayX1, kPlayY1), 0.5) << "back to its rest look";

    // The disabled one: grey below its letters, and the same in every frame, pressed or not.
    EXPECT_GT(count(normal, 200, 690, 550, 691, grey), 300);
    for (const ScreenImage* later : {&lit, &pressed, &released, &pressingDisabled})
        EXPECT_LT(meanDiff(normal, *later, kContX0, kContY0, kContX1, kContY1), 0.2);

    // The slide onto PLAY, then the press, the wiggle and the release on it.
    EXPECT_EQ(reports(run, "Play"), (std::vector<std::string>{"move", "down", "move", "up"}));
    EXPECT_EQ(reports(run, "Continue"), (std::vector<std::string>{"down", "up"}));
}

TEST(GalleryScreen, BarsCountUpWithTheirPercentage) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under Xvfb";
    GalleryRun run = runGallery("bars", "", 250, {30, 120, 240, 250});
    ScreenImage early = frame(run, 30), catching = frame(run, 120), settled = frame(run, 240), last = frame(run, 250);
    // The file's speeds: STAGE's back bar 0.6 of the bar a second, its front bar 0.5; BOSS's
    // 0.3 and 0.6. The preview runs both to 75 %.
    struct Bar {
        const char* what;
        const ScreenImage& img;
        int y;
        float back, front;
        bool (*frontLook)(Pixel);
    } bars[] = {
        {"stage, back bar running", early, kStageY, 0.30f, 0, goldBar},
        {"boss, back bar running", early, kBossY, 0.15f, 0, redBar},
        {"stage, front bar catching up", catching, kStageY, 0.75f, 0.375f, goldBar},
        {"boss, back bar still running", catching, kBossY, 0.60f, 0, redBar},
        {"stage, full to the value", last, kStageY, 0.75f, 0.75f, goldBar},
        {"boss, full to the value", last, kBossY, 0.75f, 0.75f, redBar},
    };
    for (const Bar& b : bars) {
        SCOPED_TRACE(b.what);
        EXPECT_NEAR(fillEnd(b.img, b.y), barEnd(b.back), 6);
        int frontEnd = barEnd(b.front) - 4;
        if (b.front > 0) {
            EXPECT_GT(fill(b.img, b.y, frontEnd, b.frontLook), (frontEnd - kBarLeft - 12) * 9 / 10);
        }
        if (b.back > b.front) {
            EXPECT_GT(fill(b.img, b.y, barEnd(b.back) - 4, gain), (barEnd(b.back) - barEnd(b.front) - 12) * 9 / 10);
        }
        EXPECT_EQ(fill(b.img, b.y, barEnd(b.back) - 4, groove), 0);
    }

    // The percentages: present, counting, and once both bars settle the same "75%" in both.
    for (int y : {kStageY, kBossY}) EXPECT_GT(count(early, kTextX0, y - 18, kTextX1, y + 18, ink), 200) << y;
    EXPECT_GT(meanDiff(early, last, kTextX0, kStageY - 18, kTextX1, kStageY + 18), 5) << "30% became 75%";
    EXPECT_LT(meanDiff(settled, last, kTextX0, kStageY - 18, kTextX1, kStageY + 18), 0.2) << "and stays";
    int inkShown = count(last, kTextX0, kBossY - 18, kTextX1, kBossY + 18, ink);
    EXPECT_LT(maskDiff(last, kTextX0, kBossY - 18, kTextX1, kBossY + 18, kStageY - kBossY, ink), inkShown / 20)
        << "both bars show the same text";
    EXPECT_GT(maskDiff(early, kTextX0, kBossY - 18, kTextX1, kBossY + 18, kStageY - kBossY, ink), inkShown / 5)
        << "30% and 15% differ";

    // The title in the TTF font on its ribbon, the coin count in the digits' bitmap font.
    EXPECT_GT(count(last, 230, 1205, 520, 1265, goldDigit), 1500) << "WIDGETS";
    EXPECT_GT(count(last, 320, 150, 475, 210, goldDigit), 1000) << "x250";
}
