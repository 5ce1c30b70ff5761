// The content preview as an author runs it: the program with --preview and scripted taps,
// headless, printing the clip's steps and the pictures tapped; files it cannot show refused with
// one line. Also the preview built in process, for what the output does not show.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/files.h"
#include "engine/input.h"
#include "engine/ref.h"
#include "game/content/preview.h"
#include "game/widgets/animate_clip.h"
#include "game/widgets/button.h"
#include "game/widgets/progress_bar.h"
#include "support/run_program.h"

namespace fs = std::filesystem;
using runprogram::Outcome;

namespace {

fs::path scratch() { return runprogram::scratchFolder("preview"); }

// The program, headless, with the given taps and arguments.
Outcome preview(const std::string& file, const std::string& taps, const std::vector<std::string>& more = {}) {
    static int serial = 0;
    // Tests run as separate processes at once: the taps file is this process's own.
    fs::path tapsFile = scratch() / ("run" + std::to_string(getpid()) + "_" + std::to_string(++serial) + ".taps");
    std::ofstream(tapsFile) << taps;
    std::vector<std::string> args = {
        "--headless", "--assets", BT_ASSETS, "--data-dir",     (scratch() / "data").string(),
        "--preview",  file,       "--taps",  tapsFile.string()};
    args.insert(args.end(), more.begin(), more.end());
    Outcome r = runprogram::runProgram(args, scratch());
    fs::remove(tapsFile);
    return r;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Whether `wanted` appears in `got` in this order (other lines may come between).
bool inOrder(const std::vector<std::string>& got, const std::vector<std::string>& wanted) {
    size_t next = 0;
    for (const std::string& line : got)
        if (next < wanted.size() && line == wanted[next]) ++next;
    return next == wanted.size();
}

// A menu of the usual kinds: a full-screen background, a button, a plain icon inside a list,
// and a progress bar.
const char* kMenu =
    "<main>"
    "<Background><Picture Texture='hud/sky.png' Rect='0 0 750 1625' Pos='375 0' Anchor='0.5 0' ZSort='0'/>"
    "</Background>"
    "<Start NormalRect='0 0 96 64' HightRect='96 0 96 64' SelectedRect='192 0 96 64' DisableRect='288 0 96 64'>"
    "<Picture Texture='menus/button_more.png' Pos='375 600' ZSort='10' ChangeShowTransporent='1'"
    " ShowBeginTransporent='0' ShowEndTransporent='1' ShowLenghtTimeTransporent='0.3'/></Start>"
    "<Icons><Coin Name='coin_icon'><Picture Texture='game/coin.png' Rect='0 0 48 48' Pos='100 1200' ZSort='10'/></Coin>"
    "</Icons>"
    "<Progress Speed='1' SpeedTmp='1' Max='10'>"
    "<dwn><Picture Texture='game/lifebar_back.png' Rect='0 0 108 20' Pos='375 300' ZSort='10'/></dwn>"
    "<up><Picture Texture='game/lifebar.png' Rect='0 0 100 12' Anchor='0 0.5' Pos='321 300' ZSort='12'/></up>"
    "<tmp><Picture Texture='game/lifebar_back.png' Rect='0 0 108 20' Anchor='0 0.5' Pos='321 300' ZSort='11'/></tmp>"
    "</Progress>"
    "</main>";

}  // namespace

TEST(Preview, ClipPlaysItsStepsAndStartsAgain) {
    // The boss clip's title lies over the band at (375, 705) once it has landed; early on neither
    // is there yet, so the first tap hits nothing.
    Outcome r = preview("clips/boss.xml",
                        "5 down 375 705\n6 up 375 705\n"
                        "50 down 375 705\n51 move 380 705\n52 up 380 705\n"
                        "60 down 375 905\n61 up 375 905\n",
                        {"--frames", "120"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> got = lines(r.out);
    EXPECT_TRUE(inOrder(got, {"step 0 intro", "step 1 slam", "step 2 hold", "down title", "move title", "up title",
                              "down skull", "up skull", "step 3 out", "restart", "step 0 intro", "step 1 slam"}))
        << r.out;
    EXPECT_EQ(std::count(got.begin(), got.end(), "down title"), 1) << "the early tap found nothing to hit";
    EXPECT_EQ(std::count(got.begin(), got.end(), "down banner"), 0) << "the title on top takes the tap";
}

TEST(Preview, MenuShowsEveryPictureAndReportsTaps) {
    fs::path menu = scratch() / ("menu" + std::to_string(getpid()) + ".xml");
    std::ofstream(menu) << kMenu;
    Outcome r = preview(menu.string(),
                        "10 down 375 600\n11 up 375 600\n"                    // the button
                        "20 down 100 1200\n21 up 100 1200\n"                  // the icon in the list, by its Name
                        "30 down 600 900\n31 move 610 900\n32 up 610 900\n",  // only the background
                        {"--frames", "40"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> expected = {"preview menu: 4 widgets", "down Start",   "up Start",
                                         "down coin_icon",          "up coin_icon", "down Background",
                                         "move Background",         "up Background"};
    EXPECT_EQ(lines(r.out), expected);

    // The shipped preload screen: its own picture is the background, the logo on top of it where
    // the file puts it (the game centres it by code).
    r = preview("xml/preload.xml", "30 down 100 100\n31 up 100 100\n", {"--frames", "40"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lines(r.out), (std::vector<std::string>{"preview menu: 2 widgets", "down Logo", "up Logo"}));

    // The game library shows its ships in a world of their own.
    r = preview("levels/g_lib.xml", "", {"--frames", "30"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("preview library"), std::string::npos) << r.out;
}

TEST(Preview, FilesItCannotShowAreRefusedWithOneLine) {
    fs::path broken = scratch() / ("broken" + std::to_string(getpid()) + ".xml");
    std::ofstream(broken) << "<main><Start>";
    fs::path other = scratch() / ("other" + std::to_string(getpid()) + ".xml");
    std::ofstream(other) << "<Board><Levels/></Board>";
    const std::string cases[] = {"clips/no_such_clip.xml", broken.string(), other.string(), "levels/levels.xml",
                                 scratch().string()};
    for (const std::string& file : cases) {
        SCOPED_TRACE(file);
        Outcome r = preview(file, "");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(fs::path(file).filename().string()), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

// In process: the widgets a menu file holds become the right kinds, shown, their bar filling.
TEST(Preview, MenuWidgetsAreBuiltAsTheirKinds) {
    eng::FileUtils& files = eng::FileUtils::instance();
    files.setContentRoot(BT_ASSETS);
    files.setSearchPaths({"", "hd"});
    files.setWritablePath((scratch() / "data").string());
    fs::path menu = scratch() / ("kinds" + std::to_string(getpid()) + ".xml");
    std::ofstream(menu) << kMenu;
    std::string message;
    ASSERT_TRUE(cPreview::check(menu.string(), message)) << message;

    cPreview* p = cPreview::create(menu.string());
    p->retain();
    EXPECT_EQ(p->widgetCount, 4);
    cButton* button = nullptr;
    cProgressBar* bar = nullptr;
    for (eng::Node* n : p->children()) {
        if (n->name() == "Start") button = dynamic_cast<cButton*>(n);
        if (n->name() == "Progress") bar = dynamic_cast<cProgressBar*>(n);
    }
    ASSERT_TRUE(button) << "an element with regions is a button";
    ASSERT_TRUE(bar);
    EXPECT_EQ(button->getStatus(), butNormal);
    EXPECT_EQ(button->showState, psShowing) << "shown with its transition";
    EXPECT_FLOAT_EQ(bar->target, 0.75f);
    for (int i = 0; i < 120; ++i) eng::Director::instance().drawFrame(1.0f / 60);
    EXPECT_FLOAT_EQ(bar->upValue, 0.75f) << "the bar has filled to its value";
    p->release();
    eng::AutoreleasePool::current().drain();
    eng::EventDispatcher::instance().removeAll();
}
