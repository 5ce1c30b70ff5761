// The phone library starts the game as the host app does: the activity's natives start it with
// the packaged content and a data directory, frames come from the host, and the game's calls go
// back to the host classes through JNI.
#include <jni.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "tests/game/platform/jni/jvm_fixture.h"

namespace {

class JniGameTest : public JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        std::string scratch = BT_SCRATCH;
        mkdir(scratch.c_str(), 0755);
        dataDir = scratch + "/jni-data";
        std::system(("rm -rf '" + dataDir + "'").c_str());
        mkdir(dataDir.c_str(), 0755);
        activity = env->FindClass("com/bladetide/game/BladeTideActivity");
        ASSERT_NE(activity, nullptr);
    }

    void TearDown() override {
        if (activity) env->DeleteLocalRef(activity);
        JvmTest::TearDown();
    }

    bool start() {
        jmethodID m = env->GetStaticMethodID(activity, "nativeStart", "(Ljava/lang/String;Ljava/lang/String;IIZ)Z");
        jstring root = env->NewStringUTF(BT_ASSETS);
        jstring data = env->NewStringUTF(dataDir.c_str());
        bool ok = env->CallStaticBooleanMethod(activity, m, root, data, jint(750), jint(1334), JNI_FALSE);
        EXPECT_FALSE(env->ExceptionCheck());
        env->DeleteLocalRef(root);
        env->DeleteLocalRef(data);
        return ok;
    }

    void frames(int n) {
        jmethodID m = env->GetStaticMethodID(activity, "nativeFrame", "(F)V");
        for (int i = 0; i < n; ++i) {
            env->CallStaticVoidMethod(activity, m, jfloat(1.0f / 60));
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

}  // namespace
