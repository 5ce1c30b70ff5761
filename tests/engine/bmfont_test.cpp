// The bitmap-font parser on good and damaged files, and how glyphs are laid out.
#include <gtest/gtest.h>

#include "engine/bmfont.h"

using namespace eng;

namespace {

// Declares page 0 for the glyph lines appended to it. Its count of 3 is not binding: cases below
// append one glyph and still expect the parse to succeed.
const char* kHead =
    "info face=\"Test Face\" size=32 bold=0\n"
    "common lineHeight=40 base=30 scaleW=128 scaleH=64 pages=1 packed=0\n"
    "page id=0 file=\"test page.png\"\n"
    "chars count=3\n";

std::string font(const std::string& chars) { return kHead + chars; }

// Ids 49, 50 and 32 are '1', '2' and the space. The space has no picture but advances 8, so it
// takes room in a line. The kerning pair pulls a '2' that follows a '1' left by 3.
const char* kChars =
    "char id=49   x=0  y=0 width=10 height=20 xoffset=1 yoffset=4 xadvance=12 page=0 chnl=15\n"
    "char id=50   x=10 y=0 width=14 height=20 xoffset=0 yoffset=4 xadvance=16 page=0 chnl=15\n"
    "char id=32   x=0  y=0 width=0  height=0  xoffset=0 yoffset=0 xadvance=8  page=0 chnl=15\n"
    "kernings count=1\n"
    "kerning first=49 second=50 amount=-3\n";

// Damage has two outcomes. An unreadable value, an undeclared page or a missing common line
// refuses the whole font; a readable glyph with an impossible id or region is dropped alone and
// the parse succeeds. Id 1114112 is one past the last Unicode code point, so that font parses with
// 0 glyphs.
TEST(BMFontTest, ParsesGoodAndDamagedFiles) {
    struct Case {
        const char* name;
        // A std::string keeps its length, which the binary case needs: it begins with a zero byte
        // and would be empty as a C string.
        std::string text;
        bool ok;
        size_t glyphs;
    } cases[] = {
        {"good", font(kChars), true, 3},
        {"windows line ends and junk lines",
         font("garbage here\r\nchar id=49 x=0 y=0 width=4 height=4 xadvance=5\r\n\r\n"), true, 1},
        {"line cut after a key", font("char id=49 x=0 y=0 width=4 height=4 xadv"), true, 1},
        {"line cut at a value", font("char id=49 x=0 y="), false, 0},
        {"id below range", font("char id=-5 x=0 y=0 width=4 height=4\nchar id=49 x=0 y=0 width=4 height=4"), true, 1},
        {"id above unicode", font("char id=1114112 x=0 y=0 width=4 height=4"), true, 0},
        {"negative region", font("char id=49 x=-3 y=0 width=4 height=4"), true, 0},
        {"number with junk", font("char id=49 x=12abc y=0"), false, 0},
        {"number too large", font("char id=49 x=99999999999999999999 y=0"), false, 0},
        {"undeclared page", font("char id=49 x=0 y=0 width=4 height=4 page=3"), false, 0},
        {"no page line", "common lineHeight=40 base=30\nchar id=49 x=0 y=0 width=4 height=4\n", false, 0},
        {"page without file", "common lineHeight=40\npage id=0\n", false, 0},
        {"page id out of range", "common lineHeight=40\npage id=100000 file=\"a.png\"\n", false, 0},
        {"no common line", "page id=0 file=\"a.png\"\nchar id=49 x=0 y=0\n", false, 0},
        {"zero line height", "common lineHeight=0\npage id=0 file=\"a.png\"\n", false, 0},
        {"empty", "", false, 0},
        {"binary", std::string("\x00\xff\x13=\"\"=\n=\"", 10), false, 0},
    };
    for (const Case& c : cases) {
        BMFont f;
        std::string error;
        EXPECT_EQ(parseBMFont(c.text, f, &error), c.ok) << c.name;
        if (!c.ok) {
            // A refusal must come with a reason; the glyph count is compared only for fonts that
            // parse.
            EXPECT_FALSE(error.empty()) << c.name;
            continue;
        }
        EXPECT_EQ(f.glyphs.size(), c.glyphs) << c.name;
    }

    BMFont f;
    ASSERT_TRUE(parseBMFont(font(kChars), f));
    EXPECT_EQ(f.lineHeight, 40);
    EXPECT_EQ(f.base, 30);
    ASSERT_EQ(f.pages.size(), 1u);
    EXPECT_EQ(f.pages[0], "test page.png");  // quoted values keep their spaces
    // Fatal on null, because the next lines read through the pointer.
    ASSERT_NE(f.glyph('2'), nullptr);
    EXPECT_EQ(f.glyph('2')->x, 10);
    EXPECT_EQ(f.glyph('2')->width, 14);
    EXPECT_EQ(f.kern('1', '2'), -3);
    EXPECT_EQ(f.glyph('9'), nullptr);
}

struct LayoutTest : ::testing::Test {
    BMFont f;
    // A fatal failure here keeps the test body from running, so the layouts are not measured on a
    // half-read font.
    void SetUp() override { ASSERT_TRUE(parseBMFont(font(kChars), f)); }
};

TEST_F(LayoutTest, AdvancesKerningAndPlacement) {
    BMLayout l = layoutBMText(f, "12", HAlign::Left, 0);
    // The advance of '1', the kerning of the pair, then the advance of '2': 25.
    EXPECT_FLOAT_EQ(l.width, 12 - 3 + 16);
    EXPECT_FLOAT_EQ(l.height, 40);
    ASSERT_EQ(l.glyphs.size(), 2u);
    // Glyph tops hang yoffset below the line top; y grows upwards.
    EXPECT_FLOAT_EQ(l.glyphs[0].left, 1);
    // The line's top is at 40, the glyph's top 4 below it at 36, and its 20 rows end at 16.
    EXPECT_FLOAT_EQ(l.glyphs[0].bottom, 40 - 4 - 20);
    // '2' has no xoffset, so its left edge is the pen itself: 9 after the kerning.
    EXPECT_FLOAT_EQ(l.glyphs[1].left, 12 - 3);

    BMLayout unknown = layoutBMText(f, "1?2", HAlign::Left, 0);
    EXPECT_EQ(unknown.glyphs.size(), 2u);  // the missing glyph draws nothing and takes no room
    // 28, without the -3: the unknown character still parts '1' from '2', so their kerning does
    // not apply.
    EXPECT_FLOAT_EQ(unknown.width, 12 + 16);

    BMLayout empty = layoutBMText(f, "", HAlign::Left, 0);
    EXPECT_EQ(empty.width, 0);
    EXPECT_EQ(empty.height, 0);
}

TEST_F(LayoutTest, LinesAlignWithinTheWidestAndWrapAtSpaces) {
    // "2" is 16 wide, "111" is 36: the short line is pushed by the difference.
    struct Case {
        HAlign align;
        float left;
    } cases[] = {{HAlign::Left, 0}, {HAlign::Center, 10}, {HAlign::Right, 20}};
    for (const Case& c : cases) {
        BMLayout l = layoutBMText(f, "111\n2", c.align, 0);
        EXPECT_EQ(l.lines, 2u);
        EXPECT_FLOAT_EQ(l.width, 36);
        EXPECT_FLOAT_EQ(l.height, 80);
        ASSERT_EQ(l.glyphs.size(), 4u);
        // Glyph 3 is the '2', whose xoffset is 0, so its left edge equals the shift: 36 - 16 = 20
        // for Right, half of that for Center.
        EXPECT_FLOAT_EQ(l.glyphs[3].left, c.left);
        // Heights count from the bottom of the whole block, so the last line gives the same 16 as
        // a single line would.
        EXPECT_FLOAT_EQ(l.glyphs[3].bottom, 40 - 4 - 20);
    }

    // 12 + 8 + 12 = 32 passes 30: the second word moves down and the space goes.
    BMLayout wrapped = layoutBMText(f, "11 11", HAlign::Left, 30);
    EXPECT_EQ(wrapped.lines, 2u);
    // The reported width is the limit passed in, though "11" advances only 24.
    EXPECT_FLOAT_EQ(wrapped.width, 30);
    ASSERT_EQ(wrapped.glyphs.size(), 4u);
    // Back at the line's start: only the xoffset of '1' remains.
    EXPECT_FLOAT_EQ(wrapped.glyphs[2].left, 1);

    // A word wider than the line breaks inside it.
    BMLayout word = layoutBMText(f, "1111", HAlign::Left, 30);
    // Two glyphs advance 24 and fit in 30, a third would make 36, so the four split into two and
    // two.
    EXPECT_EQ(word.lines, 2u);
}

}  // namespace
