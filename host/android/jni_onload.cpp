// The native library's entry: the JVM calls JNI_OnLoad when the host app loads it. The game's
// host calls go through JNI from then on, the host's giveRewards reaches the game, and the
// activity's natives start and drive it.
#include <jni.h>

#include <cstdio>

#include "host/android/jni_game.h"
#include "host/android/jni_host_bridge.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    std::fprintf(stderr, "main: Blade Tide library loaded\n");
    // Lives as long as the process: the JVM never unloads the library of a running app.
    static cJniHostBridge* bridge = new cJniHostBridge(vm, kHostPackage);
    installHostBridge(bridge);
    createApplicationDelegate();
    // A host without the callback still gets its calls; it just cannot grant rewards.
    registerHostNatives(env, kHostPackage);
    registerGameNatives(env, kHostPackage);
    return JNI_VERSION_1_6;
}
