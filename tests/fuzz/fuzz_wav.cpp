// Any bytes as a sound file: the WAV header reader the headless player and the content checker
// use, and the Ogg length reader. Nothing may crash or read out of bounds, and what a header is
// said to hold must lie inside the bytes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/ogg.h"
#include "engine/wav.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::WavInfo info;
    std::string reason;
    if (eng::parseWav(data, size, info, &reason)) {
        if (info.dataOffset > size || info.dataBytes > size - info.dataOffset) std::abort();
        if (info.channels <= 0 || info.sampleRate <= 0 || info.blockAlign <= 0) std::abort();
        if (!std::isfinite(info.seconds()) || info.seconds() < 0) std::abort();
    } else if (reason.empty()) {
        std::abort();
    }
    double seconds = eng::oggSeconds(data, size);
    if (std::isnan(seconds)) std::abort();
    return 0;
}
