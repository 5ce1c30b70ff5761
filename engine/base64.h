#pragma once
// Base64 text to bytes (the standard alphabet), as embedded in content files.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// Whitespace is skipped (content files wrap long lines); '=' padding is optional. False on any
// other character outside the alphabet or on a dangling single character.
bool base64Decode(const std::string& text, std::vector<uint8_t>& out);

}  // namespace eng
