#include "game/net/qel_convert.h"

#include <cctype>

namespace {

// The byte at i, 0 past the end: short inputs read as if padded with zero bytes.
unsigned char byteAt(const std::string& bytes, size_t i) {
    return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0;
}

// The low 8 bits of the decimal number at the start of the text (spaces and a sign allowed,
// as a C programmer's atoi reads it). Computed digit by digit, so any length stays defined.
unsigned char leadingNumberLow8(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    unsigned value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = (value * 10 + unsigned(text[i] - '0')) & 0xFF;
    return static_cast<unsigned char>(negative ? (256 - value) & 0xFF : value);
}

}  // namespace

std::string cQelConvert::convert_uchar_to_string(unsigned char c) { return std::string(1, char(c)); }

std::string cQelConvert::convert_short_to_txt_string(unsigned short n) { return convert_int_to_txt_string(n); }

std::string cQelConvert::convert_int_to_txt_string(int n) {
    // Through unsigned arithmetic, so the most negative int has a magnitude too.
    unsigned magnitude = n < 0 ? 0u - unsigned(n) : unsigned(n);
    char digits[12];
    size_t at = sizeof digits;
    do {
        digits[--at] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (n < 0) digits[--at] = '-';
    return std::string(digits + at, sizeof digits - at);
}

std::string cQelConvert::convert_string_ip_to_4char(const std::string& dotted) {
    std::string out(4, '\0');
    size_t start = 0;
    for (int part = 0; part < 4 && start <= dotted.size(); ++part) {
        size_t dot = dotted.find('.', start);
        out[part] = char(
            leadingNumberLow8(dotted.substr(start, dot == std::string::npos ? std::string::npos : dot - start)));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return out;
}

std::string cQelConvert::convert_string_ip4byte_to_ip_with_dot(const std::string& bytes) {
    std::string out;
    for (size_t i = 0; i < 4; ++i) {
        if (i) out += '.';
        out += convert_int_to_txt_string(byteAt(bytes, i));
    }
    return out;
}

std::string cQelConvert::convert_short_to_2char(unsigned short n) { return {char(n & 0xFF), char(n >> 8)}; }

unsigned char cQelConvert::convert_char_to_uchar(char c) { return static_cast<unsigned char>(c); }

unsigned short cQelConvert::convert_2char_to_ushort(const std::string& bytes) {
    return static_cast<unsigned short>(byteAt(bytes, 0) | byteAt(bytes, 1) << 8);
}
