// Property lists and the two decoders under embedded content: base64 and gzip/zlib inflate.
#include <gtest/gtest.h>

#include "engine/base64.h"
#include "engine/gzip.h"
#include "engine/plist.h"

#include "engine/deflate_fixture.h"

using namespace eng;
using namespace enginefixture;

namespace {

// Checks the plist reader and the base64 and inflate decoders separately, with literal text and
// with streams packed by the deflate fixture. Each is tried on good input and on input it must
// refuse, where refusal is a false return and not a crash or a partial success. The inflate tests
// also hold the caller's size bound, the last argument of inflateAuto, to its exact limit.
std::vector<uint8_t> bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

TEST(PlistTest, FlatDictionaryOfScalars) {
    PlistDict d;
    ASSERT_TRUE(d.parse(R"(<?xml version="1.0"?>
        <plist version="1.0"><dict>
          <key>maxParticles</key><integer>250</integer>
          <key>angle</key><real>-12.5</real>
          <key>textureFileName</key><string>spark.png</string>
          <key>on</key><true/>
          <key>off</key><false/>
          <key>nested</key><dict><key>inner</key><real>1</real></dict>
          <key>list</key><array><real>1</real></array>
          <key>broken</key><real>fast</real>
          <key>huge</key><real>1e400</real>
        </dict></plist>)"));
    EXPECT_FLOAT_EQ(d.number("maxParticles"), 250);
    EXPECT_FLOAT_EQ(d.number("angle"), -12.5f);
    EXPECT_EQ(d.string("textureFileName"), "spark.png");
    EXPECT_EQ(d.string("on"), "1");
    EXPECT_EQ(d.string("off"), "0");
    // Containers are not scalar values and their insides are not top-level keys.
    EXPECT_FALSE(d.has("nested"));
    EXPECT_FALSE(d.has("inner"));
    EXPECT_FALSE(d.has("list"));
    // The second argument comes back when the text is not a number, when the value is out of
    // range, as 1e400 is even for a double, and when the key is absent.
    EXPECT_FLOAT_EQ(d.number("broken", 7), 7);
    EXPECT_FLOAT_EQ(d.number("huge", 3), 3);
    EXPECT_FLOAT_EQ(d.number("absent", 9), 9);
}

TEST(PlistTest, RefusesWhatIsNotAPropertyList) {
    // In turn: no text, no markup, a root that is not a dictionary, a dictionary never closed, and
    // a foreign root element.
    for (const char* text : {"", "not xml at all", "<plist><array/></plist>", "<plist><dict>", "<svg/>"}) {
        PlistDict d;
        EXPECT_FALSE(d.parse(text)) << text;
    }
    // The plist wrapper is optional; a dictionary as the root element is enough.
    PlistDict bare;
    EXPECT_TRUE(bare.parse("<dict><key>a</key><real>2</real></dict>"));
    EXPECT_FLOAT_EQ(bare.number("a"), 2);
}

TEST(Base64Test, DecodesPaddedWrappedAndUnpadded) {
    // Line breaks and spaces are skipped and missing padding is accepted. A lone "T" carries only
    // 6 bits, less than one byte, and data after padding is refused.
    struct Case {
        const char* text;
        bool ok;
        const char* decoded;
    } cases[] = {
        {"", true, ""},      {"TWFu", true, "Man"}, {"TWE=", true, "Ma"},
        {"TWE", true, "Ma"}, {"TQ==", true, "M"},   {"TW\nFu\r\n TWE=", true, "ManMa"},
        {"TWF*", false, ""}, {"T", false, ""},      {"TQ==TWFu", false, ""},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> out;
        EXPECT_EQ(base64Decode(c.text, out), c.ok) << c.text;
        // The output is compared only on success; what a failed decode leaves in it is not
        // checked.
        if (c.ok) EXPECT_EQ(std::string(out.begin(), out.end()), c.decoded) << c.text;
    }
}

TEST(InflateTest, GzipAndZlibAreBothRecognised) {
    std::vector<uint8_t> original = bytes(std::string(5000, 'a') + "the tide turns");
    for (bool gzip : {true, false}) {
        std::vector<uint8_t> packed = deflateBytes(original, gzip);
        EXPECT_TRUE(looksCompressed(packed.data(), packed.size()));
        std::vector<uint8_t> out;
        // The call is not told the format, so it has to tell gzip from zlib by the data.
        ASSERT_TRUE(inflateAuto(packed.data(), packed.size(), out, 1 << 20)) << gzip;
        EXPECT_EQ(out, original);
    }
    // A PNG signature must not pass for a compressed stream, or an embedded plain image would be
    // sent to inflate.
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_FALSE(looksCompressed(png.data(), png.size()));
}

TEST(InflateTest, DamagedTruncatedAndOversizedStreamsFail) {
    std::vector<uint8_t> original(100000, 7);
    std::vector<uint8_t> packed = deflateBytes(original, true);
    std::vector<uint8_t> out;

    std::vector<uint8_t> truncated(packed.begin(), packed.begin() + long(packed.size() / 2));
    EXPECT_FALSE(inflateAuto(truncated.data(), truncated.size(), out, 1 << 20));
    // A failed inflate must not leave the half it had already decoded.
    EXPECT_TRUE(out.empty());

    std::vector<uint8_t> damaged = packed;
    // A plain gzip header is ten bytes, so the changes start in the compressed data and the stream
    // is still recognised as gzip.
    for (size_t i = 10; i < 20 && i < damaged.size(); ++i) damaged[i] ^= 0x5a;
    EXPECT_FALSE(inflateAuto(damaged.data(), damaged.size(), out, 1 << 20));

    // A small stream that asks for more than the bound is refused, not inflated.
    EXPECT_FALSE(inflateAuto(packed.data(), packed.size(), out, 50000));
    // The bound is inclusive: output of exactly 100000 bytes fits a limit of 100000.
    EXPECT_TRUE(inflateAuto(packed.data(), packed.size(), out, 100000));
    EXPECT_EQ(out.size(), 100000u);
}

}  // namespace
