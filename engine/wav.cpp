/*
 * Walks the chunks of a RIFF/WAVE header to find the sample format and where the samples lie.
 * parseWav passes its whole buffer to parseWavStart, which needs fmt before data, stops at the
 * first data chunk and fills out only on success. Refusals go through fail, which gives a reason
 * if the caller wants one.
 */
#include "engine/wav.h"

#include <cstring>

namespace eng {

namespace {

uint32_t u32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t u16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

bool fail(std::string* reason, const char* text) {
    if (reason) *reason = text;
    return false;
}

bool validFormat(const WavInfo& w) {
    bool pcm = w.format == 1 &&
               (w.bitsPerSample == 8 || w.bitsPerSample == 16 || w.bitsPerSample == 24 || w.bitsPerSample == 32);
    bool flt = w.format == 3 && (w.bitsPerSample == 32 || w.bitsPerSample == 64);
    // The block size must match exactly: 16-bit stereo gives 2 * 16 / 8 = 4. It is therefore never
    // zero here, which the modulo in parseWavStart relies on.
    return (pcm || flt) && w.channels >= 1 && w.channels <= 16 && w.sampleRate >= 1 && w.sampleRate <= 1000000 &&
           w.blockAlign == w.channels * w.bitsPerSample / 8;
}

}  // namespace

bool parseWav(const uint8_t* data, size_t size, WavInfo& out, std::string* reason) {
    return parseWavStart(data, size, size, out, reason);
}

bool parseWavStart(const uint8_t* data, size_t size, size_t fileSize, WavInfo& out, std::string* reason) {
    // Raised to at least size, so fileSize - body below cannot wrap under zero.
    fileSize = fileSize < size ? size : fileSize;
    if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return fail(reason, "not a RIFF/WAVE file");
    WavInfo w;
    bool haveFmt = false;
    // Chunks are walked with 64-bit offsets so a huge declared length cannot wrap around.
    uint64_t pos = 12;
    while (pos + 8 <= size) {
        const uint8_t* head = data + pos;
        uint64_t len = u32(head + 4);
        uint64_t body = pos + 8;
        size_t avail = size_t(size - body);
        if (std::memcmp(head, "fmt ", 4) == 0) {
            if (len < 16 || avail < 16) return fail(reason, "fmt chunk too short");
            const uint8_t* f = data + body;
            w.format = u16(f);
            w.channels = u16(f + 2);
            w.sampleRate = int(u32(f + 4) & 0x7fffffff);
            w.blockAlign = u16(f + 12);
            w.bitsPerSample = u16(f + 14);
            if (w.format == 0xFFFE) {
                if (len < 40 || avail < 40) return fail(reason, "extensible fmt chunk too short");
                // The sub-format GUID starts at byte 24, and its first two bytes carry the real
                // format code.
                w.format = u16(f + 24);
            }
            haveFmt = true;
        } else if (std::memcmp(head, "data", 4) == 0) {
            if (!haveFmt) return fail(reason, "data chunk before fmt chunk");
            if (!validFormat(w)) return fail(reason, "unsupported sample format");
            w.dataOffset = size_t(body);
            size_t inFile = size_t(fileSize - body);
            w.dataBytes = len < inFile ? size_t(len) : inFile;
            // Drops a partial last frame: 1000 bytes at 6 per frame leave 4 over, so 996 are kept.
            w.dataBytes -= w.dataBytes % w.blockAlign;
            out = w;
            return true;
        }
        // A 5-byte chunk at 12 has its body at 20, so the next one starts at 26.
        pos = body + len + (len & 1);  // chunks are padded to even length
    }
    return fail(reason, haveFmt ? "no data chunk" : "no fmt chunk");
}

}  // namespace eng
