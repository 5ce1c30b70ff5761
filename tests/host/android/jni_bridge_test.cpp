/*
 * Runs calls between the game and its Java host in both directions inside a JVM. A table pairs
 * each host method with its arguments and the text the Java side records for it; the calls go out
 * through the installed bridge, and takeCalls() returns that record and empties it. Other bridges,
 * pointed at packages whose classes are absent or incomplete, show that a failed call counts as no
 * and doesn't disturb the next. Rewards travel the other way: Java reports them, and the handler
 * runs in the Director's next frame.
 */
#include <thread>

#include "engine/director.h"
#include "host/android/jni_host_bridge.h"
#include "tests/host/android/jvm_fixture.h"

namespace {

struct Call {
    const sHostMethod* method;
    std::vector<std::string> args;
    std::u16string seen;
};

// The recorded text is the class, the method and the arguments in brackets, joined by "|", so two
// arguments read "(qelSTAGE_start_5|1)". Methods that return a boolean have no arguments here,
// since make() wouldn't pass them on.
const Call kEveryCall[] = {
    {&kShowRewardedAd, {}, u"QelAds.showRewardedAd()"},
    {&kReadyRewardedAd, {}, u"QelAds.readyRewardedAd()"},
    {&kLoadRewardedAd, {}, u"QelAds.loadRewardedAd()"},
    {&kShowAskGDRP, {}, u"QelGDPR.ShowAskGDRP()"},
    {&kGDRPEnable, {}, u"QelGDPR.GDRPEnable()"},
    {&kInitializeAds, {}, u"BladeTideActivity.InitializeAds()"},
    {&kSendEvent, {"qelSTAGE_start_5", "1"}, u"QelFireBase.send_event(qelSTAGE_start_5|1)"},
    {&kOpenAppStore,
     {"https://example.org/app?id=1&x=y"},
     u"BladeTideActivity.OpenAppStore(https://example.org/app?id=1&x=y)"},
    {&kShareIt, {"Blade Tide: stage 12!"}, u"BladeTideActivity.ShareIt(Blade Tide: stage 12!)"},
    {&kRateIt, {}, u"BladeTideActivity.RateIt()"},
    {&kVibrate, {"70,50,70"}, u"BladeTideActivity.Vibrate(70,50,70)"},
    {&kSaveFailed, {"datag.xml: disk full"}, u"BladeTideActivity.SaveFailed(datag.xml: disk full)"},
};

void make(const Call& c) {
    // The signature decides the route: a method that returns a boolean is asked and its answer
    // dropped, and the others are told with their arguments.
    if (parseHostSignature(c.method->signature).returnsBool)
        hostAsk(*c.method);
    else
        hostTell(*c.method, c.args);
}

using JniBridgeTest = JvmTest;

TEST_F(JniBridgeTest, EveryCallReachesItsHostMethod) {
    std::vector<std::u16string> expected;
    for (const Call& c : kEveryCall) {
        make(c);
        expected.push_back(c.seen);
    }
    // Whole lists are compared, so a call that is missing, repeated or out of order fails.
    EXPECT_EQ(takeCalls(), expected);
}

TEST_F(JniBridgeTest, QuestionsGetTheHostsAnswer) {
    struct Case {
        const sHostMethod* method;
        const char* field;
    } cases[] = {{&kShowRewardedAd, "showable"}, {&kReadyRewardedAd, "ready"}, {&kGDRPEnable, "consent"}};
    for (const Case& c : cases) {
        // Both answers are tried, so a bridge that returned a constant would fail.
        for (bool answer : {true, false}) {
            setAnswer(c.method->hostClass, c.field, answer);
            EXPECT_EQ(hostAsk(*c.method), answer) << c.method->method;
        }
    }
}

TEST_F(JniBridgeTest, TextArrivesAsTheJavaStringItMeans) {
    // JNI's own UTF-8 form differs from the standard one: it has no four-byte sequences and writes
    // a zero byte as C0 80. Here the emoji has to arrive as a surrogate pair, the zero byte inside
    // "a\0b" has to survive, and C0 80 counts as two bad bytes, each replaced by U+FFFD. The "5"
    // stands in a literal of its own because the hex escape before it would otherwise swallow it.
    struct Case {
        std::string utf8;
        std::u16string java;
    } cases[] = {
        {"plain", u"plain"},
        {"", u""},
        {"caf\xC3\xA9 \xE2\x82\xAC"
         "5",
         u"caf\u00E9 \u20AC5"},
        {"\xF0\x9F\x98\x80 top", u"\U0001F600 top"},
        {"\xE6\x97\xA5\xE6\x9C\xAC", u"\u65E5\u672C"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"bad \xFF byte", u"bad \uFFFD byte"},
        {"overlong \xC0\x80", u"overlong \uFFFD\uFFFD"},
        {"cut \xE2\x82", u"cut \uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        hostTell(kShareIt, {c.utf8});
        std::vector<std::u16string> calls = takeCalls();
        ASSERT_EQ(calls.size(), 1u) << c.utf8;
        EXPECT_EQ(calls[0], u"BladeTideActivity.ShareIt(" + c.java + u")") << c.utf8;
    }
}

TEST_F(JniBridgeTest, MissingClassesSkipEveryCall) {
    cJniHostBridge elsewhere(vm, "com/bladetide/nothere");
    installHostBridge(&elsewhere);
    setAnswer("QelGDPR", "consent", true);
    for (const Call& c : kEveryCall) {
        // The answer starts as true to show that a skipped call sets it to false and doesn't leave
        // the caller's value.
        bool answer = true;
        EXPECT_FALSE(elsewhere.callStatic(*c.method, c.args, answer)) << c.method->method;
        EXPECT_FALSE(answer);
        make(c);
    }
    EXPECT_TRUE(takeCalls().empty());
}

TEST_F(JniBridgeTest, MissingOrFailingMethodsCountAsNo) {
    cJniHostBridge partial(vm, "com/bladetide/partial");
    installHostBridge(&partial);
    EXPECT_FALSE(hostAsk(kGDRPEnable)) << "a method with another signature is not the host's";
    EXPECT_FALSE(hostAsk(kReadyRewardedAd)) << "no such method";
    EXPECT_FALSE(hostAsk(kShowRewardedAd)) << "the method threw";
    hostTell(kShowAskGDRP);
    hostTell(kSendEvent, {"qelStart", "0"});
    // The exception thrown above must not stay pending, because JNI allows hardly any call while
    // one is. That these last two calls arrive shows that the earlier failures left nothing
    // behind.
    hostTell(kLoadRewardedAd);
    hostTell(kRateIt);
    EXPECT_EQ(takeCalls(),
              (std::vector<std::u16string>{u"partial.QelAds.loadRewardedAd()", u"partial.BladeTideActivity.RateIt()"}));
}

TEST_F(JniBridgeTest, RewardsReachTheMainThreadOnTheNextFrame) {
    // The handler captures nothing, so what it writes has to be static. The count is then set to
    // zero by hand, as a static keeps its value if the test is repeated.
    static int rewards;
    static std::thread::id where;
    rewards = 0;
    setHostRewardHandler([] {
        ++rewards;
        where = std::this_thread::get_id();
    });
    callJava("HostCalls", "rewardFromThread", "(I)V", jint(2));
    callJava("HostCalls", "rewardHere", "()V");
    EXPECT_EQ(rewards, 0) << "nothing is granted inside the host's call";
    eng::Director::instance().drawFrame(1.0f / 60);
    // Two rewards come from another Java thread and one from this thread, and a single frame
    // delivers all three. The second frame adds none, so each is handed out once.
    EXPECT_EQ(rewards, 3) << "every reward the host gave";
    EXPECT_EQ(where, std::this_thread::get_id());
    eng::Director::instance().drawFrame(1.0f / 60);
    EXPECT_EQ(rewards, 3);
}

TEST_F(JniBridgeTest, StringsAreReleasedAfterTheCall) {
    // A local reference made on a native thread isn't freed by a return to Java, so the bridge has
    // to drop it itself before the string can be collected.
    hostTell(kShareIt, {"a text only the host should hold"});
    EXPECT_TRUE(askJava("HostCalls", "lastSharedCollected")) << "the game still holds the string it passed";
}

}  // namespace
