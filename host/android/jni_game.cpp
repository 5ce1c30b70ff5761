#include "host/android/jni_game.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "engine/audio.h"
#include "engine/device.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/input.h"
#include "engine/renderer.h"
#include "game/app/app_delegate.h"
#include "game/app/required_content.h"
#include "game/base/host_bridge.h"
#include "game/base/safe_area.h"
#include "host/android/java_string.h"

namespace {

// One delegate for the life of the process.
std::unique_ptr<AppDelegate> g_app;
std::function<std::unique_ptr<eng::AudioBackend>()> g_makeAudio;

std::unique_ptr<eng::AudioBackend> phoneAudio() {
    std::unique_ptr<eng::AudioBackend> audio = g_makeAudio ? g_makeAudio() : nullptr;
    return audio ? std::move(audio) : eng::makeVirtualAudio();
}

std::string utf8(JNIEnv* env, jstring s) { return s ? javaToUtf8(env, s) : std::string(); }

// The longest frame the game steps at once, as the desktop and browser loops cut theirs: a host
// back from a long pause must not make the board catch up for seconds (or forever on +inf).
constexpr float kMaxFrameTime = 0.1f;

// Starts the game in a view of that many pixels: content from the root, the save in the data
// directory, drawn with GL when the host has a GL context current, else with the null renderer.
// The language is the system's ("de-DE", "ru"; none or empty is English): a first launch takes it
// as the player's. Content that is missing or broken, or no data directory, is refused with one
// line before the save is touched.
jboolean JNICALL nativeStart(JNIEnv* env, jclass, jstring contentRoot, jstring dataDir, jint width, jint height,
                             jboolean gl, jstring language) {
    if (!g_app || width <= 0 || height <= 0) return JNI_FALSE;
    eng::Device::setLanguageOverride(utf8(env, language));
    std::string data = utf8(env, dataDir);
    if (data.empty()) {
        std::fprintf(stderr, "bladetide: no data directory given; not started\n");
        return JNI_FALSE;
    }
    eng::FileUtils& files = eng::FileUtils::instance();
    files.setContentRoot(utf8(env, contentRoot));
    files.setSearchPaths({});
    files.setWritablePath(data);
    std::string problem;
    if (!checkRequiredContent(problem)) {
        std::fprintf(stderr, "bladetide: %s; not started\n", problem.c_str());
        return JNI_FALSE;
    }
    srand48(long(std::time(nullptr)));
    eng::AudioEngine::setBackend(phoneAudio());
    eng::Director& director = eng::Director::instance();
    director.setFrameSize(eng::Size(float(width), float(height)));
    director.setRenderer(std::make_unique<eng::Renderer>(gl ? eng::makeGLBackend() : eng::makeNullBackend()));
    g_app->initGLContextAttrs();
    return g_app->applicationDidFinishLaunching() ? JNI_TRUE : JNI_FALSE;
}

// NaN and negative frame times are no time at all.
void JNICALL nativeFrame(JNIEnv*, jclass, jfloat dt) {
    if (!eng::Director::instance().isAnimating()) return;
    eng::Director::instance().drawFrame(dt > 0 ? std::min(float(dt), kMaxFrameTime) : 0.0f);
}

// A touch in view pixels (origin top-left); phase 0 began, 1 moved, 2 ended, 3 cancelled.
void JNICALL nativeTouch(JNIEnv*, jclass, jint phase, jint id, jfloat x, jfloat y) {
    static const eng::TouchPhase kPhases[] = {eng::TouchPhase::Began, eng::TouchPhase::Moved, eng::TouchPhase::Ended,
                                              eng::TouchPhase::Cancelled};
    if (phase < 0 || phase > 3) return;
    eng::Vec2 design = eng::Director::instance().viewToDesign(eng::Vec2(x, y));
    eng::EventDispatcher::instance().dispatchTouches(kPhases[phase], {{int(id), design}});
}

// What the phone's notch or status bar and its home indicator hide of the view, in view pixels;
// the screens laid out after it (the game's start) keep clear of them.
void JNICALL nativeSafeArea(JNIEnv*, jclass, jint top, jint bottom) { setHostSafeInsets(float(top), float(bottom)); }

void JNICALL nativePause(JNIEnv*, jclass) {
    if (g_app) g_app->applicationDidEnterBackground();
}

void JNICALL nativeResume(JNIEnv*, jclass) {
    if (g_app) g_app->applicationWillEnterForeground();
}

void JNICALL nativeBack(JNIEnv*, jclass) {
    if (g_app) g_app->applicationBackPressed();
}

}  // namespace

void setPhoneAudio(std::function<std::unique_ptr<eng::AudioBackend>()> make) { g_makeAudio = std::move(make); }

void createApplicationDelegate() { g_app = std::make_unique<AppDelegate>(); }

bool registerGameNatives(JNIEnv* env, const std::string& package) {
    std::string path = package + "/" + kHostActivity;
    jclass cls = env->FindClass(path.c_str());
    if (env->ExceptionCheck()) env->ExceptionClear();
    if (!cls) return false;
    JNINativeMethod natives[] = {
        {const_cast<char*>("nativeStart"),
         const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;IIZLjava/lang/String;)Z"),
         reinterpret_cast<void*>(nativeStart)},
        {const_cast<char*>("nativeSafeArea"), const_cast<char*>("(II)V"), reinterpret_cast<void*>(nativeSafeArea)},
        {const_cast<char*>("nativeFrame"), const_cast<char*>("(F)V"), reinterpret_cast<void*>(nativeFrame)},
        {const_cast<char*>("nativeTouch"), const_cast<char*>("(IIFF)V"), reinterpret_cast<void*>(nativeTouch)},
        {const_cast<char*>("nativePause"), const_cast<char*>("()V"), reinterpret_cast<void*>(nativePause)},
        {const_cast<char*>("nativeResume"), const_cast<char*>("()V"), reinterpret_cast<void*>(nativeResume)},
        {const_cast<char*>("nativeBack"), const_cast<char*>("()V"), reinterpret_cast<void*>(nativeBack)},
    };
    bool ok = env->RegisterNatives(cls, natives, sizeof natives / sizeof natives[0]) == JNI_OK;
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        ok = false;
    }
    env->DeleteLocalRef(cls);
    return ok;
}
