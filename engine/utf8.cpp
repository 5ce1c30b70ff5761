#include "engine/utf8.h"

namespace eng {

namespace {

// Length of the sequence starting at s[i] and its code point; 0 when malformed (overlong forms,
// surrogates and values past U+10FFFF included).
size_t decodeOne(const std::string& s, size_t i, uint32_t& cp) {
    unsigned char c = s[i];
    size_t len;
    uint32_t min;
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    if ((c & 0xE0) == 0xC0) {
        len = 2;
        cp = c & 0x1F;
        min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3;
        cp = c & 0x0F;
        min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4;
        cp = c & 0x07;
        min = 0x10000;
    } else
        return 0;
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        unsigned char t = s[i + k];
        if ((t & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (t & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

}  // namespace

std::vector<uint32_t> utf8Decode(const std::string& text) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = 0;
        size_t len = decodeOne(text, i, cp);
        if (len == 0) {
            out.push_back(kReplacementChar);
            i += 1;
        } else {
            out.push_back(cp);
            i += len;
        }
    }
    return out;
}

void utf8Append(std::string& out, uint32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementChar;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

size_t utf8Length(const std::string& text) { return utf8Decode(text).size(); }

bool utf8PopBack(std::string& text) {
    if (text.empty()) return false;
    // Step back over continuation bytes to the lead byte, at most three of them.
    size_t i = text.size() - 1;
    size_t back = 0;
    while (i > 0 && back < 3 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) {
        --i;
        ++back;
    }
    uint32_t cp = 0;
    size_t len = decodeOne(text, i, cp);
    // A malformed tail is removed one byte at a time, as it was decoded.
    if (len != text.size() - i) i = text.size() - 1;
    text.erase(i);
    return true;
}

}  // namespace eng
