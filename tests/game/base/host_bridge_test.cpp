/*
 * Checks the calls between the game and its host in both directions. Outgoing calls are matched
 * against the method's signature before they reach the installed bridge, and here a recording
 * bridge stands at the far end. Incoming rewards may come from another thread and wait until the
 * director draws a frame, which runs the handler on the thread that draws. The bridge and the
 * handler are global, so the fixture sets the bridge before each test and clears both afterwards.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/director.h"
#include "game/base/host_bridge.h"

namespace {

// Answers what it was told to and remembers every call it was asked to make.
struct RecordingBridge : cHostBridge {
    struct Call {
        std::string method;
        std::vector<std::string> args;
    };
    std::vector<Call> calls;
    bool found = true, answer = true;

    bool callStatic(const sHostMethod& m, const std::vector<std::string>& args, bool& out) override {
        // Recorded before the found flag is looked at, so a call to a missing method is listed as
        // well.
        calls.push_back({m.method, args});
        // The answer can be true only for a found method whose signature returns a boolean.
        out = found && answer && parseHostSignature(m.signature).returnsBool;
        return found;
    }
};

class HostBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::instance().reset();
        installHostBridge(&bridge);
        rewards = 0;
    }
    void TearDown() override {
        // The bridge is a member of the fixture, so it is uninstalled here, before it is
        // destroyed.
        installHostBridge(nullptr);
        setHostRewardHandler(nullptr);
        eng::Director::instance().reset();
    }
    RecordingBridge bridge;
    // Static so that the handlers, lambdas without captures, can reach them. The count therefore
    // outlives a test and SetUp resets it.
    static inline int rewards = 0;
    static inline std::thread::id rewardThread;
};

TEST(HostSignature, ReadsTheFormsTheHostUses) {
    struct Case {
        const char* sig;
        bool valid;
        size_t strings;
        bool returnsBool;
    } cases[] = {
        {"()Z", true, 0, true},
        {"()V", true, 0, false},
        {"(Ljava/lang/String;)V", true, 1, false},
        {"(Ljava/lang/String;Ljava/lang/String;)V", true, 2, false},
        {"(I)V", false, 0, false},
        {"()I", false, 0, false},
        {"()ZV", false, 0, false},
        {"(Ljava/lang/String)V", false, 0, false},
        {"", false, 0, false},
        {nullptr, false, 0, false},
    };
    for (const Case& c : cases) {
        sHostSignature s = parseHostSignature(c.sig);
        EXPECT_EQ(s.valid, c.valid) << (c.sig ? c.sig : "null");
        // The other fields are checked just for signatures that parse.
        if (!c.valid) continue;
        EXPECT_EQ(s.strings, c.strings) << c.sig;
        EXPECT_EQ(s.returnsBool, c.returnsBool) << c.sig;
    }
    // A typing slip in one of these signatures would make its calls be skipped silently, so the
    // constants are parsed here too.
    for (const sHostMethod* m : {&kShowRewardedAd, &kReadyRewardedAd, &kLoadRewardedAd, &kShowAskGDRP, &kGDRPEnable,
                                 &kInitializeAds, &kSendEvent, &kOpenAppStore, &kShareIt, &kRateIt, &kGiveRewards})
        EXPECT_TRUE(parseHostSignature(m->signature).valid) << m->method;
}

TEST_F(HostBridgeTest, CallsReachTheInstalledHost) {
    EXPECT_TRUE(hostAsk(kGDRPEnable));
    hostTell(kSendEvent, {"qelStart", "0"});
    hostTell(kRateIt);
    ASSERT_EQ(bridge.calls.size(), 3u);
    EXPECT_EQ(bridge.calls[0].method, "GDRPEnable");
    EXPECT_EQ(bridge.calls[1].args, (std::vector<std::string>{"qelStart", "0"}));
    EXPECT_EQ(bridge.calls[2].method, "RateIt");

    bridge.answer = false;
    EXPECT_FALSE(hostAsk(kReadyRewardedAd));
}

TEST_F(HostBridgeTest, SkippedCallsCountAsNo) {
    bridge.found = false;
    EXPECT_FALSE(hostAsk(kShowRewardedAd)) << "a missing method is a no";
    bridge.found = true;
    // The call to the missing method was recorded, so the list is emptied before checking that the
    // next calls add nothing.
    bridge.calls.clear();
    // Calls that do not fit their signature never reach the host.
    hostTell(kSendEvent, {"only a name"});
    // This method answers with a boolean, so it has to be asked, not told.
    hostTell(kGDRPEnable);
    EXPECT_FALSE(hostAsk(kLoadRewardedAd));
    EXPECT_FALSE(hostAsk(kOpenAppStore));
    EXPECT_TRUE(bridge.calls.empty());

    installHostBridge(nullptr);
    EXPECT_FALSE(hostAsk(kGDRPEnable)) << "without a host every question is a no";
    hostTell(kRateIt);
}

TEST_F(HostBridgeTest, RewardsArriveOnTheMainThreadAtTheNextFrame) {
    setHostRewardHandler([] {
        ++rewards;
        rewardThread = std::this_thread::get_id();
    });
    std::thread host([] {
        hostGiveRewards();
        hostGiveRewards();
    });
    // Joining first makes sure both rewards are queued, so a count of 0 shows they wait for a
    // frame and are not merely late.
    host.join();
    EXPECT_EQ(rewards, 0) << "nothing runs on the host's thread";
    eng::Director::instance().drawFrame(1.0f / 60);
    EXPECT_EQ(rewards, 2) << "each reward is granted";
    EXPECT_EQ(rewardThread, std::this_thread::get_id());
    eng::Director::instance().drawFrame(1.0f / 60);
    // The first frame emptied the queue, so a second one grants nothing more.
    EXPECT_EQ(rewards, 2);
}

TEST_F(HostBridgeTest, RewardWithoutHandlerIsIgnored) {
    hostGiveRewards();
    // This frame uses up the reward while no handler is set, which is why the handler set
    // afterwards sees nothing.
    eng::Director::instance().drawFrame(1.0f / 60);
    setHostRewardHandler([] { ++rewards; });
    eng::Director::instance().drawFrame(1.0f / 60);
    EXPECT_EQ(rewards, 0) << "a reward from before the handler is not granted later";
}

}  // namespace
