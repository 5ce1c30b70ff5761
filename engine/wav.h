#pragma once
// RIFF/WAVE headers: format and where the samples are, read from the bytes of a file.
// Works on truncated or hostile input: a bad header gives false and a reason, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

namespace eng {

struct WavInfo {
    int format = 0;  // 1 integer PCM, 3 IEEE float (extensible files report their sub-format)
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    int blockAlign = 0;     // bytes per frame (all channels)
    size_t dataOffset = 0;  // first sample byte
    size_t dataBytes = 0;   // sample bytes present (a data chunk claiming more than the file holds is cut)

    size_t frames() const { return blockAlign > 0 ? dataBytes / blockAlign : 0; }
    double seconds() const { return sampleRate > 0 ? double(frames()) / sampleRate : 0; }
};

bool parseWav(const uint8_t* data, size_t size, WavInfo& out, std::string* reason = nullptr);
// The same from the first bytes of a file of fileSize bytes: enough when the headers are among
// them, so a long sound is measured without reading its samples.
bool parseWavStart(const uint8_t* data, size_t size, size_t fileSize, WavInfo& out, std::string* reason = nullptr);

}  // namespace eng
