// The phone library starts the game as the host app does: the activity's natives start it with
// the packaged content and a data directory, frames come from the host, and the game's calls go
// back to the host classes through JNI.
#include <jni.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <sys/stat.h>

#include "tests/host/android/jvm_fixture.h"

namespace {

class JniGameTest : public JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        std::string scratch = BT_SCRATCH;
        mkdir(scratch.c_str(), 0755);
        // One each: ctest runs the tests side by side.
        dataDir = scratch + "/jni-data-" + testing::UnitTest::GetInstance()->current_test_info()->name();
        std::system(("rm -rf '" + dataDir + "'").c_str());
        mkdir(dataDir.c_str(), 0755);
        activity = env->FindClass("com/bladetide/game/BladeTideActivity");
        ASSERT_NE(activity, nullptr);
    }

    void TearDown() override {
        if (activity) env->DeleteLocalRef(activity);
        JvmTest::TearDown();
    }

    bool start(const std::string& contentRoot = BT_ASSETS) { return start(contentRoot, dataDir); }
    bool start(const std::string& contentRoot, const std::string& dataDirectory) {
        jmethodID m = env->GetStaticMethodID(activity, "nativeStart", "(Ljava/lang/String;Ljava/lang/String;IIZ)Z");
        jstring root = env->NewStringUTF(contentRoot.c_str());
        jstring data = env->NewStringUTF(dataDirectory.c_str());
        bool ok = env->CallStaticBooleanMethod(activity, m, root, data, jint(750), jint(1334), JNI_FALSE);
        EXPECT_FALSE(env->ExceptionCheck());
        env->DeleteLocalRef(root);
        env->DeleteLocalRef(data);
        return ok;
    }

    void frames(int n, float dt = 1.0f / 60) {
        jmethodID m = env->GetStaticMethodID(activity, "nativeFrame", "(F)V");
        for (int i = 0; i < n; ++i) {
            env->CallStaticVoidMethod(activity, m, jfloat(dt));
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

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(JniGameTest, TheHostStartsTheGameAndItsEventsReachTheHostInOrder) {
    setAnswer("QelGDPR", "consent", true);
    ASSERT_TRUE(start());
    frames(2);
    EXPECT_TRUE(fileExists(dataDir + "/datag.xml")) << "a first launch writes the save";
    std::vector<std::u16string> early = takeCalls();
    EXPECT_TRUE(std::none_of(early.begin(), early.end(), [](const std::u16string& c) {
        return c.rfind(u"QelFireBase.send_event", 0) == 0;
    })) << "no usage event leaves before the start-up sequence enables them";

    // A first launch waits about 100 + 520 frames before events and ads start.
    frames(700);
    std::vector<std::u16string> calls = takeCalls();
    auto at = [&](const std::u16string& call) { return std::find(calls.begin(), calls.end(), call) - calls.begin(); };
    auto firstEvent = std::find_if(calls.begin(), calls.end(),
                                   [](const std::u16string& c) { return c.rfind(u"QelFireBase.send_event", 0) == 0; });
    ASSERT_NE(firstEvent, calls.end());
    EXPECT_EQ(*firstEvent, u"QelFireBase.send_event(qelAppRun|0)");
    ASSERT_LT(at(u"QelGDPR.ShowAskGDRP()"), long(calls.size()));
    // Consent the host already has lets ads start at the first poll, before the prompt is due.
    EXPECT_LT(at(u"BladeTideActivity.InitializeAds()"), at(u"QelGDPR.ShowAskGDRP()"));
}

TEST_F(JniGameTest, StartRefusesAViewWithoutPixels) {
    jmethodID m = env->GetStaticMethodID(activity, "nativeStart", "(Ljava/lang/String;Ljava/lang/String;IIZ)Z");
    jstring root = env->NewStringUTF(BT_ASSETS);
    EXPECT_FALSE(env->CallStaticBooleanMethod(activity, m, root, root, jint(0), jint(0), JNI_FALSE));
    EXPECT_FALSE(env->ExceptionCheck());
    env->DeleteLocalRef(root);
}

TEST_F(JniGameTest, UnusableContentOrNoDataDirectoryIsRefusedAndTheSaveStaysAsItWas) {
    std::string save = "<main><PlayerBonus Gold='9999'/><Setting ver='1' FistRun='0'/></main>";
    std::ofstream(dataDir + "/datag.xml", std::ios::binary) << save;
    std::string emptyRoot = dataDir + "/no-content";
    mkdir(emptyRoot.c_str(), 0755);
    EXPECT_FALSE(start(emptyRoot)) << "a content root without the packaged files";
    EXPECT_FALSE(start(BT_ASSETS, "")) << "no data directory";
    EXPECT_EQ(slurp(dataDir + "/datag.xml"), save);
    EXPECT_FALSE(fileExists(dataDir + "/no-content/datag.xml"));
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dataDir)) entries += e.path() != emptyRoot;
    EXPECT_EQ(entries, 1) << "nothing set aside";
}

TEST_F(JniGameTest, AnyFrameTimeFromTheHostReturnsAtOnce) {
    ASSERT_TRUE(start());
    // Without a cut these stall or never return.
    for (float dt : {36000.0f, 1e6f, 1e30f, std::numeric_limits<float>::infinity(),
                     std::numeric_limits<float>::quiet_NaN(), -5.0f, -std::numeric_limits<float>::infinity()})
        frames(3, dt);
    frames(2);
    EXPECT_TRUE(fileExists(dataDir + "/datag.xml")) << "the game still runs";
}

}  // namespace
