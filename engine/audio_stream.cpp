#include "engine/audio_stream.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/files.h"

namespace eng {

namespace {

constexpr size_t kHeaderBytes = 64 * 1024;
constexpr size_t kPieceFrames = 4096;  // read at a time: about a tenth of a second

// The SDL format of the file's samples; 0 for those the converter cannot read.
SDL_AudioFormat sourceFormat(const WavInfo& w) {
    if (w.format == 3) return w.bitsPerSample == 32 ? AUDIO_F32LSB : 0;
    switch (w.bitsPerSample) {
    case 8: return AUDIO_U8;
    case 16: return AUDIO_S16LSB;
    case 32: return AUDIO_S32LSB;
    default: return 0;
    }
}

}  // namespace

std::unique_ptr<WavStream> WavStream::open(const std::string& fullPath, int rate, uint16_t format, int channels) {
    std::vector<uint8_t> head;
    size_t fileSize = 0;
    WavInfo info;
    if (!FileUtils::instance().readFileStart(fullPath, kHeaderBytes, head, &fileSize) ||
        !parseWavStart(head.data(), head.size(), fileSize, info) || info.frames() == 0)
        return nullptr;
    SDL_AudioFormat from = sourceFormat(info);
    if (!from) return nullptr;
    std::unique_ptr<WavStream> s(new WavStream());
    s->info_ = info;
    s->file_ = std::fopen(fullPath.c_str(), "rb");
    if (!s->file_ || std::fseek(s->file_, long(info.dataOffset), SEEK_SET) != 0) return nullptr;
    s->convert_ = SDL_NewAudioStream(from, Uint8(info.channels), info.sampleRate, format, Uint8(channels), rate);
    if (!s->convert_) return nullptr;
    // Not on the audio thread's stack, which is small.
    s->piece_.resize(kPieceFrames * size_t(info.blockAlign));
    return s;
}

WavStream::~WavStream() {
    if (convert_) SDL_FreeAudioStream(convert_);
    if (file_) std::fclose(file_);
}

void WavStream::fill(uint8_t* out, int bytes) {
    int done = 0;
    while (done < bytes) {
        int got = SDL_AudioStreamGet(convert_, out + done, bytes - done);
        if (got > 0) {
            done += got;
            continue;
        }
        if (got < 0 || !feed()) break;
    }
    if (done < bytes) {
        std::memset(out + done, 0, size_t(bytes - done));
        if (flushed_ && SDL_AudioStreamAvailable(convert_) == 0) finished_ = true;
    }
}

// What the converter still holds comes out; after that only silence.
bool WavStream::end() {
    SDL_AudioStreamFlush(convert_);
    flushed_ = true;
    return SDL_AudioStreamAvailable(convert_) > 0;
}

bool WavStream::feed() {
    if (flushed_) return false;
    if (played_ >= info_.dataBytes) {
        // A loop goes on from the first sample with no gap; the converter carries across the seam.
        if (!loop_ || std::fseek(file_, long(info_.dataOffset), SEEK_SET) != 0) return end();
        played_ = 0;
    }
    size_t want = std::min(info_.dataBytes - played_, piece_.size());
    size_t got = std::fread(piece_.data(), 1, want, file_);
    got -= got % size_t(info_.blockAlign);
    if (got == 0 || SDL_AudioStreamPut(convert_, piece_.data(), int(got)) != 0) {
        return end();  // a file cut short since it was opened ends the sound here
    }
    played_ = got == want ? played_ + got : info_.dataBytes;
    return true;
}

}  // namespace eng
