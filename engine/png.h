#pragma once
// PNG files in and out, as straight (not premultiplied) RGBA8, top row first.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// Any colour type and bit depth becomes RGBA8. False, with nothing written to the outputs'
// meaning, when the bytes are not a whole, valid PNG; reason, when given, then says why.
bool decodePNG(const std::vector<uint8_t>& bytes, int& w, int& h, std::vector<uint8_t>& rgba,
               std::string* reason = nullptr);

// Reads the header alone: the size, and false (with reason) when the bytes are not a PNG or the
// size is more than a texture may have. A damaged body is found only by decodePNG.
bool readPNGSize(const std::vector<uint8_t>& bytes, int& w, int& h, std::string* reason = nullptr);

// Writes the pixels as an RGBA PNG. False when the file cannot be written or the size is wrong.
bool writePNG(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba);

}  // namespace eng
