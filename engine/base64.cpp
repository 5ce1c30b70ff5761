/*
 * Decodes by shifting six bits per character into an accumulator and emitting three bytes after
 * every fourth character. A shorter last group is flushed after the loop. On failure the output
 * may hold the bytes decoded so far.
 */
#include "engine/base64.h"

namespace eng {

namespace {

int sextet(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool isSpace(unsigned char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

}  // namespace

bool base64Decode(const std::string& text, std::vector<uint8_t>& out) {
    out.clear();
    out.reserve(text.size() / 4 * 3);
    uint32_t bits = 0;
    int count = 0;
    bool padding = false;
    for (unsigned char c : text) {
        if (isSpace(c)) continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        int v = sextet(c);
        if (v < 0 || padding) return false;  // data after padding is not base64 either
        bits = (bits << 6) | uint32_t(v);
        if (++count == 4) {
            // "TWFu" gives 19, 22, 5, 46, which pack into 0x4D616E and come out as "Man".
            out.push_back(uint8_t(bits >> 16));
            out.push_back(uint8_t(bits >> 8));
            out.push_back(uint8_t(bits));
            bits = 0;
            count = 0;
        }
    }
    if (count == 1) return false;
    // Two characters carry 12 bits: the top 8 make a byte and the low 4 are dropped.
    if (count == 2) out.push_back(uint8_t(bits >> 4));
    // Three characters carry 18 bits: two bytes, with the low 2 dropped.
    if (count == 3) {
        out.push_back(uint8_t(bits >> 10));
        out.push_back(uint8_t(bits >> 2));
    }
    return true;
}

}  // namespace eng
