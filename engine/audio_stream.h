#pragma once
// A long WAV sound read from its file a piece at a time while it plays and converted to the
// device's format on the way, instead of decoded whole: a minute of music is 22 MB as the mixer's
// floats, a few kilobytes as a stream.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/wav.h"

struct _SDL_AudioStream;

namespace eng {

class WavStream {
public:
    // None when the file is not a WAV whose samples the stream can convert (8, 16 or 32-bit
    // integers, 32-bit floats). format is an SDL audio format.
    static std::unique_ptr<WavStream> open(const std::string& fullPath, int rate, uint16_t format, int channels);
    ~WavStream();

    double seconds() const { return info_.seconds(); }
    // On the audio thread: the next bytes of the sound in the device's format. Past the end of a
    // sound that does not loop it gives silence, and finished() turns true.
    void fill(uint8_t* out, int bytes);
    // A loop starts over from the first sample when it reaches the end; switched off, the current
    // pass is the last. Safe from any thread.
    void setLoop(bool loop) { loop_ = loop; }
    bool finished() const { return finished_; }

private:
    WavStream() = default;
    // Puts the next piece of the file into the converter; false once there is nothing more.
    bool feed();
    bool end();

    WavInfo info_;
    std::FILE* file_ = nullptr;
    _SDL_AudioStream* convert_ = nullptr;
    std::vector<uint8_t> piece_;  // the file's bytes on their way to the converter
    size_t played_ = 0;           // sample bytes of this pass read so far
    bool flushed_ = false;
    std::atomic<bool> loop_{false};
    std::atomic<bool> finished_{false};
};

}  // namespace eng
