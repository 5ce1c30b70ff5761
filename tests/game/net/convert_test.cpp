/*
 * Pins down how numbers, dotted addresses and ports convert between text, integers and raw byte
 * strings. The converter is checked first through its static functions, then through the address
 * and port types, whose setters must leave the text and binary forms in step. Malformed, short and
 * oversized input has a defined result here rather than an error.
 */
#include <gtest/gtest.h>

#include <climits>

#include "game/net/net_address.h"
#include "game/net/qel_convert.h"
#include "tests/game/net/bytes.h"

namespace {

TEST(Convert, IntegersAsDecimalText) {
    struct Case {
        int n;
        const char* text;
    } cases[] = {
        {0, "0"}, {7, "7"}, {-5, "-5"}, {1200, "1200"}, {-1, "-1"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
    for (const Case& c : cases) EXPECT_EQ(cQelConvert::convert_int_to_txt_string(c.n), c.text);
    EXPECT_EQ(cQelConvert::convert_short_to_txt_string(65535), "65535");
    // The explicit length matters: a plain "" literal would compare as an empty string, not as one
    // zero byte.
    EXPECT_EQ(cQelConvert::convert_uchar_to_string(0), std::string(1, '\0'));
    EXPECT_EQ(cQelConvert::convert_char_to_uchar(char(-1)), 255);
}

TEST(Convert, DottedAddressesToBytes) {
    // A number too long for any integer type, reduced to its low 8 bits independently: 10^23 - 1 mod 256.
    int low = 0;
    // Reducing at each digit keeps the value below 2560, so it can't overflow; the result is 255.
    for (int i = 0; i < 23; ++i) low = (low * 10 + 9) % 256;
    // Each field keeps its low 8 bits, so 300 gives 44 and -1 gives 255. Missing or non-numeric
    // fields give 0, and a fifth is dropped.
    struct Case {
        const char* dotted;
        std::string bytes;
    } cases[] = {
        {"10.20.30.40", bytes({10, 20, 30, 40})},
        {"300.1.2.256", bytes({44, 1, 2, 0})},
        {"1.2", bytes({1, 2, 0, 0})},
        {"", bytes({0, 0, 0, 0})},
        {"a.b.c.d", bytes({0, 0, 0, 0})},
        {"-1. 7.8x.9.10", bytes({255, 7, 8, 9})},
        {"99999999999999999999999.1.1.1", bytes({low, 1, 1, 1})},
    };
    for (const Case& c : cases) EXPECT_EQ(cQelConvert::convert_string_ip_to_4char(c.dotted), c.bytes) << c.dotted;

    EXPECT_EQ(cQelConvert::convert_string_ip4byte_to_ip_with_dot(bytes({10, 20, 30, 40})), "10.20.30.40");
    EXPECT_EQ(cQelConvert::convert_string_ip4byte_to_ip_with_dot(bytes({255, 0, 0, 1})), "255.0.0.1");
    EXPECT_EQ(cQelConvert::convert_string_ip4byte_to_ip_with_dot(bytes({192})), "192.0.0.0");
}

TEST(Convert, TwoByteNumbersInHostOrder) {
    // The low byte comes first; a lone byte is read as the low half.
    EXPECT_EQ(cQelConvert::convert_short_to_2char(0x1234), bytes({0x34, 0x12}));
    EXPECT_EQ(cQelConvert::convert_2char_to_ushort(bytes({0x34, 0x12})), 0x1234);
    EXPECT_EQ(cQelConvert::convert_2char_to_ushort(bytes({0x34})), 0x34);
    EXPECT_EQ(cQelConvert::convert_2char_to_ushort(""), 0);
}

TEST(Address, BothFormsFollowEachOther) {
    sQeLIp_adress a;
    a.SetFromIpWithDot("192.168.1.20");
    EXPECT_EQ(a.ip_4byte, bytes({192, 168, 1, 20}));
    a.SetFrom4byteIp(bytes({127, 0, 0, 1}));
    EXPECT_EQ(a.ip_with_dot, "127.0.0.1");
}

TEST(Port, FromTextNumberAndBytes) {
    struct Case {
        const char* text;
        int port;
    } cases[] = {{"8080", 8080},           {"80abc", 80}, {"abc", 0}, {"", 0}, {" -12", -12}, {"99999999999", INT_MAX},
                 {"-99999999999", INT_MIN}};
    // Out-of-range text clamps to the int limits, while port_txt keeps the text exactly as given.
    for (const Case& c : cases) {
        sQeLPort p;
        p.SetFromTxt(c.text);
        EXPECT_EQ(p.port, c.port) << c.text;
        EXPECT_EQ(p.port_txt, c.text);
    }
    sQeLPort p;
    p.SetFromInt(-5);
    EXPECT_EQ(p.port_txt, "-5");
    // 0x1F * 256 + 0x90 = 7936 + 144 = 8080.
    p.SetFrom2ByteString(bytes({0x90, 0x1F}));
    EXPECT_EQ(p.port, 8080);
    EXPECT_EQ(p.port_txt, "8080");
}

}  // namespace
