// The phone library starts the game as the host app does: the activity's natives start it with
// the packaged content and a data directory, frames come from the host, and the game's calls go
// back to the host classes through JNI.
#include <jni.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <sys/stat.h>

#include "engine/director.h"
#include "host/android/jni_game.h"
#include "tests/host/android/jvm_fixture.h"

namespace {

// Adds to the JVM fixture a data directory for each test and the activity class whose static
// natives start and drive the game. Tests call start(), then frames() and tap(), and read the
// effects from the save file and from takeCalls().
class JniGameTest : public JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        std::string scratch = BT_SCRATCH;
        mkdir(scratch.c_str(), 0755);
        // One each: ctest runs the tests side by side.
        dataDir = scratch + "/jni-data-" + testing::UnitTest::GetInstance()->current_test_info()->name();
        // A save left by an earlier run would turn a first launch into a later one.
        std::system(("rm -rf '" + dataDir + "'").c_str());
        mkdir(dataDir.c_str(), 0755);
        activity = env->FindClass("com/bladetide/game/BladeTideActivity");
        ASSERT_NE(activity, nullptr);
    }

    void TearDown() override {
        // TearDown also runs when SetUp stopped at its assertion, so the class may be null here.
        // The reference is released before the base class does its own clean-up.
        if (activity) env->DeleteLocalRef(activity);
        JvmTest::TearDown();
    }

    bool start(const std::string& contentRoot = BT_ASSETS) { return start(contentRoot, dataDir); }
    bool start(const std::string& contentRoot, const std::string& dataDirectory, const char* language = "en-US") {
        jmethodID m = env->GetStaticMethodID(activity, "nativeStart", kStartSignature);
        jstring root = env->NewStringUTF(contentRoot.c_str());
        jstring data = env->NewStringUTF(dataDirectory.c_str());
        // A null language goes to Java as a null reference, which is a different case from an
        // empty string.
        jstring lang = language ? env->NewStringUTF(language) : nullptr;
        bool ok = env->CallStaticBooleanMethod(activity, m, root, data, jint(750), jint(1334), JNI_FALSE, lang);
        // An expectation, not an assertion, so the local references below are released even when
        // the call threw.
        EXPECT_FALSE(env->ExceptionCheck());
        env->DeleteLocalRef(root);
        env->DeleteLocalRef(data);
        if (lang) env->DeleteLocalRef(lang);
        return ok;
    }

    // A finger down and up at a point of the 750 x 1334 view, in view pixels (origin top-left).
    void tap(float x, float y) {
        jmethodID m = env->GetStaticMethodID(activity, "nativeTouch", "(IIFF)V");
        // Phase 0 is the finger going down and 2 its lifting. A frame runs after each, so the game
        // gets to act on the press before the release arrives.
        for (jint phase : {0, 2}) {
            env->CallStaticVoidMethod(activity, m, phase, jint(0), jfloat(x), jfloat(y));
            ASSERT_FALSE(env->ExceptionCheck());
            frames(1);
        }
    }

    // This has to match the native's declaration exactly: two strings, two ints, a boolean and a
    // string, with a boolean result. Otherwise the method lookup fails and leaves an exception
    // pending.
    static constexpr const char* kStartSignature = "(Ljava/lang/String;Ljava/lang/String;IIZLjava/lang/String;)Z";

    void frames(int n, float dt = 1.0f / 60) {
        jmethodID m = env->GetStaticMethodID(activity, "nativeFrame", "(F)V");
        for (int i = 0; i < n; ++i) {
            env->CallStaticVoidMethod(activity, m, jfloat(dt));
            // The assertion leaves only this helper. The test that called it goes on, with the
            // failure recorded.
            ASSERT_FALSE(env->ExceptionCheck());
        }
    }

    std::string dataDir;
    jclass activity = nullptr;
};

bool fileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A missing file gives an empty string, so a search for text in the result fails instead of
// throwing.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(JniGameTest, TheHostStartsTheGameAndItsEventsReachTheHostInOrder) {
    // Consent is set before the start, as the game asks the host for it on the way to starting
    // ads.
    setAnswer("QelGDPR", "consent", true);
    ASSERT_TRUE(start());
    frames(2);
    EXPECT_TRUE(fileExists(dataDir + "/datag.xml")) << "a first launch writes the save";
    // Taking the calls empties the record, so the list taken later holds only what came after
    // these first two frames.
    std::vector<std::u16string> early = takeCalls();
    EXPECT_TRUE(std::none_of(early.begin(), early.end(), [](const std::u16string& c) {
        return c.rfind(u"QelFireBase.send_event", 0) == 0;
    })) << "no usage event leaves before the start-up sequence enables them";

    // A first launch waits about 100 + 520 frames before events and ads start.
    frames(700);
    std::vector<std::u16string> calls = takeCalls();
    // Gives the position of a call, or the size of the list when it is absent. "Less than the
    // size" below therefore means that the call was made.
    auto at = [&](const std::u16string& call) { return std::find(calls.begin(), calls.end(), call) - calls.begin(); };
    auto firstEvent = std::find_if(calls.begin(), calls.end(),
                                   [](const std::u16string& c) { return c.rfind(u"QelFireBase.send_event", 0) == 0; });
    ASSERT_NE(firstEvent, calls.end());
    EXPECT_EQ(*firstEvent, u"QelFireBase.send_event(qelAppRun|0)");
    EXPECT_LT(at(u"QelGDPR.ShowAskGDRP()"), long(calls.size())) << "asked on the title";
    EXPECT_LT(at(u"BladeTideActivity.InitializeAds()"), long(calls.size())) << "consent the host has starts ads";
}

TEST_F(JniGameTest, StartRefusesAViewWithoutPixels) {
    jmethodID m = env->GetStaticMethodID(activity, "nativeStart", kStartSignature);
    jstring root = env->NewStringUTF(BT_ASSETS);
    // The same string serves as content root, data directory and language. The size of 0 by 0 is
    // what has to cause the refusal.
    EXPECT_FALSE(env->CallStaticBooleanMethod(activity, m, root, root, jint(0), jint(0), JNI_FALSE, root));
    EXPECT_FALSE(env->ExceptionCheck());
    env->DeleteLocalRef(root);
}

TEST_F(JniGameTest, UnusableContentOrNoDataDirectoryIsRefusedAndTheSaveStaysAsItWas) {
    // The single quotes help here: pugixml writes double ones, so even a load and save that
    // changed no value would show in the comparison below.
    std::string save = "<main><PlayerBonus Gold='9999'/><Setting ver='1' FistRun='0'/></main>";
    std::ofstream(dataDir + "/datag.xml", std::ios::binary) << save;
    std::string emptyRoot = dataDir + "/no-content";
    mkdir(emptyRoot.c_str(), 0755);
    EXPECT_FALSE(start(emptyRoot)) << "a content root without the packaged files";
    EXPECT_FALSE(start(BT_ASSETS, "")) << "no data directory";
    EXPECT_EQ(slurp(dataDir + "/datag.xml"), save);
    EXPECT_FALSE(fileExists(dataDir + "/no-content/datag.xml"));
    int entries = 0;
    // Counts what lies in the data directory apart from the empty content root made above. Only
    // datag.xml may remain, so a backup or a temporary file would make it 2.
    for (const auto& e : std::filesystem::directory_iterator(dataDir)) entries += e.path() != emptyRoot;
    EXPECT_EQ(entries, 1) << "nothing set aside";
}

TEST_F(JniGameTest, AnyFrameTimeFromTheHostReturnsAtOnce) {
    ASSERT_TRUE(start());
    // Without a cut these stall or never return.
    for (float dt : {36000.0f, 1e6f, 1e30f, std::numeric_limits<float>::infinity(),
                     std::numeric_limits<float>::quiet_NaN(), -5.0f, -std::numeric_limits<float>::infinity()})
        frames(3, dt);
    // Two frames of ordinary length follow, to show that the infinite and undefined times haven't
    // stuck in the game's state.
    frames(2);
    EXPECT_TRUE(fileExists(dataDir + "/datag.xml")) << "the game still runs";
}

// The host passes the system's language to the start; a first launch makes it the player's.
TEST_F(JniGameTest, AFirstLaunchTakesTheLanguageTheHostPasses) {
    struct Case {
        const char* system;
        const char* lang;
    };
    // A region after the language doesn't matter: "de-DE" gives 3 and "fr-CA" gives 4, just as the
    // bare "ru" gives 6. An empty or null language falls back to 0.
    for (Case c : {Case{"de-DE", "Lang=\"3\""}, Case{"ru", "Lang=\"6\""}, Case{"fr-CA", "Lang=\"4\""},
                   Case{"", "Lang=\"0\""}, Case{nullptr, "Lang=\"0\""}}) {
        // The Director is shared by the whole process, so the game of the previous round has to be
        // cleared before another start.
        eng::Director::instance().reset();
        // The hash gives a usable directory name even for the empty language. With a new directory
        // for each case there is no save yet, so every round is a first launch.
        std::string dir = dataDir + "/" + std::to_string(std::hash<std::string>()(c.system ? c.system : "null"));
        mkdir(dir.c_str(), 0755);
        ASSERT_TRUE(start(BT_ASSETS, dir, c.system));
        frames(2);
        EXPECT_NE(slurp(dir + "/datag.xml").find(c.lang), std::string::npos) << (c.system ? c.system : "null");
    }
}

// What a publisher's audio output is asked to play; the rest goes to the silent clock.
class HeardAudio : public eng::AudioBackend {
public:
    // The list is held by reference and belongs to the test, so it has to exist for as long as
    // play() may be called.
    explicit HeardAudio(std::vector<std::string>& heard) : heard_(heard), clock_(eng::makeVirtualAudio()) {}
    int play(const std::string& path, bool loop, float volume) override {
        // Keeps the file name and marks a loop. Without a slash find_last_of returns npos, and
        // adding 1 wraps to 0, so the whole path is kept.
        heard_.push_back(path.substr(path.find_last_of('/') + 1) + (loop ? " loop" : ""));
        // The id comes from the silent clock, and the other methods pass ids straight back to it,
        // so the game sees sounds that start, run and end as usual.
        return clock_->play(path, loop, volume);
    }
    eng::AudioState state(int id) override { return clock_->state(id); }
    void setVolume(int id, float v) override { clock_->setVolume(id, v); }
    float volume(int id) override { return clock_->volume(id); }
    void setLoop(int id, bool loop) override { clock_->setLoop(id, loop); }
    bool isLoop(int id) override { return clock_->isLoop(id); }
    void stop(int id) override { clock_->stop(id); }
    void stopAll() override { clock_->stopAll(); }
    void pauseAll() override { clock_->pauseAll(); }
    void resumeAll() override { clock_->resumeAll(); }
    void update(float dt) override { clock_->update(dt); }
    void pause(int id) override { clock_->pause(id); }
    void resume(int id) override { clock_->resume(id); }

private:
    std::vector<std::string>& heard_;
    std::unique_ptr<eng::AudioBackend> clock_;
};

// The publisher's audio output plays what the game plays: the title's music loop, from the start.
TEST_F(JniGameTest, TheGameSoundsThroughThePublishersAudio) {
    std::vector<std::string> heard;
    setPhoneAudio([&] { return std::make_unique<HeardAudio>(heard); });
    ASSERT_TRUE(start());
    frames(30);
    // The factory refers to the local list, so it is taken out before the test returns and no
    // later start can call it.
    setPhoneAudio(nullptr);
    ASSERT_FALSE(heard.empty());
    EXPECT_NE(heard.front().find(" loop"), std::string::npos) << heard.front() << ": the title's music";
}

// A later launch with the vibration switch on and off: the stage's throw buzzes through the host's
// Vibrate, after the events that led to it, and not at all with the switch off.
TEST_F(JniGameTest, VibrationReachesTheHostInOrderOnlyWhenSwitchedOn) {
    std::string defaults = slurp(std::string(BT_ASSETS) + "/hd/xml/datag.xml");
    // These two checks guard the replacements below: if the text weren't found, find() would
    // return npos and replace() would throw.
    ASSERT_NE(defaults.find("FistRun=\"1\""), std::string::npos);
    ASSERT_NE(defaults.find("Vibration=\"true\""), std::string::npos);
    for (bool on : {true, false}) {
        eng::Director::instance().reset();
        std::string dir = dataDir + (on ? "/on" : "/off");
        mkdir(dir.c_str(), 0755);
        std::string save = defaults;
        // A later launch of a player who has seen the guide and collected today's streak, so the
        // taps below land on PLAY and on the sea.
        save.replace(save.find("FistRun=\"1\""), 11, "FistRun=\"0\" GuideSeen=\"127\"");
        // The numbers are the lengths of the text replaced: 20 for TimeWaitDayBonus="0", 11 for
        // FistRun="1" above and 16 for Vibration="true" below. A changed default needs a changed
        // length, or the cut damages the XML.
        save.replace(save.find("TimeWaitDayBonus=\"0\""), 20,
                     "TimeWaitDayBonus=\"" + std::to_string(long(std::time(nullptr))) + "\"");
        if (!on) save.replace(save.find("Vibration=\"true\""), 16, "Vibration=\"false\"");
        std::ofstream(dir + "/datag.xml", std::ios::binary) << save;
        ASSERT_TRUE(start(BT_ASSETS, dir));
        frames(400);
        // Drops the calls made during start-up, so the positions found below refer to the stage
        // alone.
        takeCalls();
        // Touches count down from the top edge while these heights are given from the bottom, so
        // 560 becomes 1334 - 560 = 774.
        tap(375, 1334 - 560);  // PLAY
        frames(120);
        for (int i = 0; i < 3; ++i) {
            // Three taps at x = 200, 350 and 500 on one height, each followed by 150 frames, or
            // 2.5 seconds, for the throw to play out.
            tap(200 + 150 * i, 1334 - 600);
            frames(150);
        }
        std::vector<std::u16string> calls = takeCalls();
        // Finds the first call that begins with the text and gives the size of the list if there
        // is none, so that either outcome can be compared as a number.
        auto first = [&](const std::u16string& prefix) {
            return std::find_if(calls.begin(), calls.end(),
                                [&](const std::u16string& c) { return c.rfind(prefix, 0) == 0; }) -
                   calls.begin();
        };
        long started = first(u"QelFireBase.send_event(qelStart|");
        long buzzed = first(u"BladeTideActivity.Vibrate(");
        ASSERT_LT(started, long(calls.size())) << "the stage started";
        if (on) {
            // An assertion, because the position is used as an index below and would lie past the
            // end if nothing had buzzed.
            ASSERT_LT(buzzed, long(calls.size())) << "a throw that hits or misses buzzes";
            EXPECT_LT(started, buzzed);
            // "BladeTideActivity.Vibrate(" is 26 characters long, so the pattern and the closing
            // bracket remain. With the bracket in the comparison, "100)" can't pass for "10)".
            std::u16string pattern = calls[buzzed].substr(26);
            EXPECT_TRUE(pattern == u"10)" || pattern == u"25)") << "a miss or a kill's pattern";
        } else {
            // A position equal to the size means that no Vibrate call was recorded in the whole
            // round.
            EXPECT_EQ(buzzed, long(calls.size())) << "the switch is off";
        }
    }
}

}  // namespace
