/*
 * Drives DesktopHost through the same hostTell and hostAsk calls the game uses and checks the
 * answers, the video overlay, the reward and the call log. The tests start a host, install it as
 * the bridge and then move time on by drawing frames, because loading and playing a video take
 * game time, not real time. Opening a browser and setting the clipboard are replaced by functions
 * that only record what they were given. A video needs its steps in order: initialise, load, wait,
 * show, and then a new load for the next one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/device.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/input.h"
#include "engine/layer.h"
#include "engine/ref.h"
#include "host/services/desktop_host.h"
#include "host/services/video_overlay.h"

namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 60;

class DesktopHostTest : public ::testing::Test {
protected:
    // The scene must be running before a video is shown, since overlay() looks for the video among
    // its children.
    void SetUp() override {
        eng::FileUtils::instance().setContentRoot(BT_ASSETS);
        eng::FileUtils::instance().setSearchPaths({"hd"});
        eng::Director::instance().reset();
        eng::Director::instance().runScene(eng::Scene::create());
        rewards = 0;
        // The handler captures nothing, so the count and the thread id it writes are static
        // members, and the count is set back to 0 for each test.
        setHostRewardHandler([] {
            ++rewards;
            rewardThread = std::this_thread::get_id();
        });
    }
    void TearDown() override {
        // The host goes first, while the scene it worked with is still there, and the reward
        // handler is cleared before the next test.
        host.reset();
        setHostRewardHandler(nullptr);
        eng::Director::instance().reset();
        eng::AutoreleasePool::current().drain();
        eng::EventDispatcher::instance().removeAll();
    }

    // Calling this again within a test replaces the host, so the new one starts without the
    // consent or loaded video of the last. Its reference is good only until the next start or
    // host.reset().
    DesktopHost& start(DesktopHostSettings s = {}) {
        host = std::make_unique<DesktopHost>(s);
        host->openBrowser = [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
        host->setClipboard = [this](const std::string& text) {
            clipboard = text;
            return true;
        };
        installHostBridge(host.get());
        return *host;
    }
    // Draws whole frames until the time is covered, rounding up: frames(0.04f) draws 3 frames of
    // 1/60 second. The extra 0.05 second in the tests keeps them clear of rounding at the exact
    // moment.
    static void frames(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) eng::Director::instance().drawFrame(kFrame);
    }
    // Consent, initialisation and a load, as the ads controller does them.
    static void prepareAds() {
        hostTell(kShowAskGDRP);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(hostAsk(kGDRPEnable));
        hostTell(kInitializeAds);
        hostTell(kLoadRewardedAd);
    }
    // Gives the first video overlay directly under the running scene, or null when no video is
    // playing.
    static VideoOverlay* overlay() {
        for (eng::Node* n : eng::Director::instance().runningScene()->children())
            if (auto* v = dynamic_cast<VideoOverlay*>(n)) return v;
        return nullptr;
    }

    std::unique_ptr<DesktopHost> host;
    std::vector<std::string> opened;
    std::string clipboard;
    static inline int rewards = 0;
    static inline std::thread::id rewardThread;
};

TEST_F(DesktopHostTest, ConsentIsGivenOnlyAfterThePromptAndOnlyWhenAllowed) {
    struct Case {
        bool consent;
        bool enabledAfterPrompt;
    } cases[] = {{true, true}, {false, false}};
    // Each round starts a new host, so the answer given in one case cannot carry over into the
    // next.
    for (const Case& c : cases) {
        start({c.consent, true, true});
        EXPECT_FALSE(hostAsk(kGDRPEnable)) << "no consent before the prompt";
        hostTell(kShowAskGDRP);
        EXPECT_EQ(hostAsk(kGDRPEnable), c.enabledAfterPrompt);
        EXPECT_EQ(hostAsk(kGDRPEnable), c.enabledAfterPrompt) << "the answer stays";
    }
}

// The rows are: all in order, ads that never come, and a load without initialising first. Only the
// first may end with a video that is ready and can be shown.
TEST_F(DesktopHostTest, VideoIsReadyAMomentAfterLoadingUnlessAdsNeverCome) {
    struct Case {
        bool adsReady;
        bool initialise;
        bool readyAfterLoad;
    } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
    for (const Case& c : cases) {
        start({true, c.adsReady, true});
        if (c.initialise) hostTell(kInitializeAds);
        hostTell(kLoadRewardedAd);
        EXPECT_FALSE(hostAsk(kReadyRewardedAd)) << "loading takes a moment";
        frames(DesktopHost::kLoadSeconds + 0.05f);
        EXPECT_EQ(hostAsk(kReadyRewardedAd), c.readyAfterLoad);
        EXPECT_EQ(hostAsk(kShowRewardedAd), c.readyAfterLoad);
        host.reset();
    }
}

// Follows one video from loading to the reward and on to the next load.
TEST_F(DesktopHostTest, VideoPlaysAsAnOverlayThenGrantsTheRewardOnTheMainThread) {
    start();
    prepareAds();
    EXPECT_FALSE(hostAsk(kShowRewardedAd)) << "nothing to show while loading";
    frames(DesktopHost::kLoadSeconds + 0.05f);
    ASSERT_TRUE(hostAsk(kShowRewardedAd));
    ASSERT_NE(overlay(), nullptr);
    EXPECT_FALSE(hostAsk(kReadyRewardedAd)) << "the video is in use";
    EXPECT_FALSE(hostAsk(kShowRewardedAd)) << "one video at a time";

    // Taps on the playing video never reach the game below.
    bool gameHeard = false;
    auto* game = new eng::SingleTouchListener();
    // The assignment also yields true, so this listener would claim the touch if it ever got one.
    game->onBegan = [&](eng::Touch*, eng::Event*) { return gameHeard = true; };
    eng::EventDispatcher::instance().addListener(game, nullptr);
    eng::EventDispatcher::instance().dispatchTouches(eng::TouchPhase::Began, {{0, eng::Vec2(375, 600)}});
    eng::EventDispatcher::instance().dispatchTouches(eng::TouchPhase::Ended, {{0, eng::Vec2(375, 600)}});
    EXPECT_FALSE(gameHeard);

    // Stops half a second short of the end, so a reward granted early would be seen. The next call
    // covers that half second and two frames more.
    frames(DesktopHost::kVideoSeconds - 0.5f);
    EXPECT_EQ(rewards, 0) << "no reward before the video ends";
    ASSERT_NE(overlay(), nullptr);
    frames(0.5f + 2 * kFrame);
    EXPECT_EQ(overlay(), nullptr) << "the overlay goes when the video ends";
    EXPECT_EQ(rewards, 1);
    // The handler noted the thread it ran on; it must be the one drawing the frames.
    EXPECT_EQ(rewardThread, std::this_thread::get_id());

    EXPECT_FALSE(hostAsk(kReadyRewardedAd)) << "the next video needs a new load";
    hostTell(kLoadRewardedAd);
    frames(DesktopHost::kLoadSeconds + 0.05f);
    EXPECT_TRUE(hostAsk(kReadyRewardedAd));
}

// Only http and https addresses with something after the slashes are opened, in capitals or not.
// The scheme must come at the very start, so a leading space or an option before the address is
// refused.
TEST_F(DesktopHostTest, StoreLinksOpenOnlyForTheWeb) {
    struct Case {
        const char* url;
        bool opened;
    } cases[] = {
        {"https://play.example.org/store/apps/details?id=game", true},
        {"http://example.org", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"ftp://example.org/file", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help https://example.org", false},
        {" https://example.org", false},
        {"https://", false},
        {"", false},
    };
    start();
    for (const Case& c : cases) {
        opened.clear();
        hostTell(kOpenAppStore, {c.url});
        EXPECT_EQ(!opened.empty(), c.opened) << c.url;
        if (c.opened) {
            EXPECT_EQ(opened[0], c.url) << "the address is passed as it is";
        }
    }
    // The third setting is false here, and then even a good address does not reach openBrowser.
    start({true, true, false});
    hostTell(kOpenAppStore, {"https://example.org"});
    EXPECT_TRUE(opened.empty()) << "a headless run opens no browser";
}

// A pattern with something to buzz becomes one rumble; an empty or broken one none.
TEST_F(DesktopHostTest, VibrationPatternsBecomeOneRumble) {
    // One positive number is enough, so "40,abc" rumbles, while "0" and "-5" give nothing to buzz.
    struct Case {
        const char* pattern;
        bool rumbles;
    } cases[] = {
        {"25", true}, {"70,50,70", true}, {"60,40,60,40,220", true}, {"40,abc", true}, {"", false}, {"abc", false},
        {"0", false}, {"-5", false},
    };
    start();
    for (const Case& c : cases) {
        // The counter keeps running from case to case, so the difference is compared, not the
        // total.
        int before = eng::Device::vibrationCount();
        hostTell(kVibrate, {c.pattern});
        EXPECT_EQ(eng::Device::vibrationCount() - before, c.rumbles ? 1 : 0) << "'" << c.pattern << "'";
    }
}

TEST_F(DesktopHostTest, LogHasOneJsonLinePerCall) {
    fs::path dir = fs::path(BT_SCRATCH) / "desktop_host";
    fs::create_directories(dir);
    fs::path file = dir / "host.log";
    start();
    std::string message;
    ASSERT_TRUE(host->openLog(file.string(), message)) << message;
    hostTell(kShowAskGDRP);
    // One frame is drawn between the first two calls, so the log shows frame 0 and then frame 1.
    eng::Director::instance().drawFrame(kFrame);
    hostAsk(kGDRPEnable);
    // Holds a quote, a backslash, a line break, two characters of several bytes and a lone byte
    // FF, which is not valid UTF-8.
    hostTell(kSendEvent, {"qel\"quote\\", "line\nnext \xC3\xA9\xE2\x82\xAC \xFF"});
    hostTell(kShareIt, {"Blade Tide stage 5"});
    hostTell(kSaveFailed, {"could not save datag.xml: disk full"});

    // Written as the calls happen: readable before the host goes away.
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    // A call that asks logs its answer and a call that tells logs null. Quotes, backslash and line
    // break are escaped, valid UTF-8 passes unchanged, and the byte FF becomes the replacement
    // character EF BF BD.
    std::vector<std::string> expected = {
        R"({"frame":0,"class":"QelGDPR","method":"ShowAskGDRP","args":[],"result":null})",
        R"({"frame":1,"class":"QelGDPR","method":"GDRPEnable","args":[],"result":true})",
        "{\"frame\":1,\"class\":\"QelFireBase\",\"method\":\"send_event\",\"args\":[\"qel\\\"quote\\\\\","
        "\"line\\nnext \xC3\xA9\xE2\x82\xAC \xEF\xBF\xBD\"],\"result\":null}",
        R"({"frame":1,"class":"BladeTideActivity","method":"ShareIt","args":["Blade Tide stage 5"],"result":null})",
        R"({"frame":1,"class":"BladeTideActivity","method":"SaveFailed","args":["could not save datag.xml: disk full"],"result":null})",
    };
    EXPECT_EQ(lines, expected);
    // Sharing puts the text on the clipboard as well as in the log.
    EXPECT_EQ(clipboard, "Blade Tide stage 5");

    // The parent folder does not exist, so the log cannot be created and openLog must say so.
    EXPECT_FALSE(host->openLog((dir / "no such dir" / "host.log").string(), message));
    EXPECT_NE(message.find("cannot write host log"), std::string::npos) << message;
}

TEST_F(DesktopHostTest, RewardIsLoggedWhenTheHostGrantsIt) {
    fs::path file = fs::path(BT_SCRATCH) / "desktop_host" / "reward.log";
    fs::create_directories(file.parent_path());
    start();
    std::string message;
    ASSERT_TRUE(host->openLog(file.string(), message)) << message;
    prepareAds();
    frames(DesktopHost::kLoadSeconds + 0.05f);
    ASSERT_TRUE(hostAsk(kShowRewardedAd));
    // Plays the video a little past its end, so the reward has been granted before the next call
    // is logged.
    frames(DesktopHost::kVideoSeconds + 0.1f);
    hostTell(kRateIt);
    std::ifstream in(file);
    std::vector<std::string> methods;
    // Each line is cut to start at "method", so the comparison does not depend on the frame
    // number.
    for (std::string l; std::getline(in, l);) methods.push_back(l.substr(l.find("\"method\"")));
    ASSERT_GE(methods.size(), 3u);
    // RateIt was called after the video, so the reward must be the line just before it. It is
    // logged like a call, although the host makes it and not the game.
    EXPECT_EQ(methods[methods.size() - 2], R"("method":"giveRewards","args":[],"result":null})");
    EXPECT_EQ(methods.back(), R"("method":"RateIt","args":[],"result":null})");
}

}  // namespace
