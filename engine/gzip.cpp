#include "engine/gzip.h"

#include <zlib.h>

namespace eng {

bool looksCompressed(const uint8_t* data, size_t size) {
    if (size < 2) return false;
    if (data[0] == 0x1f && data[1] == 0x8b) return true;
    // zlib: deflate method, window at most 32K, header check divisible by 31.
    return (data[0] & 0x0f) == 8 && (data[0] >> 4) <= 7 && ((data[0] << 8) | data[1]) % 31 == 0;
}

bool inflateAuto(const uint8_t* data, size_t size, std::vector<uint8_t>& out, size_t maxOut) {
    out.clear();
    if (!data || size == 0 || size > 0x7fffffff) return false;
    z_stream zs{};
    // 15 + 32: the largest window, with gzip or zlib header detected by zlib itself.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return false;
    zs.next_in = const_cast<Bytef*>(data);
    zs.avail_in = uInt(size);
    uint8_t chunk[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        size_t produced = sizeof chunk - zs.avail_out;
        if (out.size() + produced > maxOut) {
            rc = Z_MEM_ERROR;
            break;
        }
        out.insert(out.end(), chunk, chunk + produced);
        // No progress with input left means the stream is stuck (truncated or damaged).
        if (rc == Z_OK && produced == 0 && zs.avail_in == 0) {
            rc = Z_DATA_ERROR;
            break;
        }
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) out.clear();
    return rc == Z_STREAM_END;
}

}  // namespace eng
