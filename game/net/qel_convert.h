#pragma once
// Stateless conversions between numbers, bytes and text. Byte strings are std::string holding raw
// bytes. convert_int_to_txt_string is also the game's everyday integer-to-text conversion.
#include <cstdint>
#include <string>

class cQelConvert {
public:
    static std::string convert_uchar_to_string(unsigned char c);
    static std::string convert_short_to_txt_string(unsigned short n);
    // Decimal, a leading minus when negative, no padding: -5 -> "-5", 1200 -> "1200".
    static std::string convert_int_to_txt_string(int n);
    // "a.b.c.d" -> four bytes; each number is reduced to its low 8 bits, a missing one gives 0.
    static std::string convert_string_ip_to_4char(const std::string& dotted);
    // Four bytes -> "a.b.c.d"; missing bytes count as 0.
    static std::string convert_string_ip4byte_to_ip_with_dot(const std::string& bytes);
    // Two bytes, little-endian (the host order of the devices the format was made for).
    static std::string convert_short_to_2char(unsigned short n);
    static unsigned char convert_char_to_uchar(char c);
    // Little-endian; missing bytes count as 0.
    static unsigned short convert_2char_to_ushort(const std::string& bytes);
};
