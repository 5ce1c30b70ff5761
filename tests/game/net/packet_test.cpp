/*
 * Holds cQELpacket to its wire form in both directions. A packet is a two-byte big-endian length
 * that counts the whole packet, a type byte and four header bytes, followed by commands made of a
 * name character, a length byte and the value. createSendPacket builds this from the fields, and
 * convertToPacket fills the fields from it. They fail differently: a refused build empties the
 * wire string, while a refused parse leaves the packet as it was.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/net/qel_packet.h"
#include "tests/game/net/bytes.h"

namespace {

// Takes the value as raw bytes. The length is cut to one byte, so a value of 256 bytes gets length
// 0; the oversized row below relies on the build looking at the value itself.
s_command_data command(const std::string& name, const std::string& value) {
    s_command_data c;
    c.name = name;
    c.value = value;
    c.length = (unsigned char)value.size();
    return c;
}

// The header is always 1, 2, 3, 4, which the expected wire strings repeat. Only the fields are
// filled in; the wire string does not exist until createSendPacket is called.
cQELpacket packetOf(int type, std::vector<s_command_data> commands) {
    cQELpacket p;
    p.type = type;
    p.header[0] = 1, p.header[1] = 2, p.header[2] = 3, p.header[3] = 4;
    p.commands = std::move(commands);
    return p;
}

// Goes through setValue, so the value is four big-endian bytes and the length is set along with
// it.
s_command_data valued(const std::string& name, int v) {
    s_command_data c;
    c.name = name;
    c.setValue(v);
    return c;
}

TEST(Packet, BuildsTheWireForm) {
    s_command_data f;
    f.name = "f";
    f.setValue(1.0f);
    // Seven bytes come before the commands, so an int command gives 7 + 1 + 1 + 4 = 13. A name
    // longer than one character loses the rest: "xyz" travels as 'x'.
    struct Case {
        const char* what;
        cQELpacket packet;
        std::string wire;
    } cases[] = {
        {"no commands", packetOf(3, {}), bytes({0, 7, 3, 1, 2, 3, 4})},
        {"an int", packetOf(0, {valued("i", 1)}), bytes({0, 13, 0, 1, 2, 3, 4, 'i', 4, 0, 0, 0, 1})},
        {"a float and an empty value", packetOf(8, {f, command("e", "")}),
         bytes({0, 15, 8, 1, 2, 3, 4, 'f', 4, 0x3F, 0x80, 0, 0, 'e', 0})},
        {"only the name's first character", packetOf(1, {command("xyz", "ab")}),
         bytes({0, 11, 1, 1, 2, 3, 4, 'x', 2, 'a', 'b'})},
    };
    for (Case& c : cases) {
        EXPECT_TRUE(c.packet.createSendPacket()) << c.what;
        EXPECT_EQ(c.packet.packet, c.wire) << c.what;
        EXPECT_EQ(c.packet.total_length, c.wire.size()) << c.what;
    }
}

TEST(Packet, StaleLengthFieldDoesNotCorruptThePacket) {
    s_command_data c = command("a", "xy");
    // The length field claims 99 while the value has two bytes. The build must count the value,
    // giving a length byte of 2 and a total of 7 + 1 + 1 + 2 = 11.
    c.length = 99;
    cQELpacket p = packetOf(0, {c});
    ASSERT_TRUE(p.createSendPacket());
    EXPECT_EQ(p.packet, bytes({0, 11, 0, 1, 2, 3, 4, 'a', 2, 'x', 'y'}));
}

TEST(Packet, RefusesWhatCouldNotBeReadBack) {
    // Each command takes 1 + 1 + 255 = 257 bytes, so 258 of them plus the first seven make 66313,
    // more than the two-byte length can express. Each command on its own is valid.
    std::vector<s_command_data> tooMuch(258, command("z", std::string(255, 'v')));
    // Type 8 is built above and 9 is refused here. Type 259 would turn into the valid type 3 if it
    // were cut to a byte before being checked.
    struct Case {
        const char* what;
        cQELpacket packet;
    } cases[] = {
        {"type 9", packetOf(9, {})},
        {"negative type", packetOf(-1, {})},
        {"type over a byte", packetOf(256 + 3, {})},
        {"nameless command", packetOf(0, {command("", "a")})},
        {"value over 255 bytes", packetOf(0, {command("a", std::string(256, 'v'))})},
        {"packet over 65535 bytes", packetOf(0, tooMuch)},
    };
    for (Case& c : cases) {
        // A leftover wire string is planted so that a refusal has to clear it; otherwise a caller
        // could send the old packet by mistake.
        c.packet.packet = "old";
        EXPECT_FALSE(c.packet.createSendPacket()) << c.what;
        EXPECT_TRUE(c.packet.packet.empty()) << c.what;
    }
}

TEST(Packet, ParsesWellFormedPackets) {
    cQELpacket p;
    // The length adds up as 7 for the fixed part, then 3, 2 and 4 for the commands. The name "a"
    // appears twice on purpose, for the lookup below.
    ASSERT_TRUE(p.convertToPacket(bytes({0, 16, 5, 9, 8, 7, 6, 'a', 1, 0xFF, 'b', 0, 'a', 2, 'x', 'y'})));
    EXPECT_EQ(p.type, 5);
    EXPECT_EQ(p.total_length, 16);
    EXPECT_EQ(std::vector<int>(p.header, p.header + 4), (std::vector<int>{9, 8, 7, 6}));
    ASSERT_EQ(p.commands.size(), 3u);
    EXPECT_EQ(p.commands[0].name, "a");
    EXPECT_EQ(p.commands[0].value, bytes({0xFF}));
    EXPECT_EQ(p.commands[1].length, 0);
    EXPECT_EQ(p.commands[2].value, "xy");

    s_command_data found;
    ASSERT_TRUE(p.find_command("a", found));
    EXPECT_EQ(found.value, bytes({0xFF})) << "the first of two commands with one name";
    EXPECT_FALSE(p.find_command("c", found));

    // Parsing again replaces the commands instead of adding to them.
    ASSERT_TRUE(p.convertToPacket(bytes({0, 7, 0, 0, 0, 0, 0})));
    EXPECT_TRUE(p.commands.empty());
}

TEST(Packet, RejectsMalformedPacketsAndKeepsWhatItHad) {
    // In most rows a single thing is wrong. The last two have a correct total length, so only
    // walking through the commands finds the fault, and in the final row a complete command has
    // already been read by then.
    struct Case {
        const char* what;
        std::string wire;
    } cases[] = {
        {"empty", ""},
        {"header cut short", bytes({0, 6, 0, 0, 0, 0})},
        {"length says more", bytes({0, 8, 0, 0, 0, 0, 0})},
        {"length says less", bytes({0, 7, 0, 0, 0, 0, 0, 'a'})},
        {"length far too big", bytes({0xFF, 0xFF, 0, 0, 0, 0, 0})},
        {"type 9", bytes({0, 7, 9, 0, 0, 0, 0})},
        {"type 255", bytes({0, 7, 255, 0, 0, 0, 0})},
        {"code without a length byte", bytes({0, 8, 0, 0, 0, 0, 0, 'a'})},
        {"value runs past the end", bytes({0, 11, 0, 0, 0, 0, 0, 'a', 3, 'x', 'y'})},
        {"second value runs past the end", bytes({0, 12, 0, 0, 0, 0, 0, 'a', 0, 'b', 200, 'x'})},
    };
    for (const Case& c : cases) {
        // Every case starts from a new packet with known contents, so anything a failed parse
        // changed can be seen and does not carry over to the next case.
        cQELpacket p = packetOf(2, {valued("k", 42)});
        ASSERT_TRUE(p.createSendPacket());
        std::string before = p.packet;
        EXPECT_FALSE(p.convertToPacket(c.wire)) << c.what;
        EXPECT_EQ(p.type, 2) << c.what;
        EXPECT_EQ(p.packet, before) << c.what;
        ASSERT_EQ(p.commands.size(), 1u) << c.what;
        EXPECT_EQ(p.commands[0].name, "k") << c.what;
    }
}

TEST(Packet, BuiltPacketsReadBackTheSame) {
    s_command_data v;
    v.name = "v";
    v.setValue(eng::Vec2(1.5f, -2));
    // 255 bytes is the longest value that the one-byte length can describe.
    cQELpacket out = packetOf(7, {valued("i", -123456), v, command("s", std::string(255, 's'))});
    ASSERT_TRUE(out.createSendPacket());
    cQELpacket in;
    ASSERT_TRUE(in.convertToPacket(out.packet));
    EXPECT_EQ(in.type, 7);
    ASSERT_EQ(in.commands.size(), 3u);
    int i = 0;
    eng::Vec2 back;
    EXPECT_TRUE(in.commands[0].getValue(i));
    EXPECT_EQ(i, -123456);
    EXPECT_TRUE(in.commands[1].getValue(back));
    EXPECT_EQ(back, eng::Vec2(1.5f, -2));
    EXPECT_EQ(in.commands[2].value, std::string(255, 's'));
    // Building again from the parsed fields and comparing all the bytes also covers the header and
    // the lengths, which are not compared one by one above.
    ASSERT_TRUE(in.createSendPacket());
    EXPECT_EQ(in.packet, out.packet);
}

// A true result is no promise that the packet will parse. Five bytes and type 99 both pass here,
// while convertToPacket turns down even a six-byte packet and checks the type.
TEST(Packet, VerifyChecksOnlyLengthAndMinimumSize) {
    struct Case {
        std::string wire;
        bool ok;
    } cases[] = {
        {bytes({0, 5, 0, 0, 0}), true},
        {bytes({0, 4, 0, 0}), false},
        {bytes({0, 6, 0, 0, 0}), false},
        {bytes({0, 7, 99, 0, 0, 0, 0}), true},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(cQELpacket::verifyPacket(c.wire), c.ok) << c.wire.size();
}

TEST(Packet, CommandParametersAppendAllOrNothing) {
    cQELpacket p;
    // The second argument is where reading starts. From 2 it skips "xx" and adds a and b, from the
    // end it adds nothing, and from 5 it adds b again, which makes three commands.
    std::string wire = bytes({'x', 'x', 'a', 1, 'q', 'b', 0});
    EXPECT_TRUE(p.parse_create_command_parameters(wire, 2));
    EXPECT_TRUE(p.parse_create_command_parameters(wire, wire.size())) << "nothing left is no error";
    EXPECT_TRUE(p.parse_create_command_parameters(wire, 5));
    ASSERT_EQ(p.commands.size(), 3u);
    EXPECT_EQ(p.commands[2].name, "b");

    EXPECT_FALSE(p.parse_create_command_parameters(wire, wire.size() + 1));
    // The command a is complete, but b claims five bytes with one left, so a must not be added
    // either.
    EXPECT_FALSE(p.parse_create_command_parameters(bytes({'a', 0, 'b', 5, 'c'}), 0));
    EXPECT_EQ(p.commands.size(), 3u) << "a failed parse adds none of what it read before the fault";
}

TEST(Packet, TwoByteLengthsAreBigEndian) {
    EXPECT_EQ(cQELpacket::convertShortTo2Char(0x1234), bytes({0x12, 0x34}));
    EXPECT_EQ(cQELpacket::convert2CharToShort(bytes({0xAB, 0xCD})), 0xABCD);
    // A lone byte is taken as the high half, as if the low byte were zero.
    EXPECT_EQ(cQELpacket::convert2CharToShort(bytes({0xAB})), 0xAB00);
}

}  // namespace
