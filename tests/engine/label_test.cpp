// Labels: TTF text images (size, alignment, re-rendering only on change), bitmap-font glyph quads,
// damaged fonts, and the quads both kinds hand to the renderer.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/director.h"
#include "engine/files.h"
#include "engine/label.h"
#include "engine/png.h"
#include "engine/renderer.h"
#include "engine/text_image.h"
#include "engine/texture.h"

#include "engine/content_fixture.h"
#include "engine/recording_backend.h"

using namespace eng;
using namespace enginefixture;

namespace {

// Named relative to the content; the tests that call the text image functions directly resolve it
// to a full path first.
const char* kFont = "fonts/main.ttf";

// The file is closed when the statement ends, so a font written here can be loaded on the next
// line.
void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The backend writes through a pointer to drawn, so drawn has to be declared first: members are
// destroyed in reverse order, and the renderer goes before the list it points to.
struct LabelTest : ContentTest {
    std::vector<DrawCall> drawn;
    Renderer renderer{std::make_unique<RecordingBackend>(&drawn)};

    // The visit queues the quads of the node and its children; render then sorts and batches them
    // into drawn.
    void draw(Node* n) {
        n->visit(renderer, Affine());
        renderer.render(750, 1334, Affine(), Color4F());
    }
};

// Leftmost and rightmost columns of a texture with any coverage.
std::pair<int, int> inkColumns(const Texture* t) {
    // Starting from these values, an image without ink returns first = width and last = -1.
    // Callers can tell it by first being greater than last.
    int first = t->width(), last = -1;
    for (int y = 0; y < t->height(); ++y)
        for (int x = 0; x < t->width(); ++x)
            if (t->pixels()[(size_t(y) * size_t(t->width()) + size_t(x)) * 4 + 3] > 0) {
                // Only the fourth byte of a pixel, its alpha, was tested, so the colour of the
                // text does not matter.
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

TEST_F(LabelTest, TtfSizeFollowsTheText) {
    Label* one = Label::createTTF("8", kFont, 30);
    Label* three = Label::createTTF("888", kFont, 30);
    Label* two = Label::createTTF("888\n888", kFont, 30);
    Label* big = Label::createTTF("888", kFont, 60);
    Label* none = Label::createTTF("", kFont, 30);
    ASSERT_TRUE(one && three && two && big && none);
    EXPECT_TRUE(one->isTTF());
    EXPECT_GT(one->contentSize().width, 0);
    // Three digits come to about three times the width of one; 2.5 leaves room for rounding and
    // side bearings.
    EXPECT_GT(three->contentSize().width, 2.5f * one->contentSize().width);
    // The height of a line belongs to the font and its size, not to the number of characters.
    EXPECT_FLOAT_EQ(three->contentSize().height, one->contentSize().height);
    EXPECT_GT(two->contentSize().height, 1.8f * three->contentSize().height);
    EXPECT_FLOAT_EQ(two->contentSize().width, three->contentSize().width);
    EXPECT_GT(big->contentSize().width, 1.8f * three->contentSize().width);
    EXPECT_EQ(none->contentSize(), Size());
    // An empty label has no size and must not reach the backend at all, not even as an empty quad.
    draw(none);
    EXPECT_TRUE(drawn.empty());

    // A missing TTF font gives null, unlike a missing bitmap font, which still gives a label.
    EXPECT_EQ(Label::createTTF("8", "fonts/missing.ttf", 30), nullptr);
}

// A label takes its size from measuring and draws its image later: the two must agree, or the
// drawn text would be cut or stretched.
TEST_F(LabelTest, MeasuredTextIsTheSizeOfTheDrawnImage) {
    const std::string font = FileUtils::instance().fullPathForFilename(kFont);
    struct Case {
        const char* text;
        // A side of 0 is left to the text. With a width of 120 and no height the text wraps and
        // the height follows from the lines.
        int boxW, boxH;
    } cases[] = {{"8", 0, 0},
                 {"Blade Tide 888", 0, 0},
                 {"two\nlines here", 0, 0},
                 {"  spaced  ", 0, 0},
                 {"", 0, 0},
                 {"a line that wraps at the box side", 120, 0},
                 {"fixed", 300, 80},
                 {"tall", 0, 200},
                 {"\n\n", 0, 0}};
    for (const Case& c : cases) {
        TextImage measured = measureTextImage(font, 30, c.text, c.boxW, c.boxH);
        // Both calls get the same font, size, text and box. Alignment is passed only here, as it
        // moves the text inside the image without changing the image's size.
        TextImage drawn = renderTextImage(font, 30, c.text, c.boxW, c.boxH, HAlign::Center, VAlign::Center);
        EXPECT_EQ(measured.width, drawn.width) << c.text;
        EXPECT_EQ(measured.height, drawn.height) << c.text;
        // Measuring yields the size alone, with no pixels.
        EXPECT_TRUE(measured.rgba.empty());
    }
}

// One open font serves every size: going to another size and back draws the first image again.
TEST_F(LabelTest, SizesShareOneFontAndDrawAlike) {
    const std::string font = FileUtils::instance().fullPathForFilename(kFont);
    auto draw = [&](int size) {
        return renderTextImage(font, size, "Blade Tide\nWAVE 88", 0, 0, HAlign::Left, VAlign::Top);
    };
    // The order matters: the second 24 follows a 61, so any state the larger size left in the
    // shared font would show as a different image.
    TextImage small = draw(24), large = draw(61), again = draw(24);
    // 61 is about 2.5 times 24, so more than twice the width is expected even after rounding.
    EXPECT_GT(large.width, 2 * small.width);
    EXPECT_EQ(again.width, small.width);
    EXPECT_EQ(again.height, small.height);
    EXPECT_EQ(again.rgba, small.rgba);
    // The switch back to the larger size must be just as exact.
    EXPECT_EQ(draw(61).rgba, large.rgba);
}

TEST_F(LabelTest, TtfRendersAgainOnlyWhenItsLookChanges) {
    Label* l = Label::createTTF("12", kFont, 30);
    ASSERT_NE(l, nullptr);
    // Creation has already laid the text out, so the checks compare against this count rather than
    // against zero.
    unsigned n = l->layoutCount();
    float w = l->contentSize().width;

    // Nothing here needs a new image: the string and font size are the ones already set, colour
    // and opacity go into the vertices, and the position only moves the quad.
    l->setString("12");
    l->setColor(Color3B(255, 0, 0));
    l->setOpacity(100);
    l->setFontSize(30);
    l->setPosition(10, 10);
    draw(l);
    EXPECT_EQ(l->layoutCount(), n);

    l->setString("1234");
    EXPECT_EQ(l->layoutCount(), n + 1);
    EXPECT_GT(l->contentSize().width, w);  // the size is right at once, not at the next frame
    l->setFontSize(40);
    l->setDimensions(Size(300, 0));
    l->setAlignment(HAlign::Right, VAlign::Top);
    // Three setters with new values add one layout each to the n + 1 from above.
    EXPECT_EQ(l->layoutCount(), n + 4);
    draw(l);
    // Drawing adds no layout; the count already covered every change.
    EXPECT_EQ(l->layoutCount(), n + 4);
}

TEST_F(LabelTest, TtfRendersAtTheWindowDensityButKeepsItsDesignSize) {
    Label* normal = Label::createTTF("Blade Tide", kFont, 30);
    // The density is taken from the frame size, so the first label is made before this line and
    // the second after it.
    Director::instance().setFrameSize(Size(1500, 2668));  // twice the design resolution
    Label* dense = Label::createTTF("Blade Tide", kFont, 30);
    ASSERT_TRUE(normal && dense);
    // Hinting differs a little between pixel sizes; doubling would be the fault.
    EXPECT_NEAR(dense->contentSize().width, normal->contentSize().width, 0.04f * normal->contentSize().width);
    EXPECT_NEAR(dense->contentSize().height, normal->contentSize().height, 0.04f * normal->contentSize().height);
    draw(dense);
    ASSERT_EQ(drawn.size(), 1u);
    // The texture holds two pixels for each design unit, while the content size stays in design
    // units.
    EXPECT_NEAR(drawn[0].texture->width(), 2 * dense->contentSize().width, 1);
}

TEST_F(LabelTest, TtfAlignsWithinItsDimensions) {
    struct Case {
        HAlign align;
        // With the tolerance of 0.1 the ink must be centred within 0..0.2 of the width for left,
        // 0.4..0.6 for centre and 0.8..1 for right. Two small digits in a box of 400 leave these
        // ranges well apart.
        float inkCentre;  // as a share of the box width
    } cases[] = {{HAlign::Left, 0.1f}, {HAlign::Center, 0.5f}, {HAlign::Right, 0.9f}};
    for (const Case& c : cases) {
        Label* l = Label::createTTF("00", kFont, 30, Size(400, 120), c.align, VAlign::Center);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->contentSize(), Size(400, 120));
        // Without this, drawn[0] could still be the label of an earlier row.
        drawn.clear();
        draw(l);
        ASSERT_EQ(drawn.size(), 1u);
        auto [first, last] = inkColumns(drawn[0].texture);
        // Stops here when the image has no ink, as the centre would then mean nothing.
        ASSERT_LE(first, last);
        float centre = (first + last) / 2.f / float(drawn[0].texture->width());
        EXPECT_NEAR(centre, c.inkCentre, 0.1f) << int(c.align);
    }
    // Text wider than the box width wraps onto more lines.
    Label* wrapped = Label::createTTF("wave after wave after wave", kFont, 30, Size(200, 0));
    Label* single = Label::createTTF("wave after wave after wave", kFont, 30);
    ASSERT_TRUE(wrapped && single);
    // The label takes the width of its box, not that of its longest line.
    EXPECT_FLOAT_EQ(wrapped->contentSize().width, 200);
    // More than 2.5 times the height of one line means at least three lines.
    EXPECT_GT(wrapped->contentSize().height, 2.5f * single->contentSize().height);
}

TEST_F(LabelTest, TtfDrawsOneQuadWithColourOpacityAndGlobalZ) {
    Label* l = Label::createTTF("42", kFont, 30);
    ASSERT_NE(l, nullptr);
    // With the anchor at the bottom-left corner, the position is that corner, so the smallest x
    // and y below must be 100 and 200.
    l->setAnchorPoint(Vec2(0, 0));
    l->setPosition(100, 200);
    l->setColor(Color3B(255, 100, 0));
    l->setOpacity(128);
    l->setGlobalZOrder(5);
    Label* back = Label::createTTF("7", kFont, 30);
    back->setGlobalZOrder(10);  // drawn later although visited first
    Node* root = Node::create();
    root->addChild(back);
    root->addChild(l);
    draw(root);
    ASSERT_EQ(drawn.size(), 2u);
    // The label with global z 5 comes before the one with 10, although it was added second.
    const DrawCall& d = drawn[0];
    EXPECT_EQ(d.blend, BlendFunc::alphaPremultiplied());
    ASSERT_EQ(d.vertices.size(), 4u);
    // Premultiplied: the colour is scaled by the opacity.
    EXPECT_EQ(d.vertices[0].color.r, 128);
    // 100 * 128 / 255 is 50.2, stored as 50; the full red of 255 becomes 128, the same as the
    // alpha.
    EXPECT_EQ(d.vertices[0].color.g, 50);
    EXPECT_EQ(d.vertices[0].color.a, 128);
    // The limits start out beyond any vertex, so the first one replaces them all.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const Vertex& v : d.vertices) {
        minX = std::min(minX, v.pos.x);
        maxX = std::max(maxX, v.pos.x);
        minY = std::min(minY, v.pos.y);
        maxY = std::max(maxY, v.pos.y);
    }
    EXPECT_FLOAT_EQ(minX, 100);
    EXPECT_FLOAT_EQ(minY, 200);
    EXPECT_FLOAT_EQ(maxX - minX, l->contentSize().width);
    EXPECT_FLOAT_EQ(maxY - minY, l->contentSize().height);
    EXPECT_EQ(drawn[1].vertices.size(), 4u);
}

TEST_F(LabelTest, BitmapDigitsFromTheShippedFont) {
    // A bitmap label takes no size: the metrics come from the font file.
    Label* l = Label::createBMFont("fonts/digits.fnt", "12");
    ASSERT_NE(l, nullptr);
    EXPECT_FALSE(l->isTTF());
    EXPECT_EQ(l->contentSize(), Size(76, 72));  // two advances of 38, one line of 72
    l->setAnchorPoint(Vec2());
    draw(l);
    ASSERT_EQ(drawn.size(), 1u);  // both glyphs share the page: one draw call
    // Two glyphs of four vertices each.
    ASSERT_EQ(drawn[0].vertices.size(), 8u);
    EXPECT_EQ(drawn[0].texture->width(), 672);
    // "1" is the second cell of the page: u from 48/672 to 96/672.
    EXPECT_NEAR(drawn[0].vertices[0].u, 48.f / 672, 1e-5);

    unsigned n = l->layoutCount();
    l->setString("12");
    EXPECT_EQ(l->layoutCount(), n);
    l->setString("100%");
    EXPECT_EQ(l->layoutCount(), n + 1);
    // The percent sign advances by 38 like the digits, so four characters are 152 wide.
    EXPECT_EQ(l->contentSize(), Size(4 * 38, 72));
    l->setString("");
    EXPECT_EQ(l->contentSize(), Size());
}

TEST_F(LabelTest, DamagedBitmapFontsGiveEmptyLabels) {
    const std::string page = dir + "/page.png";
    std::vector<uint8_t> white(32 * 32 * 4, 255);
    ASSERT_TRUE(writePNG(page, 32, 32, white));
    // The page is declared as 32 by 32, the same as the image written above, so the first font is
    // consistent and serves as the control.
    const std::string common = "common lineHeight=20 base=16 scaleW=32 scaleH=32\n";
    struct Case {
        const char* file;
        std::string text;
        // Compared with the number of vertices: 4 stands for one drawn glyph and 0 for none. In
        // outside.fnt the glyph starts at x = 30 and is 8 wide, so it would end at 38 on a page of
        // 32.
        size_t quads;
    } cases[] = {
        {"good.fnt", common + "page id=0 file=\"page.png\"\nchar id=49 x=0 y=0 width=8 height=8 xadvance=9\n", 4},
        {"no_image.fnt", common + "page id=0 file=\"absent.png\"\nchar id=49 x=0 y=0 width=8 height=8 xadvance=9\n", 0},
        {"outside.fnt", common + "page id=0 file=\"page.png\"\nchar id=49 x=30 y=0 width=8 height=8 xadvance=9\n", 0},
        {"bad_number.fnt", common + "page id=0 file=\"page.png\"\nchar id=49 x=zero\n", 0},
    };
    for (const Case& c : cases) {
        writeFile(dir + "/" + c.file, c.text);
        Label* l = Label::createBMFont(dir + "/" + c.file, "1");
        // Damage never shows as null here, only as a label that draws nothing.
        ASSERT_NE(l, nullptr) << c.file;
        drawn.clear();
        draw(l);
        size_t vertices = 0;
        for (const DrawCall& d : drawn) vertices += d.vertices.size();
        EXPECT_EQ(vertices, c.quads) << c.file;
    }
    Label* missing = Label::createBMFont("fonts/none.fnt", "1");
    // Even without a font file there is a label, so a caller cannot detect the missing font by
    // testing for null.
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->contentSize(), Size());
}

}  // namespace
