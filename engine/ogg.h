#pragma once
// Length of an Ogg Vorbis or Opus stream from its page headers, without decoding: the last
// page's granule position over the sample rate of the identification header.
#include <cstddef>
#include <cstdint>

namespace eng {

// Seconds, or a negative value when the bytes are not an Ogg Vorbis/Opus stream.
double oggSeconds(const uint8_t* data, size_t size);

}  // namespace eng
