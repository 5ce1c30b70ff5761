#pragma once
// The sound mixer library, loaded when the game first needs it rather than before main: with
// the dozen libraries it brings (decoders and synthesisers the game never uses) it took about
// 6 ms of every start, headless runs and tools included. The browser build links it in.
#include <SDL_mixer.h>

namespace eng {

struct MixerLibrary {
    decltype(&Mix_Init) init;
    decltype(&Mix_Quit) quit;
    decltype(&Mix_OpenAudio) openAudio;
    decltype(&Mix_CloseAudio) closeAudio;
    decltype(&Mix_QuerySpec) querySpec;
    decltype(&Mix_AllocateChannels) allocateChannels;
    decltype(&Mix_SetPostMix) setPostMix;
    decltype(&Mix_LoadWAV_RW) loadWAV_RW;
    decltype(&Mix_QuickLoad_RAW) quickLoadRaw;
    decltype(&Mix_FreeChunk) freeChunk;
    decltype(&Mix_PlayChannelTimed) playChannelTimed;
    decltype(&Mix_HaltChannel) haltChannel;
    decltype(&Mix_ExpireChannel) expireChannel;
    decltype(&Mix_Playing) playing;
    decltype(&Mix_Pause) pause;
    decltype(&Mix_Resume) resume;
    decltype(&Mix_Volume) volume;
    decltype(&Mix_RegisterEffect) registerEffect;
    decltype(&Mix_UnregisterAllEffects) unregisterAllEffects;
};

// Starts loading the library on a thread of its own, so that the loading runs beside the main
// thread's work (the frame after the title's first).
void preloadMixerLibrary();
// The library's functions, waiting for a preload under way; none when it cannot be loaded (said
// once on stderr).
const MixerLibrary* mixerLibrary();

}  // namespace eng
