/*
 * Fills a table of SDL_mixer functions once and hands it out. Under Emscripten the functions are
 * linked in; elsewhere they are looked up at run time, so a system without the library gets null
 * instead of a program that cannot start. preloadMixerLibrary() may begin the work on a thread,
 * and mixerLibrary() waits for that thread or does the work itself.
 */
#include "engine/mixer_library.h"

#include <cstdio>
#include <mutex>
#include <system_error>
#include <thread>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace eng {

namespace {

#ifdef __EMSCRIPTEN__

bool load(MixerLibrary& m) {
    // Assigned by position: the order here must match the order of the fields in MixerLibrary.
    m = {Mix_Init,
         Mix_Quit,
         Mix_OpenAudio,
         Mix_CloseAudio,
         Mix_QuerySpec,
         Mix_AllocateChannels,
         Mix_SetPostMix,
         Mix_LoadWAV_RW,
         Mix_QuickLoad_RAW,
         Mix_FreeChunk,
         Mix_PlayChannelTimed,
         Mix_HaltChannel,
         Mix_ExpireChannel,
         Mix_Playing,
         Mix_Pause,
         Mix_Resume,
         Mix_Volume,
         Mix_RegisterEffect,
         Mix_UnregisterAllEffects};
    return true;
}

#else

// F is deduced from the table's field, so the field alone decides the signature; dlsym cannot
// check it.
template <typename F>
bool find(void* lib, const char* name, F& f) {
    f = reinterpret_cast<F>(dlsym(lib, name));
    return f != nullptr;
}

bool load(MixerLibrary& m) {
    // The handle is not closed after a successful load, because the pointers in the table lead
    // into the library.
    void* lib = nullptr;
    for (const char* name : {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"})
        if ((lib = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
    if (!lib) {
        std::fprintf(stderr, "audio: cannot load the mixer library: %s\n", dlerror());
        return false;
    }
    // Stops at the first name not found, so dlerror() below describes that one.
    bool all = find(lib, "Mix_Init", m.init) && find(lib, "Mix_Quit", m.quit) &&
               find(lib, "Mix_OpenAudio", m.openAudio) && find(lib, "Mix_CloseAudio", m.closeAudio) &&
               find(lib, "Mix_QuerySpec", m.querySpec) && find(lib, "Mix_AllocateChannels", m.allocateChannels) &&
               find(lib, "Mix_SetPostMix", m.setPostMix) && find(lib, "Mix_LoadWAV_RW", m.loadWAV_RW) &&
               find(lib, "Mix_QuickLoad_RAW", m.quickLoadRaw) && find(lib, "Mix_FreeChunk", m.freeChunk) &&
               find(lib, "Mix_PlayChannelTimed", m.playChannelTimed) && find(lib, "Mix_HaltChannel", m.haltChannel) &&
               find(lib, "Mix_ExpireChannel", m.expireChannel) && find(lib, "Mix_Playing", m.playing) &&
               find(lib, "Mix_Pause", m.pause) && find(lib, "Mix_Resume", m.resume) &&
               find(lib, "Mix_Volume", m.volume) && find(lib, "Mix_RegisterEffect", m.registerEffect) &&
               find(lib, "Mix_UnregisterAllEffects", m.unregisterAllEffects);
    if (!all) std::fprintf(stderr, "audio: the mixer library lacks a function: %s\n", dlerror());
    return all;
}

#endif

// Never destroyed: a preload thread may still be running when the program ends.
struct Loader {
    std::mutex lock;
    std::thread preload;
    // Set after an attempt whether it worked or not, so a failed load is not tried again.
    bool done = false;
    bool loaded = false;
    MixerLibrary library{};

    static Loader& instance() {
        static Loader* loader = new Loader;
        return *loader;
    }
    void run() {
        loaded = load(library);
        done = true;
    }
};

}  // namespace

void preloadMixerLibrary() {
    Loader& l = Loader::instance();
    std::lock_guard<std::mutex> hold(l.lock);
    // joinable() must be tested first: until the thread is joined it may be writing done without
    // the lock, and reading done here would race with it.
    if (l.preload.joinable() || l.done) return;
    try {
        l.preload = std::thread([&l] { l.run(); });
    } catch (const std::system_error&) {
        // No thread: the library loads when it is first asked for.
    }
}

const MixerLibrary* mixerLibrary() {
    Loader& l = Loader::instance();
    std::lock_guard<std::mutex> hold(l.lock);
    // The join makes the thread's writes to done, loaded and library visible here. Afterwards the
    // thread is no longer joinable, so later calls go straight on.
    if (l.preload.joinable()) l.preload.join();
    if (!l.done) l.run();
    return l.loaded ? &l.library : nullptr;
}

}  // namespace eng
