// Typed attribute reading: the value syntax every content file relies on.
#include <climits>
#include <string>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "game/xml/xml_node.h"

namespace {

// One element <e v="..."/> with the text given, wrapped.
struct OneAttribute {
    // The document owns the tree and the wrapper only points into it, so node has to go first. The
    // destructor body deletes it before this member is destroyed.
    pugi::xml_document doc;
    cXmlNode* node = nullptr;
    explicit OneAttribute(const std::string& text) {
        pugi::xml_node e = doc.append_child("e");
        // The text is set directly rather than parsed from XML, because pugixml's default parsing
        // turns a tab inside an attribute into a space, and the "1\t2" case would then split in
        // two.
        e.append_attribute("v").set_value(text.c_str());
        node = new cXmlNode(e);
    }
    ~OneAttribute() { delete node; }
};

struct Vec2Case {
    const char* text;
    float x, y;
};

TEST(XmlNodeValues, Vec2SplitsAtSingleSpacesOnly) {
    // Each single space ends a part, so "10  20" gives "10", "" and "20": the empty second part
    // reads 0 and the 20 is ignored as a third.
    const Vec2Case cases[] = {
        {"120 45.5", 120, 45.5f},
        {"10  20", 10, 0},  // two spaces: an empty second part
        {" 5 6", 0, 5},     // leading space: an empty first part
        {"1 2 3", 1, 2},    // extra parts ignored
        {"7.5 -3", 7.5f, -3},
        {"2 ", 2, 0},  // a trailing space adds no part
        {"5", 5, 0},   // short: the missing part reads 0
        {"", 0, 0},
        {"3,4", 3, 0},    // a comma separates nothing
        {"1\t2", 1, 0},   // nor does a tab
        {"abc 4", 0, 4},  // not a number: 0
        {"1e2 -0.5e1", 100, -5},
        {"0.00000009 1.123456789", 0, 1.1234567f},  // seven decimals at most
    };
    for (const Vec2Case& c : cases) {
        OneAttribute a(c.text);
        // The 99s show that a missing part is written as 0 and not left as it was.
        eng::Vec2 v(99, 99);
        // The result says that the attribute is present, not that its text makes sense, so "" and
        // "abc 4" also return true.
        EXPECT_TRUE(a.node->getAtribute(v, "v")) << c.text;
        // The float comparison allows only a tiny error near zero, so 0.00000009 has to read as
        // exactly 0. Rounding to seven decimals would give 0.0000001, so the further digits are
        // cut off.
        EXPECT_FLOAT_EQ(v.x, c.x) << "'" << c.text << "'";
        EXPECT_FLOAT_EQ(v.y, c.y) << "'" << c.text << "'";
    }
}

TEST(XmlNodeValues, RectTakesFourPartsInOrder) {
    // The rules for Vec2 hold here with four parts: the fifth number of "1.5 -2 3 4 5" is dropped,
    // and the fourth that "1 2 3" lacks reads 0.
    struct Case {
        const char* text;
        eng::Rect r;
    } cases[] = {
        {"0 0 200 80", eng::Rect(0, 0, 200, 80)},
        {"1.5 -2 3 4 5", eng::Rect(1.5f, -2, 3, 4)},
        {"1 2 3", eng::Rect(1, 2, 3, 0)},
        {"", eng::Rect(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        OneAttribute a(c.text);
        eng::Rect r(9, 9, 9, 9);
        EXPECT_TRUE(a.node->getAtribute(r, "v"));
        EXPECT_EQ(r, c.r) << "'" << c.text << "'";
    }
}

TEST(XmlNodeValues, ColourChannelsTruncateClampAndWrap) {
    // The fraction goes first, then a negative value becomes 0, and of the rest the low eight bits
    // stay: 300 - 256 = 44 and 511 - 256 = 255. Wrapping -5 as well would give 251. 9999999999
    // ends in the byte 255, while 1e30 is a multiple of 256 and leaves 0.
    struct Case {
        const char* text;
        int r, g, b;
    } cases[] = {
        {"255 255 255", 255, 255, 255},
        {"255 128 0", 255, 128, 0},
        {"12.9 0 0", 12, 0, 0},
        {"300 -5 255.99", 44, 0, 255},  // low eight bits; negative 0; truncated
        {"256 511 -0.5", 0, 255, 0},
        {"9999999999 1e30 1e300", 255, 0, 0},  // far beyond any integer: still the low eight bits
        {"inf -inf nan", 0, 0, 0},             // not finite: 0
        {"7", 7, 0, 0},
        {"", 0, 0, 0},
    };
    for (const Case& c : cases) {
        OneAttribute a(c.text);
        eng::Color3B col(1, 2, 3);
        EXPECT_TRUE(a.node->getAtribute(col, "v"));
        EXPECT_EQ(int(col.r), c.r) << "'" << c.text << "'";
        EXPECT_EQ(int(col.g), c.g) << "'" << c.text << "'";
        EXPECT_EQ(int(col.b), c.b) << "'" << c.text << "'";
    }
}

TEST(XmlNodeValues, ScalarsFollowTheLibraryConversions) {
    // One text is read as all four types. "12.9" gives 12, 12.9 and true, the last because it
    // starts with 1, while "42" and "-7" are false as booleans although they aren't zero.
    struct Case {
        const char* text;
        int i;
        float f;
        bool b;
    } cases[] = {
        {"42", 42, 42, false},
        {"", 0, 0, false},
        {"abc", 0, 0, false},
        {"12.9", 12, 12.9f, true},
        {"-7", -7, -7, false},
        {"99999999999", INT_MAX, 99999999999.f, false},  // out of range: clamped, not undefined
        {"-99999999999", INT_MIN, -99999999999.f, false},
        {"true", 0, 0, true},
        {"True", 0, 0, true},
        {"yes", 0, 0, true},
        {"Y", 0, 0, true},
        {"0", 0, 0, false},
        {"false", 0, 0, false},
        {" 1", 1, 1, false},  // a boolean looks at the first character only
    };
    for (const Case& c : cases) {
        OneAttribute a(c.text);
        int i = -100;
        float f = -100;
        // Starting from the opposite of the expected value means that a read which leaves the
        // variable alone can't pass.
        bool b = !c.b;
        std::string s = "old";
        EXPECT_TRUE(a.node->getAtribute(i, "v"));
        EXPECT_TRUE(a.node->getAtribute(f, "v"));
        EXPECT_TRUE(a.node->getAtribute(b, "v"));
        EXPECT_TRUE(a.node->getAtribute(s, "v"));
        EXPECT_EQ(i, c.i) << "'" << c.text << "'";
        EXPECT_FLOAT_EQ(f, c.f) << "'" << c.text << "'";
        EXPECT_EQ(b, c.b) << "'" << c.text << "'";
        // A string takes the text as it stands, including the leading space of " 1".
        EXPECT_EQ(s, c.text);
    }
}

// A caller can set its default first and read over it. An absent attribute returns false and
// writes nothing, unlike a present but empty one, which returns true and overwrites a number with
// 0.
TEST(XmlNodeValues, AbsentAttributeLeavesEveryDefault) {
    OneAttribute a("1 2 3 4");
    int i = 5;
    float f = 6;
    std::string s = "keep";
    bool b = true;
    eng::Vec2 v(1, 2);
    eng::Rect r(1, 2, 3, 4);
    eng::Color3B c(7, 8, 9);
    EXPECT_FALSE(a.node->getAtribute(i, "missing"));
    EXPECT_FALSE(a.node->getAtribute(f, "missing"));
    EXPECT_FALSE(a.node->getAtribute(s, "missing"));
    EXPECT_FALSE(a.node->getAtribute(b, "missing"));
    EXPECT_FALSE(a.node->getAtribute(v, "missing"));
    EXPECT_FALSE(a.node->getAtribute(r, "missing"));
    EXPECT_FALSE(a.node->getAtribute(c, "missing"));
    EXPECT_FALSE(a.node->getAtribute(i, "V"));  // names are case-sensitive
    EXPECT_EQ(i, 5);
    EXPECT_EQ(f, 6);
    EXPECT_EQ(s, "keep");
    EXPECT_TRUE(b);
    EXPECT_EQ(v, eng::Vec2(1, 2));
    EXPECT_EQ(r, eng::Rect(1, 2, 3, 4));
    EXPECT_EQ(c, eng::Color3B(7, 8, 9));
}

TEST(XmlNodeValues, EmptyNodeHasNothing) {
    // The braces matter: with parentheses the line would declare a function instead of an object.
    cXmlNode empty{pugi::xml_node()};
    int i = 3;
    EXPECT_FALSE(empty.getAtribute(i, "v"));
    EXPECT_FALSE(empty.setAtribute(true, "v"));
    EXPECT_EQ(empty.getElem("child"), nullptr);
    EXPECT_EQ(i, 3);
}

TEST(XmlNodeEdit, SetAtributeWritesDigitsOnlyOverPresentAttributes) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<main Sound=\"true\" Music=\"0\"/>"));
    cXmlNode node(doc.child("main"));
    EXPECT_TRUE(node.setAtribute(false, "Sound"));
    EXPECT_TRUE(node.setAtribute(true, "Music"));
    // Setting doesn't create an attribute. The call returns false, and the last check confirms
    // that the element has gained nothing.
    EXPECT_FALSE(node.setAtribute(true, "Vibro"));
    // The values are read from the document and not through the wrapper, which shows that the edit
    // reached the shared tree.
    EXPECT_STREQ(doc.child("main").attribute("Sound").value(), "0");
    EXPECT_STREQ(doc.child("main").attribute("Music").value(), "1");
    EXPECT_FALSE(doc.child("main").attribute("Vibro"));
}

TEST(XmlNodeTree, GetElemWrapsTheFirstChildOfThatName) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<main><Logo n=\"1\"/><Logo n=\"2\"/><logo n=\"3\"/></main>"));
    cXmlNode main(doc.child("main"));
    cXmlNode* logo = main.getElem("Logo");
    ASSERT_NE(logo, nullptr);
    // Like getNode() on a document, getElem() hands over a new wrapper with a count of one, which
    // the caller deletes. The element itself stays in the document.
    EXPECT_EQ(logo->refCount(), 1);
    int n = 0;
    EXPECT_TRUE(logo->getAtribute(n, "n"));
    EXPECT_EQ(n, 1);
    // pugixml compares handles by the node they point to, so this holds only for the very same
    // element, not for one with equal content.
    EXPECT_EQ(logo->getXmlNode(), doc.child("main").child("Logo"));
    EXPECT_EQ(main.getElem("Missing"), nullptr);
    delete logo;
}

}  // namespace
