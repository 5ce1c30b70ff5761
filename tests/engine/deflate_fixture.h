#pragma once
// Compressed bytes for the tests of what inflates them: zlib's own deflate, in either wrapping.
#include <zlib.h>

#include <cstdint>
#include <vector>

namespace enginefixture {

// windowBits 15 + 16 writes a gzip stream, 15 a zlib one.
inline std::vector<uint8_t> deflateBytes(const std::vector<uint8_t>& in, bool gzip) {
    z_stream zs{};
    deflateInit2(&zs, 9, Z_DEFLATED, gzip ? 31 : 15, 8, Z_DEFAULT_STRATEGY);
    std::vector<uint8_t> out(deflateBound(&zs, uLong(in.size())) + 32);
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = uInt(in.size());
    zs.next_out = out.data();
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

}  // namespace enginefixture
