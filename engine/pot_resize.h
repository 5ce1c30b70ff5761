#pragma once
// A picture stretched to sides that are powers of two. WebGL 1 (and OpenGL ES 2 without the
// extension) cannot repeat or mipmap a texture of any other size: it samples black.
#include <cstdint>
#include <vector>

namespace eng {

// The smallest power of two at least n (n >= 1).
int powerOfTwoAtLeast(int n);

// RGBA pixels of width x height, resampled bilinearly to toWidth x toHeight. The edges
// wrap, as the repeating texture that needs this samples them.
std::vector<uint8_t> resizeRGBA(const uint8_t* rgba, int width, int height, int toWidth, int toHeight);

}  // namespace eng
