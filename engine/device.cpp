#include "engine/device.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng {

namespace {

std::string g_languageOverride;
int g_vibrations = 0;

// A rumble longer than this is surely a mistake in the caller; the pad should not buzz for minutes.
constexpr float kLongestRumble = 10.0f;

// The first controller that is open, if any.
SDL_GameController* openController() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
        if (pad) return pad;
    }
    return nullptr;
}

// "pt_BR.UTF-8" -> "pt"; "C", "POSIX" and anything without two leading letters -> "".
std::string languageOf(const std::string& locale) {
    if (locale.size() < 2 || locale == "POSIX" || locale.compare(0, 2, "C.") == 0) return "";
    if (!std::isalpha(static_cast<unsigned char>(locale[0])) || !std::isalpha(static_cast<unsigned char>(locale[1])))
        return "";
    if (locale.size() > 2 && std::isalpha(static_cast<unsigned char>(locale[2]))) {
        // Three-letter codes have no two-letter form we could honestly give.
        return "";
    }
    std::string code = locale.substr(0, 2);
    for (char& c : code) c = char(std::tolower(static_cast<unsigned char>(c)));
    return code;
}

}  // namespace

void Device::vibrate(float seconds) {
    ++g_vibrations;
    if (!(seconds > 0)) return;
#ifdef __EMSCRIPTEN__
    // A phone's browser buzzes the phone itself; a browser without a motor has no vibrate at all.
    EM_ASM(
        {
            if (navigator.vibrate) navigator.vibrate(Math.max(1, $0));
        },
        int(std::min(seconds, kLongestRumble) * 1000.0f));
#endif
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    SDL_GameController* pad = openController();
    if (!pad) return;
    Uint32 ms = Uint32(std::min(seconds, kLongestRumble) * 1000.0f);
    SDL_GameControllerRumble(pad, 0xFFFF, 0xFFFF, ms);
}

int Device::vibrationCount() { return g_vibrations; }

void Device::setLanguageOverride(const std::string& code) { g_languageOverride = code; }

// The override first, then the locale variables in the order the C library reads them.
std::string Device::language() {
    if (!g_languageOverride.empty()) {
        std::string code = languageOf(g_languageOverride);
        return code.empty() ? "en" : code;
    }
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (!value || !*value) continue;
        std::string code = languageOf(value);
        return code.empty() ? "en" : code;
    }
    return "en";
}

}  // namespace eng
