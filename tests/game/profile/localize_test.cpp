// Localisation table: the shipped file, look-ups and their misses, the language index mapping.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/device.h"
#include "engine/files.h"
#include "game/profile/localize.h"

namespace {

// Shared setup for the table tests: assets come from the shipped tree, and tables made up by a
// test go to the scratch folder, which each SetUp creates if needed.
class LocalizeTest : public testing::Test {
protected:
    void SetUp() override {
        eng::FileUtils::instance().setContentRoot(BT_ASSETS);
        eng::FileUtils::instance().setSearchPaths({"", "hd"});
        std::filesystem::create_directories(BT_SCRATCH);
        eng::FileUtils::instance().setWritablePath(BT_SCRATCH);
    }
    // The override is static and would outlive the test, so it is cleared here to keep one test's
    // language out of the next.
    void TearDown() override { eng::Device::setLanguageOverride(""); }

    // A table file of that text in the scratch folder; its path.
    static std::string tableFile(const std::string& name, const std::string& xml) {
        std::string file = std::string(BT_SCRATCH) + "/" + name;
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the caller gets the path to load.
        std::ofstream(file) << xml;
        return file;
    }
};

}  // namespace

TEST_F(LocalizeTest, LanguageIndexFollowsTheSystemLanguage) {
    // Index 5 belongs to none of these codes. An unlisted code such as "pt", and an empty one,
    // fall back to 0, the index of English.
    const std::pair<const char*, int> cases[] = {
        {"en", 0}, {"it", 1}, {"es", 2}, {"de", 3}, {"fr", 4}, {"ru", 6}, {"ja", 7}, {"zh", 8}, {"pt", 0}, {"", 0},
    };
    for (auto [code, index] : cases) {
        SCOPED_TRACE(code);
        EXPECT_EQ(cLocalize::gameLanguage(code), index);
    }
    cLocalize::setSystemLanguage("fr-CA");  // as a phone or a browser gives it
    cLocalize table;
    // The constructor takes the language set just above and drops the region: "fr-CA" gives 4,
    // just as "fr" does.
    EXPECT_EQ(table.getCurLang(), 4);
    EXPECT_EQ(cSingleton<cLocalize>::m_this, &table);
}

TEST_F(LocalizeTest, EmptyTableFindsNothing) {
    cLocalize table;
    sGameLangLib out;
    // A marker that a failed look-up must leave alone; it is checked after all the misses below.
    out.text = "kept";
    // 99 and -1 lie outside the table on either side, so the look-up has to check both ends before
    // it indexes.
    for (int lang : {0, 3, 6, 99, -1}) {
        table.curLang = lang;
        for (int id : {0, 1, 1000}) EXPECT_FALSE(table.getNewString(out, id));
    }
    EXPECT_EQ(out.text, "kept");
    EXPECT_FALSE(table.loadXML("xml/no_such_table.xml"));
    EXPECT_TRUE(table.tables.empty());
}

TEST_F(LocalizeTest, ShippedTableAnswersInEachLanguage) {
    cLocalize table;
    ASSERT_TRUE(table.loadXML());
    struct Case {
        int lang, id;
        bool found;
        const char* text;
        bool isSize;
    };
    const Case cases[] = {
        {0, 2, true, "SETTINGS", false},
        {6, 2, true, "НАСТРОЙКИ", false},
        {6, 7, true, "ИГРА ОКОНЧЕНА", false},
        {3, 1, true, "TIPPEN ZUM WERFEN", false},
        {0, 999, false, "", false},  // missing id
        {5, 2, false, "", false},    // a language without a list
        {42, 2, false, "", false},   // beyond every list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "lang " << c.lang << " id " << c.id);
        table.curLang = c.lang;
        // A fresh record for each case, so the empty text and false isSize expected of a miss are
        // the defaults and not leftovers of an earlier hit.
        sGameLangLib out;
        EXPECT_EQ(table.getNewString(out, c.id), c.found);
        EXPECT_EQ(out.text, c.text);
        EXPECT_EQ(out.isSize, c.isSize);
        if (c.found) {
            EXPECT_EQ(out.id, c.id);
        }
    }
    // Every language lists the same ids as English, so no text goes missing in another language.
    for (size_t lang = 0; lang < table.tables.size(); ++lang) {
        if (table.tables[lang].empty()) continue;
        // Equal sizes catch ids that only the other language has; the look-ups below catch English
        // ids it lacks.
        EXPECT_EQ(table.tables[lang].size(), table.tables[0].size()) << "language " << lang;
        for (const sGameLangLib& en : table.tables[0]) {
            sGameLangLib out;
            table.curLang = static_cast<int>(lang);
            EXPECT_TRUE(table.getNewString(out, en.id)) << "language " << lang << " id " << en.id;
        }
    }
}

// One hand-made list covers the optional fields, a repeated id and a Lang element without an
// Index, which is dropped without failing the load.
TEST_F(LocalizeTest, RecordFieldsAndFirstMatch) {
    cLocalize table;
    ASSERT_TRUE(table.loadXML(tableFile("loc.xml",
                                        "<main><Lang Index='2'>"
                                        "<a Id='5' Text='uno' Ttf='fonts/main.ttf' Size='30' Pos='10 20'/>"
                                        "<b Id='5' Text='second'/>"
                                        "<c Id='6' Text='solo'/>"
                                        "</Lang><Lang Text='no index'><d Id='1' Text='dropped'/></Lang></main>")));
    // Tables are placed by index, so Index='2' alone gives 2 + 1 = 3 slots, with 0 and 1 left
    // empty.
    ASSERT_EQ(table.tables.size(), 3u);
    table.curLang = 2;
    sGameLangLib out;
    ASSERT_TRUE(table.getNewString(out, 5));
    EXPECT_EQ(out.text, "uno");
    EXPECT_EQ(out.font, "fonts/main.ttf");
    EXPECT_EQ(out.size, 30);
    EXPECT_TRUE(out.isSize);
    EXPECT_TRUE(out.isPos);
    EXPECT_FLOAT_EQ(out.posX, 10);
    EXPECT_FLOAT_EQ(out.posY, 20);
    // The same record is reused on purpose: a hit must overwrite all of it, or the font, size and
    // position of id 5 would still show here.
    ASSERT_TRUE(table.getNewString(out, 6));
    EXPECT_EQ(out.text, "solo");
    EXPECT_FALSE(out.isSize);
    EXPECT_FALSE(out.isPos);
    EXPECT_TRUE(out.font.empty());
}

TEST_F(LocalizeTest, LanguageIndexBeyondTheBoundIsSkipped) {
    cLocalize table;
    ASSERT_TRUE(table.loadXML(tableFile("loc_huge.xml",
                                        "<main><Lang Index='2000000000'><a Id='1' Text='huge'/></Lang>"
                                        "<Lang Index='64'><a Id='1' Text='just over'/></Lang>"
                                        "<Lang Index='63'><a Id='1' Text='last'/></Lang></main>")));
    // Index 63 is the last one accepted and makes 63 + 1 = 64 slots. Had 64 been taken too there
    // would be 65, and 2000000000 would ask for a huge allocation.
    EXPECT_EQ(table.tables.size(), 64u);
    table.curLang = 63;
    sGameLangLib out;
    ASSERT_TRUE(table.getNewString(out, 1));
    EXPECT_EQ(out.text, "last");
}
