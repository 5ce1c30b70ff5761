#pragma once
// Device services: vibration (a gamepad's rumble when one is present) and the system language.
#include <string>

namespace eng {

class Device {
public:
    static void vibrate(float seconds);
    // Two-letter ISO 639-1 code from the environment ("en" when unknown); an override wins.
    static std::string language();
    static void setLanguageOverride(const std::string& code);
    // How many vibrations were asked for (headless runs have no rumble to look at).
    static int vibrationCount();
};

}  // namespace eng
