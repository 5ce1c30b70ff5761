/*
 * Finds the length of an Ogg stream by stepping from page to page. The first page sets the serial
 * number and the sample rate, pages of that serial update the last granule position, and that
 * position, less any pre-skip, is divided by the rate. A page cut short ends the walk, and the
 * pages before it still count.
 */
#include "engine/ogg.h"

#include <cstring>

namespace eng {

namespace {

uint32_t u32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint64_t u64(const uint8_t* p) { return u32(p) | (uint64_t(u32(p + 4)) << 32); }

constexpr size_t kPageHeader = 27;

}  // namespace

double oggSeconds(const uint8_t* data, size_t size) {
    if (!data || size < kPageHeader || std::memcmp(data, "OggS", 4) != 0) return -1;
    uint32_t serial = u32(data + 14);
    double rate = 0;
    uint64_t preskip = 0;
    uint64_t lastGranule = 0;
    size_t pos = 0;
    bool first = true;
    while (pos + kPageHeader <= size && std::memcmp(data + pos, "OggS", 4) == 0) {
        const uint8_t* page = data + pos;
        size_t segments = page[26];
        if (pos + kPageHeader + segments > size) break;
        size_t body = 0;
        // The body length is the sum of the segment table: entries 255, 255 and 10 make 520 bytes.
        for (size_t i = 0; i < segments; ++i) body += page[kPageHeader + i];
        const uint8_t* packet = page + kPageHeader + segments;
        size_t bodyStart = pos + kPageHeader + segments;
        if (bodyStart + body > size) break;
        if (first) {
            // Identification header: Vorbis counts granules at its own rate, Opus always at 48 kHz.
            if (body >= 16 && std::memcmp(packet, "\x01vorbis", 7) == 0) {
                rate = u32(packet + 12);
            } else if (body >= 19 && std::memcmp(packet, "OpusHead", 8) == 0) {
                rate = 48000;
                preskip = packet[10] | (packet[11] << 8);
            } else {
                return -1;
            }
            first = false;
        }
        uint64_t granule = u64(page + 6);
        // A granule of all ones means that no packet ends on this page, so it carries no position.
        if (u32(page + 14) == serial && granule != ~uint64_t(0)) lastGranule = granule;
        pos = bodyStart + body;
    }
    if (rate <= 0) return -1;
    // The comparison keeps the unsigned subtraction from wrapping.
    return lastGranule > preskip ? double(lastGranule - preskip) / rate : 0;
}

}  // namespace eng
