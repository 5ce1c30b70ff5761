/*
 * Builds the whole WAV file in memory, a 44-byte header followed by the samples, then writes it in
 * one go under a temporary name and renames that to the real path only when everything before has
 * succeeded.
 */
#include "wav_writer.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

void put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}
void tag(std::vector<uint8_t>& b, const char* t) { b.insert(b.end(), t, t + 4); }

}  // namespace

bool writeWav(const std::string& path, const std::vector<float>& stereo, int rate, std::string& error) {
    const uint32_t channels = 2, bytesPerSample = 2;
    uint32_t dataBytes = uint32_t(stereo.size() * bytesPerSample);
    std::vector<uint8_t> b;
    b.reserve(44 + dataBytes);
    tag(b, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36.
    put32(b, 36 + dataBytes);
    tag(b, "WAVE");
    tag(b, "fmt ");
    put32(b, 16);
    put16(b, 1);
    put16(b, channels);
    put32(b, uint32_t(rate));
    put32(b, uint32_t(rate) * channels * bytesPerSample);
    put16(b, channels * bytesPerSample);
    put16(b, bytesPerSample * 8);
    tag(b, "data");
    put32(b, dataBytes);
    for (float s : stereo) {
        long v = std::lround(double(s) * 32767.0);
        // Clamped to the same limit both ways; 0.97 becomes 31784.
        put16(b, uint16_t(int16_t(v < -32767 ? -32767 : (v > 32767 ? 32767 : v))));
    }
    std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    bool ok = f && std::fwrite(b.data(), 1, b.size(), f) == b.size();
    // Buffered bytes may reach the file only at close, so its result counts, and it must come
    // before the rename.
    if (f && std::fclose(f) != 0) ok = false;
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        std::remove(tmp.c_str());
        error = "cannot write " + path;
    }
    return ok;
}
