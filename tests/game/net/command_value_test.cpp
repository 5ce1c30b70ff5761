/*
 * Pins down how s_command_data turns a value into its byte string and back. Values go in through
 * the setValue overloads, which must replace what was stored and keep the length in step. They
 * come out through getValue, which goes by the stored length alone, because the bytes carry no
 * type. A refused read leaves the caller's variable as it was.
 */
#include <gtest/gtest.h>

#include "game/net/command_data.h"
#include "tests/game/net/bytes.h"

namespace {

TEST(CommandValue, EncodesBigEndian) {
    struct Case {
        const char* what;
        // The casts in the rows choose the overload: a bare 0xAB is an int and would be stored as
        // four bytes. Lambdas without captures convert to this plain function pointer.
        void (*set)(s_command_data&);
        std::string value;
    } cases[] = {
        {"byte", [](s_command_data& c) { c.setValue((unsigned char)0xAB); }, bytes({0xAB})},
        {"short", [](s_command_data& c) { c.setValue((unsigned short)0x1234); }, bytes({0x12, 0x34})},
        {"int 1", [](s_command_data& c) { c.setValue(1); }, bytes({0, 0, 0, 1})},
        {"int -2", [](s_command_data& c) { c.setValue(-2); }, bytes({0xFF, 0xFF, 0xFF, 0xFE})},
        {"float 1", [](s_command_data& c) { c.setValue(1.0f); }, bytes({0x3F, 0x80, 0, 0})},
        {"engine vector", [](s_command_data& c) { c.setValue(eng::Vec2(1, -2)); },
         bytes({0x3F, 0x80, 0, 0, 0xC0, 0, 0, 0})},
        {"physics vector", [](s_command_data& c) { c.setValue(b2Vec2(-2, 1)); },
         bytes({0xC0, 0, 0, 0, 0x3F, 0x80, 0, 0})},
    };
    for (const Case& c : cases) {
        s_command_data d;
        // The old value is longer than any expected result, so appending to it or overwriting only
        // its start would show up.
        d.value = "previous value";
        c.set(d);
        EXPECT_EQ(d.value, c.value) << c.what;
        EXPECT_EQ(d.length, c.value.size()) << c.what;
    }
}

TEST(CommandValue, DecodesOnlyTheExactLength) {
    s_command_data d;
    d.setValue(0x01020304);
    int i = 0;
    float f = 0;
    // The sevens are markers: a refused read must leave them in place.
    unsigned char b = 7;
    unsigned short s = 7;
    eng::Vec2 v(7, 7);
    b2Vec2 w(7, 7);
    EXPECT_TRUE(d.getValue(i));
    EXPECT_EQ(i, 0x01020304);
    EXPECT_TRUE(d.getValue(f)) << "four bytes read as a float too";
    EXPECT_FALSE(d.getValue(b));
    EXPECT_FALSE(d.getValue(s));
    EXPECT_FALSE(d.getValue(v));
    EXPECT_FALSE(d.getValue(w));
    EXPECT_EQ(b, 7);
    EXPECT_EQ(s, 7);
    EXPECT_EQ(v, eng::Vec2(7, 7));
    EXPECT_EQ(w.x, 7);

    // The two new bytes replace the earlier four, so the integer read that succeeded above now has
    // to fail.
    d.setValue((unsigned short)0xBEEF);
    i = 99;
    EXPECT_FALSE(d.getValue(i));
    EXPECT_EQ(i, 99) << "a two-byte value is not an integer";
    EXPECT_TRUE(d.getValue(s));
    EXPECT_EQ(s, 0xBEEF);

    d.setValue(b2Vec2(0.25f, 3));
    EXPECT_TRUE(d.getValue(w));
    EXPECT_EQ(w.x, 0.25f);
    EXPECT_EQ(w.y, 3);
}

TEST(CommandValue, NetworkOrderHelpersAreInverse) {
    unsigned char two[2], four[4];
    s_command_data::setToNetwork2byte(0xA1B2, two);
    s_command_data::setToNetwork4byte(0xA1B2C3D4, four);
    // The round trip below would also pass with the bytes reversed both ways, so single bytes are
    // checked to fix the order.
    EXPECT_EQ(two[0], 0xA1);
    EXPECT_EQ(four[3], 0xD4);
    EXPECT_EQ(s_command_data::getFromNetwork2byte(two), 0xA1B2);
    EXPECT_EQ(s_command_data::getFromNetwork4byte(four), 0xA1B2C3D4u);
}

}  // namespace
