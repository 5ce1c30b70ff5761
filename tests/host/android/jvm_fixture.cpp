/*
 * Starts one Java virtual machine on the first SetUp and shares it with later tests through static
 * members. SetUp then gives each test a fresh start: the bridge recorded at the start is installed
 * again, the director is reset, earlier recorded calls are thrown away and three Java answers are
 * set to false. What the JVM prints passes through a hook into one string under a lock, and
 * TearDown searches only the part added since the end of SetUp. The helper methods find a Java
 * class by name, call it through JNI and turn a missing class or a Java exception into a test
 * failure.
 */
#include "tests/host/android/jvm_fixture.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "engine/director.h"
#include "host/android/jni_host_bridge.h"

JavaVM* JvmTest::vm = nullptr;
cHostBridge* JvmTest::loadedBridge = nullptr;

namespace {

std::mutex g_outputLock;
std::string g_output;

std::string jvmOutput() {
    std::lock_guard<std::mutex> lock(g_outputLock);
    return g_output;
}

// The JVM prints through this hook and may do so from threads of its own, hence the lock. Text
// beyond 4095 characters is cut, while the returned count is the full length, as vfprintf would
// give it.
extern "C" jint JNICALL keepOutput(FILE*, const char* format, va_list args) {
    char text[4096];
    int n = std::vsnprintf(text, sizeof text, format, args);
    std::lock_guard<std::mutex> lock(g_outputLock);
    g_output += text;
    std::fputs(text, stderr);
    return n;
}

JavaVM* startJvm() {
    std::string classPath = std::string("-Djava.class.path=") + BT_STANDINS_JAR;
    // The options only point at their strings, so classPath has to outlive the JNI_CreateJavaVM
    // call. For "vfprintf" the second field carries the function to print with.
    JavaVMOption options[] = {
        {const_cast<char*>(classPath.c_str()), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(keepOutput)},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_6;
    args.nOptions = sizeof options / sizeof options[0];
    args.options = options;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) return nullptr;

    // System.load runs the library's JNI_OnLoad before it returns, which is why SetUp can read the
    // installed bridge straight after startJvm.
    jclass system = env->FindClass("java/lang/System");
    jmethodID load = env->GetStaticMethodID(system, "load", "(Ljava/lang/String;)V");
    jstring path = env->NewStringUTF(BT_ANDROID_LIBRARY);
    env->CallStaticVoidMethod(system, load, path);
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        return nullptr;
    }
    env->DeleteLocalRef(path);
    env->DeleteLocalRef(system);
    return vm;
}

}  // namespace

void JvmTest::SetUp() {
    if (!vm) {
        vm = startJvm();
        loadedBridge = installedHostBridge();
    }
    ASSERT_NE(vm, nullptr) << "the JVM did not start or the game library did not load";
    ASSERT_NE(loadedBridge, nullptr) << "JNI_OnLoad installed no bridge";
    ASSERT_EQ(vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6), JNI_OK);
    installHostBridge(loadedBridge);
    eng::Director::instance().reset();
    // The result is dropped on purpose: this empties the record, so a test sees only its own
    // calls.
    takeCalls();
    for (auto [cls, field] : {std::pair{"QelAds", "ready"}, {"QelAds", "showable"}, {"QelGDPR", "consent"}})
        setAnswer(cls, field, false);
    // Taken last, so that output from starting the JVM and from the steps above is not held
    // against the test.
    outputSeen_ = jvmOutput().size();
}

void JvmTest::TearDown() {
    setHostRewardHandler(nullptr);
    installHostBridge(loadedBridge);
    eng::Director::instance().reset();
    // TearDown runs even when an ASSERT ended SetUp early, and then env may still be null.
    if (!env) return;
    EXPECT_FALSE(env->ExceptionCheck()) << "a Java exception was left pending";
    env->ExceptionClear();
    std::string said = jvmOutput().substr(outputSeen_);
    EXPECT_EQ(said.find("WARNING"), std::string::npos) << said;
    EXPECT_EQ(said.find("FATAL"), std::string::npos) << said;
}

jclass JvmTest::standIn(const char* hostClass) {
    std::string path = std::string(kHostPackage) + "/" + hostClass;
    jclass cls = env->FindClass(path.c_str());
    EXPECT_NE(cls, nullptr) << path;
    return cls;
}

std::vector<std::u16string> JvmTest::takeCalls() {
    std::vector<std::u16string> out;
    jclass calls = standIn("HostCalls");
    if (!calls) return out;
    jmethodID take = env->GetStaticMethodID(calls, "take", "()[Ljava/lang/String;");
    auto list = static_cast<jobjectArray>(env->CallStaticObjectMethod(calls, take));
    EXPECT_FALSE(env->ExceptionCheck()) << "HostCalls.take";
    jsize count = list ? env->GetArrayLength(list) : 0;
    for (jsize i = 0; i < count; ++i) {
        auto s = static_cast<jstring>(env->GetObjectArrayElement(list, i));
        if (env->ExceptionCheck()) break;
        // Copied as UTF-16 units, so the text needs no conversion through JNI's modified UTF-8.
        std::u16string text(size_t(env->GetStringLength(s)), u'\0');
        env->GetStringRegion(s, 0, jsize(text.size()), reinterpret_cast<jchar*>(text.data()));
        out.push_back(text);
        // This thread does not return to Java, which would free local references, so they are
        // released by hand here.
        env->DeleteLocalRef(s);
    }
    env->DeleteLocalRef(list);
    env->DeleteLocalRef(calls);
    return out;
}

void JvmTest::setAnswer(const char* hostClass, const char* field, bool value) {
    jclass cls = standIn(hostClass);
    if (!cls) return;
    env->SetStaticBooleanField(cls, env->GetStaticFieldID(cls, field, "Z"), value ? JNI_TRUE : JNI_FALSE);
    env->DeleteLocalRef(cls);
}

void JvmTest::callJava(const char* hostClass, const char* method, const char* signature, ...) {
    jclass cls = standIn(hostClass);
    if (!cls) return;
    va_list args;
    va_start(args, signature);
    // The variable arguments must match the signature string in number and type, as nothing in C++
    // compares the two.
    env->CallStaticVoidMethodV(cls, env->GetStaticMethodID(cls, method, signature), args);
    va_end(args);
    EXPECT_FALSE(env->ExceptionCheck()) << hostClass << "." << method;
    env->ExceptionClear();
    env->DeleteLocalRef(cls);
}

bool JvmTest::askJava(const char* hostClass, const char* method) {
    jclass cls = standIn(hostClass);
    if (!cls) return false;
    bool answer = env->CallStaticBooleanMethod(cls, env->GetStaticMethodID(cls, method, "()Z"));
    EXPECT_FALSE(env->ExceptionCheck()) << hostClass << "." << method;
    env->ExceptionClear();
    env->DeleteLocalRef(cls);
    return answer;
}
