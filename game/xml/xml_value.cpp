/*
 * Reads numbers out of space-separated attribute text: split cuts the text, part picks one piece
 * by its index and passes it to number, and channel narrows a value to a byte. A missing or
 * unreadable piece gives 0, so a caller cannot tell it from a real zero.
 */
#include "game/xml/xml_value.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace xmlvalue {

std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start < text.size()) {
        size_t space = text.find(' ', start);
        if (space == std::string::npos) {
            parts.push_back(text.substr(start));
            break;
        }
        parts.push_back(text.substr(start, space - start));
        start = space + 1;
    }
    return parts;
}

double number(const std::string& part) {
    const char* begin = part.c_str();
    char* end = nullptr;
    double v = std::strtod(begin, &end);
    if (end == begin) return 0;
    // Only what strtod accepted is kept, so a dot in the text behind the number is not taken for
    // the decimal point.
    std::string text(begin, size_t(end - begin));
    if (text.find_first_of("xX") != std::string::npos) return v;  // hexadecimal: no decimals to cut
    size_t dot = text.find('.');
    if (dot == std::string::npos) return v;
    size_t digitsEnd = dot + 1;
    while (digitsEnd < text.size() && std::isdigit(static_cast<unsigned char>(text[digitsEnd]))) ++digitsEnd;
    const size_t kMaxDecimals = 7;
    if (digitsEnd - dot - 1 <= kMaxDecimals) return v;
    // Only the surplus digits go, and an exponent behind them survives: "1.123456789e2" becomes
    // "1.1234567e2" and reads 112.34567.
    text.erase(dot + 1 + kMaxDecimals, digitsEnd - (dot + 1 + kMaxDecimals));
    return std::strtod(text.c_str(), nullptr);
}

double part(const std::vector<std::string>& parts, size_t i) { return i < parts.size() ? number(parts[i]) : 0; }

uint8_t channel(double v) {
    if (!std::isfinite(v) || v < 0) return 0;
    // fmod is exact, so even values far beyond any integer type keep their true low eight bits.
    return static_cast<uint8_t>(std::fmod(std::trunc(v), 256.0));
}

}  // namespace xmlvalue
