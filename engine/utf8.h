#pragma once
// UTF-8 walking for text that arrives from content files and the keyboard.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

constexpr uint32_t kReplacementChar = 0xFFFD;

// Code points of the text; a malformed sequence becomes one U+FFFD and decoding goes on after it.
std::vector<uint32_t> utf8Decode(const std::string& text);
void utf8Append(std::string& out, uint32_t cp);
size_t utf8Length(const std::string& text);
// Removes the last code point (all of its bytes); false when the text is empty.
bool utf8PopBack(std::string& text);

}  // namespace eng
