// Text widget: loading, the number forms, both label kinds, copies and localisation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/device.h"
#include "engine/files.h"
#include "engine/png.h"
#include "engine/texture.h"
#include "game/profile/localize.h"
#include "game/widgets/path_label_ttf.h"
#include "game/widgets/text.h"
#include "game/xml/xml_node.h"

namespace {

// Generated font files go under the scratch folder, apart from the assets that serve as the
// content root.
const std::string kScratch = std::string(BT_SCRATCH) + "/text";

// A one-page bitmap font with the digits, 'x' and '%': enough for the strings below.
std::string writeBitmapFont() {
    // Does nothing when the folder is already there, so the font can be written again for each
    // test.
    std::filesystem::create_directories(kScratch);
    std::vector<uint8_t> white(64 * 64 * 4, 255);
    eng::writePNG(kScratch + "/digits.png", 64, 64, white);
    // The stream is closed when the function returns, so the file is complete before a label opens
    // it.
    std::ofstream fnt(kScratch + "/digits.fnt");
    fnt << "info face=\"digits\" size=16 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
           "padding=0,0,0,0 spacing=1,1\n"
           "common lineHeight=16 base=13 scaleW=64 scaleH=64 pages=1 packed=0\n"
           "page id=0 file=\"digits.png\"\n";
    std::string glyphs = "0123456789x%+- ";
    fnt << "chars count=" << glyphs.size() << "\n";
    // Glyphs sit in 8 by 8 cells, eight to a row: 'x' has index 10, so its cell starts at x = 16,
    // y = 8. The character code serves as the id, which works because the set is plain ASCII.
    for (size_t i = 0; i < glyphs.size(); ++i)
        fnt << "char id=" << int(glyphs[i]) << " x=" << (i % 8) * 8 << " y=" << (i / 8) * 8
            << " width=8 height=8 xoffset=0 yoffset=0 xadvance=8 page=0 chnl=15\n";
    return kScratch + "/digits.fnt";
}

// Owns the texts a test makes: whatever is put in `texts` is released once in TearDown. A test
// that creates a text itself has to add it there.
class TextTest : public testing::Test {
protected:
    void SetUp() override {
        eng::FileUtils::instance().setContentRoot(BT_ASSETS);
        eng::FileUtils::instance().setSearchPaths({"", "hd"});
        fnt = writeBitmapFont();
    }

    // A retained text loaded from a "Text" element with these attributes.
    cText* load(const std::string& attributes, const std::string& children = "") {
        // The document ends with this call, so later checks see what loadXML took over, not the
        // XML.
        pugi::xml_document doc;
        std::string xml = "<Text " + attributes + ">" + children + "</Text>";
        EXPECT_TRUE(doc.load_string(xml.c_str()));
        cXmlNode node(doc.first_child());
        // `new` already gives the one reference that TearDown releases, so there is no retain
        // here.
        auto* t = new cText();
        EXPECT_TRUE(t->loadXML(&node));
        texts.push_back(t);
        return t;
    }

    void TearDown() override {
        // The texts go first, then the objects waiting in the pool, and the texture cache last,
        // after the labels that draw from it have been let go.
        for (cText* t : texts) t->release();
        eng::AutoreleasePool::current().drain();
        eng::TextureCache::instance().clear();
    }

    std::string fnt;
    std::vector<cText*> texts;
};

// The size of 32 is also what the localisation test expects back when a record brings no size of
// its own.
const char* kTtf = "Ttf='fonts/main.ttf' Size='32'";

}  // namespace

TEST_F(TextTest, NumbersAndAppendsShowOnTheLabel) {
    struct Case {
        const char* name;
        std::function<void(cText&)> edit;
        const char* expect;
    };
    // setText replaces the string and setPlusText appends to it. Floats come out with at most six
    // significant digits and no trailing zeros, so 12345678 turns into 1.23457e+07.
    const Case cases[] = {
        {"int then percent",
         [](cText& t) {
             t.setText(42);
             t.setPlusText(std::string("%"));
         },
         "42%"},
        {"int appended to a letter",
         [](cText& t) {
             t.setText(std::string("x"));
             t.setPlusText(3);
         },
         "x3"},
        {"negative int", [](cText& t) { t.setText(-7); }, "-7"},
        {"float, short form", [](cText& t) { t.setText(1.5f); }, "1.5"},
        {"float, six significant digits", [](cText& t) { t.setText(3.14159265f); }, "3.14159"},
        {"float, exponent form", [](cText& t) { t.setText(12345678.0f); }, "1.23457e+07"},
        {"float appended",
         [](cText& t) {
             t.setText(std::string("+"));
             t.setPlusText(0.25f);
         },
         "+0.25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cText* t = load(kTtf);
        ASSERT_NE(t->labelTTF, nullptr);
        c.edit(*t);
        // The stored string and the label's string are checked apart, because an edit has to reach
        // both.
        EXPECT_EQ(t->text, c.expect);
        EXPECT_EQ(t->labelTTF->string(), c.expect);
    }
}

TEST_F(TextTest, UnchangedStringDoesNoLayout) {
    cText* t = load(std::string(kTtf) + " Fnt='" + fnt + "' Text='0'");
    // The counts are taken after loading, so the layouts done by the load itself do not matter.
    unsigned ttf = t->labelTTF->layoutCount(), bmf = t->labelBMF->layoutCount();
    // The number 0 becomes "0", which equals the loaded string, so neither label is laid out
    // again. This matters for counters that are set each frame.
    for (int i = 0; i < 3; ++i) t->setText(0);
    EXPECT_EQ(t->labelTTF->layoutCount(), ttf);
    EXPECT_EQ(t->labelBMF->layoutCount(), bmf);
    // One real change costs exactly one layout per label.
    t->setText(1);
    EXPECT_EQ(t->labelTTF->layoutCount(), ttf + 1);
    EXPECT_EQ(t->labelBMF->layoutCount(), bmf + 1);
}

TEST_F(TextTest, LoadPlacesTheTtfLabel) {
    cText* t = load(std::string(kTtf) +
                        " Text='Hi' Pos='10 20' Color='255 128 0' ZSort='7.5' Rotate='30' Anchor='0.5 1'",
                    "<TextShadow ShadowEnable='1' Step='3' Color='1 2 3'/>");
    cPathLabelTTF* l = t->labelTTF;
    ASSERT_NE(l, nullptr);
    // The bitmap label exists only when a Fnt is given.
    EXPECT_EQ(t->labelBMF, nullptr);
    EXPECT_EQ(l->parent(), t);
    EXPECT_EQ(l->string(), "Hi");
    EXPECT_EQ(l->position(), eng::Vec2(10, 20));
    EXPECT_EQ(l->anchorPoint(), eng::Vec2(0.5f, 1));
    EXPECT_EQ(l->color(), eng::Color3B(255, 128, 0));
    // ZSort is used twice: cut to the whole number 7 for the local order of label and text, and
    // kept as 7.5 for the label's global order.
    EXPECT_EQ(l->localZOrder(), 7);
    EXPECT_EQ(t->localZOrder(), 7);
    EXPECT_FLOAT_EQ(l->globalZOrder(), 7.5f);
    EXPECT_FLOAT_EQ(l->rotation(), 30);
    EXPECT_FLOAT_EQ(l->fontSize(), 32);
    // The shadow is read and stored, nothing draws it.
    EXPECT_TRUE(t->shadowEnable);
    EXPECT_EQ(t->shadowStep, 3);
    EXPECT_EQ(t->shadowColor, eng::Color3B(1, 2, 3));
    EXPECT_FALSE(t->isLocalize);
}

TEST_F(TextTest, BothFontsGiveTwoLabelsWithOneString) {
    cText* t = load(std::string(kTtf) + " Fnt='" + fnt + "' Text='10'");
    ASSERT_NE(t->labelTTF, nullptr);
    ASSERT_NE(t->labelBMF, nullptr);
    EXPECT_FALSE(t->labelBMF->isTTF());
    // A width above zero shows that the digits were found in the generated font.
    EXPECT_GT(t->labelBMF->contentSize().width, 0);
    EXPECT_EQ(t->children().size(), 2u);
    // Each edit has to go to both labels, or they would show different strings.
    t->setText(99);
    t->setPlusText(std::string("%"));
    EXPECT_EQ(t->labelTTF->string(), "99%");
    EXPECT_EQ(t->labelBMF->string(), "99%");

    // Colour and anchor go to both labels; the loaded values stay.
    t->setColor(eng::Color3B(9, 8, 7));
    t->setAnchorPoint(eng::Vec2(1, 1));
    EXPECT_EQ(t->labelTTF->color(), eng::Color3B(9, 8, 7));
    EXPECT_EQ(t->labelBMF->color(), eng::Color3B(9, 8, 7));
    EXPECT_EQ(t->labelBMF->anchorPoint(), eng::Vec2(1, 1));
    // The element gave no Color or Anchor, so these fields hold their defaults, black and (0, 0).
    // The setters change the labels and leave the fields as loaded.
    EXPECT_EQ(t->color, eng::Color3B(0, 0, 0));
    EXPECT_EQ(t->anchor, eng::Vec2(0, 0));
}

TEST_F(TextTest, WithoutFontsOnlyStores) {
    cText* t = load("Text='a' Size='20'");
    EXPECT_EQ(t->labelTTF, nullptr);
    EXPECT_EQ(t->labelBMF, nullptr);
    EXPECT_TRUE(t->children().empty());
    // With no label to update, the edits still work on the stored string: 5 becomes "5" and then
    // "5b". setColor simply finds nothing to colour.
    t->setText(5);
    t->setPlusText(std::string("b"));
    t->setColor(eng::Color3B(1, 1, 1));
    EXPECT_EQ(t->text, "5b");

    // A font that cannot be opened gives no label either, and no crash.
    cText* bad = load("Ttf='fonts/none.ttf' Text='a'");
    EXPECT_EQ(bad->labelTTF, nullptr);
    bad->setText(1);
    EXPECT_EQ(bad->text, "1");
}

TEST_F(TextTest, CopyOrdersByGlobalZAndLeavesLocalisationBehind) {
    cText* tmpl = load(std::string(kTtf) + " Fnt='" + fnt + "' Text='7' Pos='5 6' ZSort='12' Id_localize='3'");
    cText* copy = new cText();
    // Hands the copy to TearDown, as it was not made through load.
    texts.push_back(copy);
    copy->createFromCText(tmpl);
    ASSERT_NE(copy->labelTTF, nullptr);
    ASSERT_NE(copy->labelBMF, nullptr);
    // The copy builds labels of its own, so changing one text does not touch the other.
    EXPECT_NE(copy->labelTTF, tmpl->labelTTF);
    EXPECT_EQ(copy->labelTTF->string(), "7");
    EXPECT_EQ(copy->labelTTF->position(), eng::Vec2(5, 6));
    EXPECT_FLOAT_EQ(copy->labelTTF->globalZOrder(), 12);
    EXPECT_FLOAT_EQ(copy->labelBMF->globalZOrder(), 12);
    EXPECT_FLOAT_EQ(copy->globalZOrder(), 12);
    // Loading sets both the local and the global order from ZSort. A copy takes the 12 as global
    // order and keeps local order 0, on the labels and on the text itself.
    EXPECT_EQ(copy->labelTTF->localZOrder(), 0);
    EXPECT_EQ(copy->localZOrder(), 0);
    // Neither the flag nor the id is copied, so the copy keeps the string it was given.
    EXPECT_FALSE(copy->isLocalize);
    EXPECT_EQ(copy->idLocalize, 0);
}

TEST_F(TextTest, LocalisedOncePerLanguage) {
    // Has to come before the table is built, because the table picks its current language from the
    // device: "ru" gives index 6.
    eng::Device::setLanguageOverride("ru");
    // Nothing passes this table to the text, so building it is what makes it available. It has to
    // stay alive for the setVisible calls below.
    cLocalize table;
    ASSERT_EQ(table.getCurLang(), 6);
    // The index into `tables` is the language number, so seven lists are needed before number 6
    // can be filled.
    table.tables.resize(7);
    sGameLangLib ru;
    ru.id = 4;
    ru.text = "ЗВУК";
    ru.size = 40;
    ru.isSize = true;
    ru.posX = 100;
    ru.posY = 200;
    ru.isPos = true;
    table.tables[6].push_back(ru);
    // Copied from the Russian record, so it still holds position (100, 200) and size 40 with their
    // flags off. The checks further down show that the flags decide, not the numbers.
    sGameLangLib en = ru;
    en.text = "SOUND";
    en.isPos = false;
    en.isSize = false;
    table.tables[0].push_back(en);

    cText* t = load(std::string(kTtf) + " Text='sound' Pos='1 2' Id_localize='4'");
    ASSERT_TRUE(t->isLocalize);
    cPathLabelTTF* loaded = t->labelTTF;
    // Showing the text is what localises it; loading has only set isLocalize.
    t->setVisible(true);
    cPathLabelTTF* first = t->labelTTF;
    ASSERT_NE(first, nullptr);
    // Localising builds a new label instead of editing the old one. The single child below shows
    // that the old label was taken out.
    EXPECT_NE(first, loaded);
    EXPECT_EQ(first->string(), "ЗВУК");
    EXPECT_EQ(first->position(), eng::Vec2(100, 200));
    EXPECT_FLOAT_EQ(first->fontSize(), 40);
    EXPECT_EQ(t->children().size(), 1u);

    t->setVisible(false);
    t->setVisible(true);
    EXPECT_EQ(t->labelTTF, first);  // same language: not localised again

    // Changing the number on the table is enough: the next setVisible(true) finds a language other
    // than the one last shown and rebuilds the label, without hiding the text first.
    table.curLang = 0;
    t->setVisible(true);
    EXPECT_NE(t->labelTTF, first);
    EXPECT_EQ(t->labelTTF->string(), "SOUND");
    // A record without its own position or size takes the file's, not the last language's.
    EXPECT_EQ(t->labelTTF->position(), eng::Vec2(1, 2));
    EXPECT_FLOAT_EQ(t->labelTTF->fontSize(), 32);

    table.curLang = 7;  // no list: English
    t->setVisible(true);
    EXPECT_EQ(t->labelTTF->string(), "SOUND");

    // A text localised while its picture fades in keeps the fade's opacity.
    t->labelTTF->setOpacity(0);
    table.curLang = 6;
    t->setVisible(true);
    EXPECT_EQ(t->labelTTF->string(), "ЗВУК");
    // A new label would start opaque and flash up in the middle of the fade, so it takes over the
    // opacity of the label it replaces.
    EXPECT_EQ(t->labelTTF->opacity(), 0);
    // The override is global, so it is cleared for the tests that follow.
    eng::Device::setLanguageOverride("");
}

TEST_F(TextTest, MissingEntryKeepsTheTextsOwnString) {
    eng::Device::setLanguageOverride("de");
    cLocalize table;  // empty: every look-up misses
    cText* t = load(std::string(kTtf) + " Fnt='" + fnt + "' Text='9' Id_localize='77'");
    // Changes the string after loading, so the test can tell the current "42" from the "9" in the
    // file. A miss keeps the current one.
    t->setText(42);
    t->setVisible(true);
    ASSERT_NE(t->labelTTF, nullptr);
    EXPECT_EQ(t->labelTTF->string(), "42");
    EXPECT_EQ(t->labelBMF->string(), "42");
    // The language counts as shown although no entry was found.
    EXPECT_EQ(t->langShown, 3);
    eng::Device::setLanguageOverride("");
}

TEST_F(TextTest, MaxWidthDrawsALongStringNarrowerAndAShortOneWhole) {
    cText* t = load(std::string(kTtf) + " Text='HI' MaxWidth='200'");
    ASSERT_NE(t->labelTTF, nullptr);
    EXPECT_FLOAT_EQ(t->labelTTF->scaleX(), 1.0f);
    t->setText("EINSTELLUNGEN UND NOCH VIEL MEHR");
    // contentSize is the unscaled width, so the drawn width is that times the scale. A string 500
    // wide would need a scale of 0.4 to fit into 200.
    float drawn = t->labelTTF->contentSize().width * t->labelTTF->scaleX();
    EXPECT_NEAR(drawn, 200, 0.5f) << "a long string fills the width, no more";
    EXPECT_FLOAT_EQ(t->labelTTF->scaleY(), t->labelTTF->scaleX()) << "narrower, not squashed";
    // The scale has to be worked out again for each new string, or the short one would keep the
    // long one's shrink.
    t->setText("HI");
    EXPECT_FLOAT_EQ(t->labelTTF->scaleX(), 1.0f) << "a short one again at full size";

    cText* free = load(std::string(kTtf) + " Text='EINSTELLUNGEN UND NOCH VIEL MEHR'");
    EXPECT_FLOAT_EQ(free->labelTTF->scaleX(), 1.0f) << "without MaxWidth a text keeps its size";
}
