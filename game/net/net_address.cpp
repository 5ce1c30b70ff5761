/*
 * Keeps both forms of an address or a port in step: each setter fills both, converting from
 * whatever it was given. Given text is stored unaltered, so it can differ from the number read
 * from it: "080x" stays as it is while the port becomes 80.
 */
#include "game/net/net_address.h"

#include <cctype>
#include <climits>

#include "game/net/qel_convert.h"

namespace {

// atoi's reading, without its undefined overflow: digits beyond the int range hold at the limit.
int leadingNumber(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    long long value = 0;
    // Once past INT_MAX, further digits are skipped over but not added, so value stays far inside
    // the long long range.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        if (value <= INT_MAX) value = value * 10 + (text[i] - '0');
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return int(value);
}

}  // namespace

void sQeLIp_adress::SetFrom4byteIp(const std::string& bytes) {
    ip_4byte = bytes;
    ip_with_dot = cQelConvert::convert_string_ip4byte_to_ip_with_dot(bytes);
}

void sQeLIp_adress::SetFromIpWithDot(const std::string& text) {
    ip_with_dot = text;
    // Numbers over 255 wrap in the bytes but not in the text: "300.1" gives 44, 1, 0, 0.
    ip_4byte = cQelConvert::convert_string_ip_to_4char(text);
}

void sQeLPort::SetFromTxt(const std::string& text) {
    port_txt = text;
    port = leadingNumber(text);
}

void sQeLPort::SetFromInt(int n) {
    port = n;
    port_txt = cQelConvert::convert_int_to_txt_string(n);
}

void sQeLPort::SetFrom2ByteString(const std::string& bytes) {
    // The port comes first because the text is made from it.
    port = cQelConvert::convert_2char_to_ushort(bytes);
    port_txt = cQelConvert::convert_int_to_txt_string(port);
}
