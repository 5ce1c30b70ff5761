#pragma once
// Inflating compressed content: gzip or zlib streams, told apart by their header.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

// True when the bytes start like a gzip (1f 8b) or zlib (CMF/FLG check) stream.
bool looksCompressed(const uint8_t* data, size_t size);

// Inflates a whole gzip or zlib stream. False when the stream is damaged, incomplete, or would
// inflate past maxOut bytes (a small file must not be able to ask for gigabytes).
bool inflateAuto(const uint8_t* data, size_t size, std::vector<uint8_t>& out, size_t maxOut);

}  // namespace eng
