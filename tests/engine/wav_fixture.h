#pragma once
// Small WAV files written into the test program's scratch folder, for audio tests.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace wavfixture {

inline void put(std::vector<uint8_t>& b, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

// A valid 16-bit PCM file of silence, `seconds` long.
inline std::vector<uint8_t> silence(double seconds, int rate = 8000, int channels = 1) {
    uint32_t frames = uint32_t(seconds * rate);
    uint32_t data = frames * channels * 2;
    std::vector<uint8_t> b = {'R', 'I', 'F', 'F'};
    put(b, 36 + data, 4);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(b, 16, 4);
    put(b, 1, 2);
    put(b, channels, 2);
    put(b, rate, 4);
    put(b, rate * channels * 2, 4);
    put(b, channels * 2, 2);
    put(b, 16, 2);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put(b, data, 4);
    b.resize(b.size() + data, 0);
    return b;
}

// A 16-bit stereo sine at 44.1 kHz: `peak` is its amplitude, 1 for full scale.
inline std::vector<uint8_t> tone(double seconds, double hz, double peak) {
    const int rate = 44100;
    std::vector<uint8_t> b = silence(seconds, rate, 2);
    uint8_t* data = b.data() + 44;
    for (uint32_t i = 0; i < uint32_t(seconds * rate); ++i) {
        auto v = uint16_t(int16_t(std::lround(peak * 32767 * std::sin(6.283185307179586 * hz * i / rate))));
        for (int c = 0; c < 2; ++c) {
            data[4 * i + 2 * c] = uint8_t(v);
            data[4 * i + 2 * c + 1] = uint8_t(v >> 8);
        }
    }
    return b;
}

// A folder of this process's own: test cases run as parallel processes share BT_SCRATCH.
inline std::string scratch(const std::string& name) {
    static const std::string dir = std::string(BT_SCRATCH) + "/audio-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    return dir + "/" + name;
}

// Writes the bytes to scratch/<name> and returns the full path.
inline std::string write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string path = scratch(name);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
}

}  // namespace wavfixture
