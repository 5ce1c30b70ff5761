/*
 * Carries calls between the game and Java in both directions. callStatic checks the arguments
 * against the parsed signature, looks up class and method afresh, builds the Java strings, makes
 * the call and drops its local references. The other way, registerHostNatives binds a native
 * method that passes on to hostGiveRewards. Pending exceptions are cleared after each step that
 * may throw, because most JNI functions must not be called while one is waiting.
 */
#include "host/android/jni_host_bridge.h"

#include <vector>

#include "host/android/java_string.h"

namespace {

// True (and cleared) when the last JNI call left a Java exception pending.
bool cleared(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

void JNICALL nativeGiveRewards(JNIEnv*, jclass) { hostGiveRewards(); }

}  // namespace

cJniHostBridge::cJniHostBridge(JavaVM* vm, std::string package) : vm_(vm), package_(std::move(package)) {}

// A JNIEnv belongs to one thread, so it is asked for on each call and not stored. A thread the JVM
// does not know yet is attached first; null means no env could be had.
JNIEnv* cJniHostBridge::env() {
    JNIEnv* env = nullptr;
    jint got = vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (got == JNI_EDETACHED && vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) == JNI_OK) return env;
    return got == JNI_OK ? env : nullptr;
}

bool cJniHostBridge::callStatic(const sHostMethod& m, const std::vector<std::string>& args, bool& answer) {
    answer = false;
    sHostSignature sig = parseHostSignature(m.signature);
    JNIEnv* e = env();
    if (!e || !sig.valid || sig.strings != args.size()) return false;

    std::string path = package_ + "/" + m.hostClass;
    jclass cls = e->FindClass(path.c_str());
    if (cleared(e) || !cls) return false;
    jmethodID method = e->GetStaticMethodID(cls, m.method, m.signature);
    if (cleared(e) || !method) {
        e->DeleteLocalRef(cls);
        return false;
    }

    std::vector<jvalue> values(args.size());
    // Once one string fails, the rest stay null and the call is skipped, but the cleanup below
    // still runs. The result is then true with the answer no.
    bool madeAll = true;
    for (size_t i = 0; i < args.size(); ++i) {
        values[i].l = madeAll ? newJavaString(e, args[i]) : nullptr;
        madeAll = !cleared(e) && values[i].l;
    }
    if (madeAll && sig.returnsBool)
        answer = e->CallStaticBooleanMethodA(cls, method, values.data()) == JNI_TRUE;
    else if (madeAll)
        e->CallStaticVoidMethodA(cls, method, values.data());
    // A host method that throws has not done its job: its answer is no.
    if (cleared(e)) answer = false;

    for (jvalue& v : values)
        if (v.l) e->DeleteLocalRef(v.l);
    e->DeleteLocalRef(cls);
    return true;
}

bool registerHostNatives(JNIEnv* env, const std::string& package) {
    std::string path = package + "/" + kGiveRewards.hostClass;
    jclass cls = env->FindClass(path.c_str());
    if (cleared(env) || !cls) return false;
    JNINativeMethod native{const_cast<char*>(kGiveRewards.method), const_cast<char*>(kGiveRewards.signature),
                           reinterpret_cast<void*>(nativeGiveRewards)};
    bool ok = env->RegisterNatives(cls, &native, 1) == JNI_OK;
    if (cleared(env)) ok = false;
    env->DeleteLocalRef(cls);
    return ok;
}
