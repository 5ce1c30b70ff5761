// The content checker: the packaged content is clean, and every planted fault is named with its
// file and line.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/files.h"
#include "game/content/content_check.h"
#include "game/profile/localize.h"

namespace {

// Reads straight from the asset folder without the engine's file access, so the text does not
// depend on which root or search paths are set. A file that cannot be opened gives an empty
// string.
std::string readAsset(const std::string& name) {
    std::ifstream in(std::string(BT_ASSETS) + "/hd/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The files content names, loaded from the built content as the game loads them.
std::string packagedFile(eContentKind kind, const std::string& name) {
    // Root and search path are set on every call because they are shared, changeable state: the
    // whole-content check or another test may have left them different. With "hd" as search path,
    // a name such as game/ship_brig.png is found as the content writes it.
    eng::FileUtils::instance().setContentRoot(BT_ASSETS);
    eng::FileUtils::instance().setSearchPaths({"hd"});
    return loadContentFile(kind, name);
}

// Gives a fresh copy on each call, which a test may edit freely. The three texts are filled in by
// position and have the same type, so swapping two of them would compile and put a file's text
// under the wrong name.
sBoardContent packaged() {
    return {readAsset("xml/board.xml"), readAsset("levels/g_lib.xml"), readAsset("levels/levels.xml")};
}

int lineOf(const std::string& text, size_t at) { return 1 + int(std::count(text.begin(), text.begin() + at, '\n')); }

}  // namespace

// Checks the packaged content by two routes: the three board files as texts in memory, then
// everything through the entry point that prints a report and returns a status.
TEST(ContentCheckTest, PackagedContentIsClean) {
    std::vector<std::string> problems = checkBoardContent(packaged(), packagedFile);
    // One failure per problem, so a single run lists them all instead of stopping at the first.
    for (const std::string& p : problems) ADD_FAILURE() << p;
    // The loader sets the root only when it is called, so the second route sets it for itself.
    eng::FileUtils::instance().setContentRoot(BT_ASSETS);
    std::ostringstream out;
    EXPECT_EQ(checkContent(out), 0) << out.str();
    EXPECT_EQ(out.str(), "");
}

// Each row plants one fault in a copy of the real content and expects a message at a known line.
// The rows quote the packaged files literally, so an edit to those files can require an edit here.
TEST(ContentCheckTest, PlantedFaults) {
    struct Case {
        // A pointer to member picks which of the three texts gets the fault; the file name beside
        // it must belong to the same text, as it forms the start of the expected report.
        std::string sBoardContent::*file;
        const char* fileName;
        std::string find, replace;  // the fault: the first `find` becomes `replace`
        const char* message;
        const char* reportedAt = nullptr;  // where the problem is named, when not at the fault: the
                                           // nearest element before it that begins so
    } cases[] = {
        {&sBoardContent::levels, "levels/levels.xml", "Skin_0=\"sloop\"", "Skin_0=\"sloops\"",
         "names shield \"sloops\", which resolves to nothing: entry 0 is used"},
        {&sBoardContent::levels, "levels/levels.xml", "Strategic_0=\"cruise\"", "Strategic_0=\"cruse\"",
         "names strategy \"cruse\", which resolves to nothing"},
        {&sBoardContent::levels, "levels/levels.xml", "Line_0=\"6\"", "Line_0=\"26\"", "line 26 without a wave line"},
        {&sBoardContent::levels, "levels/levels.xml", "WMaxTime=\"2\"", "WMaxTime=\"0\"", "zero wait range"},
        // Values that cannot be meant, and that would overflow in play.
        {&sBoardContent::levels, "levels/levels.xml", "WMinTime=\"3\"", "WMinTime=\"2147483647\"",
         "\"WMinTime\" 2147483647 cannot be meant: waits are from 0 to an hour"},
        {&sBoardContent::levels, "levels/levels.xml", "WMaxTime=\"2\"", "WMaxTime=\"-4\"",
         "\"WMaxTime\" -4 cannot be meant"},
        {&sBoardContent::levels, "levels/levels.xml", "Life_0=\"1\"", "Life_0=\"-5\"",
         "skin 0 has negative life (\"Life_0\" -5)"},
        {&sBoardContent::library, "levels/g_lib.xml", "Points=\"10\"", "Points=\"5000000\"",
         "\"Points\" 5000000 cannot be meant: points are from 0 to a million"},
        {&sBoardContent::levels, "levels/levels.xml", "RandPosX=\"120 400\"", "RandPosX=\"120 0.5\"",
         "zero random bound"},
        {&sBoardContent::levels, "levels/levels.xml", "Skin_0=\"sloop\"", "Skins=\"sloop\"",
         "a ship line without skins"},
        {&sBoardContent::levels, "levels/levels.xml", "<Level>", "<Level/><Level>", "a level without variants"},
        {&sBoardContent::levels, "levels/levels.xml", "<MainMenuLevels>\n", "<MainMenuLevels>\n</MainMenuLevels><X>\n",
         "empty library: no \"MainMenuLevels\""},
        {&sBoardContent::library, "levels/g_lib.xml", "RSpeed=\"4\"", "RSpeed=\"0.5\"",
         "zero random bound: \"RSpeed\" 0.5"},
        {&sBoardContent::library, "levels/g_lib.xml", "<Strategic>\n", "<Strategic><Empty Name=\"none\"/>\n",
         "a strategy without steps"},
        {&sBoardContent::library, "levels/g_lib.xml", "<SoundLib>\n", "<SoundLib/><Old>\n", "empty library: no sounds"},
        {&sBoardContent::library, "levels/g_lib.xml", "Name=\"coins\"", "Name=\"coin\"", "no sound named \"coins\"",
         "<SoundLib>"},
        {&sBoardContent::library, "levels/g_lib.xml", "<Shields>\n", "<Shields/><Old>\n", "empty library: no shields"},
        {&sBoardContent::library, "levels/g_lib.xml", "<P Pos=\"18 6\"/>", "<P Pos=\"18 6\"/><P Pos=\"1 1\"/>",
         "polygon points not in groups of four (9)"},
        {&sBoardContent::library, "levels/g_lib.xml", "ConnectIdBody=\"1\"", "ConnectIdBody=\"7\"",
         "joint connects to body id 7, which no body has"},
        {&sBoardContent::library, "levels/g_lib.xml", "LocalAnchorB=\"0 -22\" ConnectIdBody=\"0\"",
         "LocalAnchorB=\"0 -22\" ConnectIdBody=\"1\"", "joint connects the body to itself"},
        {&sBoardContent::library, "levels/g_lib.xml", "game/ship_brig.png", "game/ship_brigg.png",
         "texture \"game/ship_brigg.png\" is missing"},
        {&sBoardContent::library, "levels/g_lib.xml", "sounds/wow.wav", "sounds/wow2.wav",
         "sound file \"sounds/wow2.wav\" is missing"},
        {&sBoardContent::library, "levels/g_lib.xml", "<Left Name=\"left\">", "<Left Name=\"lefty\">",
         "no \"left\" look", "<Shield Name=\"sloop\""},
        {&sBoardContent::library, "levels/g_lib.xml", "<Sword_idol>", "<Sword_idle>", "no \"Sword_idol\"", "<Board>"},
        {&sBoardContent::board, "xml/board.xml", "<p Pos=\"246 0\"/><p Pos=\"370 0\"/></dwn>",
         "<p Pos=\"246 0\"/></dwn>", "outlines of unequal length (up 4, dwn 3)"},
        {&sBoardContent::board, "xml/board.xml", "<Text ", "<Txt ", "the score-text picture has no \"Text\" label",
         "<Points>"},
        {&sBoardContent::board, "xml/board.xml", "<Broken>", "<Broken/><Old>", "empty library: no break patterns"},
        {&sBoardContent::board, "xml/board.xml", "<Horizont>", "<Horizon>", "no \"Horizont\"", "<Board>"},
        {&sBoardContent::board, "xml/board.xml", "TypeBody=\"0\"", "TypeBody=\"5\"", "\"TypeBody\" 5 is no body type"},
        {&sBoardContent::board, "xml/board.xml", "</Points>", "</Point>", "does not parse"},
        // Content that stalls a stage or is dropped without a word.
        {&sBoardContent::library, "levels/g_lib.xml", "<Step Type=\"1\" Dir=\"1\" Speed=\"6\"",
         "<Step Type=\"1\" Speed=\"6\"", "a move step without \"Dir\": the ship stands still"},
        {&sBoardContent::library, "levels/g_lib.xml", "<Step Type=\"1\" Dir=\"1\" Speed=\"10\"",
         "<Step Type=\"0\" Dir=\"1\" Speed=\"10\"", "no step moves the ship", "<Strategy Name=\"cruise\">"},
        {&sBoardContent::library, "levels/g_lib.xml", "<Step Type=\"1\" Dir=\"1\" Speed=\"10\"",
         "<Step Type=\"7\" Dir=\"1\" Speed=\"10\"", "step \"Type\" 7 holds the ship on this step for ever"},
        {&sBoardContent::levels, "levels/levels.xml", "CountEnemy=\"3\">", "CountEnemy=\"4\">",
         "\"CountEnemy\" 4 is more than the 3 enemy ships"},
        {&sBoardContent::levels, "levels/levels.xml", "<Ship Enemy=\"1\" Dir=\"1\" RandDir=\"0\" CountShip=\"3\"",
         "<Ship Enemy=\"2\" Dir=\"1\" RandDir=\"0\" CountShip=\"3\"", "\"CountEnemy\" 3 is more than the 0 enemy ships",
         "<Variant "},
        {&sBoardContent::library, "levels/g_lib.xml",
         "<P Pos=\"18 6\"/><P Pos=\"198 6\"/><P Pos=\"209 65\"/><P Pos=\"11 74\"/>",
         "<P Pos=\"18 6\"/><P Pos=\"18 6\"/><P Pos=\"209 65\"/><P Pos=\"18 6\"/>",
         "points 1 to 4 make no polygon Box2D can use"},
        {&sBoardContent::levels, "levels/levels.xml", "Dir=\"-1\"", "Dir=\"fast\"",
         "\"Dir\" \"fast\" is not a whole number: the ships sail as Dir 1"},
        {&sBoardContent::levels, "levels/levels.xml", "<Variant CountTorpedo=\"10\" CountEnemy=\"4\"",
         "<Variant CountTorpedo=\"9\" CountEnemy=\"4\"",
         "\"CountTorpedo\" 9 is short of 10: its enemies have up to 8 lives"},
        {&sBoardContent::levels, "levels/levels.xml", "Enemy=\"1\" Boss=\"1\"", "Enemy=\"1\"",
         "a boss stage without a boss line", "<Variant "},
        {&sBoardContent::library, "levels/g_lib.xml",
         "<P Pos=\"18 6\"/><P Pos=\"198 6\"/><P Pos=\"209 65\"/><P Pos=\"11 74\"/>",
         "<P Pos=\"0 0\"/><P Pos=\"50 0\"/><P Pos=\"100 0\"/><P Pos=\"150 0\"/>",
         "points 1 to 4 make no polygon Box2D can use"},
    };
    for (const Case& c : cases) {
        // A fresh copy for every row keeps the faults apart.
        sBoardContent content = packaged();
        std::string& text = content.*c.file;
        // Only the first occurrence is changed. Moving elements about in the content can therefore
        // shift a fault to another element, even though the quoted text is still found.
        size_t at = text.find(c.find);
        // If the content no longer holds the quoted text, the row stops here; otherwise it would
        // check unchanged content.
        ASSERT_NE(at, std::string::npos) << c.find;
        text.replace(at, c.find.size(), c.replace);
        std::vector<std::string> problems = checkBoardContent(content, packagedFile);
        // One fault may cause several problems, so the row looks for the first one holding its
        // message and ignores the rest. The place is then checked on that one alone.
        auto hit = std::find_if(problems.begin(), problems.end(),
                                [&](const std::string& p) { return p.find(c.message) != std::string::npos; });
        ASSERT_NE(hit, problems.end()) << c.message << "\n got " << problems.size() << " problems"
                                       << (problems.empty() ? "" : ", first: " + problems[0]);
        // Searches backwards from the fault, in the edited text. Everything before the fault is
        // unchanged, so line breaks added by the replacement cannot shift the result. The renamed
        // "coins" sound, for example, is expected at the <SoundLib> line above it, because the
        // library as a whole lacks the sound.
        size_t reported = c.reportedAt ? text.rfind(c.reportedAt, at) : at;
        ASSERT_NE(reported, std::string::npos) << c.reportedAt;
        std::string where = std::string(c.fileName) + ":" + std::to_string(lineOf(text, reported)) + ": ";
        EXPECT_EQ(hit->rfind(where, 0), 0u) << *hit << "\n expected at " << where;
    }
}

// The library leaves a shield without a picture out; the skins that name it are told so, in the
// level file, and a library of another root is named as such.
TEST(ContentCheckTest, DroppedShieldsAndWrongRoots) {
    sBoardContent content = packaged();
    const std::string picture =
        "<Entity_pic><Picture Texture=\"game/ship_sloop.png\" Rect=\"0 0 220 180\" ZSort=\"0\"/></Entity_pic>";
    size_t at = content.library.find(picture);
    // The picture is quoted literally, so a change to the sloop in the packaged library must be
    // repeated in this test.
    ASSERT_NE(at, std::string::npos);
    // The shield element stays, now without its picture. That makes this a different case from a
    // misspelt name: the name is in the library file, yet no usable shield stands behind it.
    content.library.erase(at, picture.size());
    std::vector<std::string> problems = checkBoardContent(content, packagedFile);
    // The fault is in the library, but the line is counted in the level file, at the first skin
    // that names the sloop. The wording also differs from the "resolves to nothing" that an
    // unknown name gets.
    std::string where = "levels/levels.xml:" +
                        std::to_string(lineOf(content.levels, content.levels.find("Skin_0=\"sloop\""))) +
                        ": Ship: skin 0 names shield \"sloop\", which the library leaves out for having no picture";
    EXPECT_NE(std::find_if(problems.begin(), problems.end(),
                           [&](const std::string& p) { return p.rfind(where, 0) == 0; }),
              problems.end())
        << where;

    // Starts again from whole content, so the shield without a picture plays no part in the second
    // half.
    content = packaged();
    content.library = "<?xml version=\"1.0\"?>\n<main/>\n";
    problems = checkBoardContent(content, packagedFile);
    // This compares whole strings, unlike the prefix test above, so the message must end where the
    // expected one does. Other problems may stand beside it.
    EXPECT_NE(std::find(problems.begin(), problems.end(),
                        "levels/g_lib.xml:2: main: the root element is not \"Board\""),
              problems.end());
}

TEST(ContentCheckTest, OtherFilesAreCheckedForTexturesAndSyntax) {
    // This loader calls every file missing, so a texture named in the text must be reported,
    // whatever is on disk.
    auto none = [](eContentKind, const std::string&) { return std::string(kContentMissing); };
    std::vector<std::string> p = checkPictureFile("xml/menu.xml", "<main>\n<a><Picture Texture='x.png'/></a>\n</main>",
                                                  none);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0], "xml/menu.xml:2: Picture: texture \"x.png\" is missing");
    p = checkPictureFile("xml/menu.xml", "<main>\n<a>\n</main>", none);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].rfind("xml/menu.xml:3: file: does not parse", 0), 0u) << p[0];
    p = checkPictureFile("xml/gone.xml", "", none);
    EXPECT_EQ(p, std::vector<std::string>{"xml/gone.xml:0: file: missing or empty"});
}

TEST(ContentCheckTest, XmlOurReaderForgivesIsNamedNotWellFormed) {
    // None of the texts in this test names a picture, so whatever is reported comes from the XML
    // itself.
    auto none = [](eContentKind, const std::string&) { return std::string(); };
    const std::pair<const char*, const char*> cases[] = {
        {"<main>\n<!-- try --preview -->\n</main>",
         "xml/menu.xml:2: file: not well-formed XML: \"--\" inside a comment"},
        {"<main>\n<a x='1' x='2'/>\n</main>", "xml/menu.xml:2: file: not well-formed XML: attribute \"x\" given twice"},
        {"<main>\n<a t='fish & chips'/>\n</main>",
         "xml/menu.xml:2: file: not well-formed XML: a bare \"&\" (write &amp;)"},
    };
    for (auto [text, problem] : cases) {
        // Adds the text to any failure message, since the rows have no names of their own.
        SCOPED_TRACE(text);
        EXPECT_EQ(checkPictureFile("xml/menu.xml", text, none), std::vector<std::string>{problem});
    }
    // What XML allows stays quiet: references, a comment's single dashes, dashes in CDATA.
    const char* fine = "<main>\n<!-- a - b -->\n<a t='&amp;&lt;&#65;&#x41;'><![CDATA[--]]></a>\n</main>";
    // The sample holds two named references, a decimal and a hexadecimal one, so a check that took
    // every "&" for a bare one would fail here. The double dash in CDATA does the same for the
    // comment rule.
    EXPECT_TRUE(checkPictureFile("xml/menu.xml", fine, none).empty());
}

// Works in two steps: the uses are collected from the content as a map from text id to the place
// that shows it, then the table of languages is checked against that map in both directions.
TEST(ContentCheckTest, LocalisationNamesAMissingTextAndAnEntryNothingShows) {
    auto none = [](eContentKind, const std::string&) { return std::string(); };
    LocalisedUses uses;
    collectLocalisedUses("xml/menu.xml",
                         "<main>\n<Title>\n<Text Id_localize='1'/></Title>\n<Text Id_localize='2'/>\n</main>", uses);
    ASSERT_EQ(uses.size(), 2u);
    EXPECT_EQ(uses[1], "xml/menu.xml:3: Text");
    // A sword's name in the game library is an id too, there and only there.
    LocalisedUses swords;
    collectLocalisedUses("levels/g_lib.xml",
                         "<Board>\n<SwordsPic>\n<Sword Name='iron' TitleId='320'/></SwordsPic></Board>", swords);
    // The same attribute in another file must add nothing. The map is passed on from the call
    // before, so after both calls it still holds 320 alone.
    collectLocalisedUses("xml/menu.xml", "<main><Sword TitleId='321'/></main>", swords);
    EXPECT_EQ(swords, (LocalisedUses{{320, "levels/g_lib.xml:3: Sword"}}));
    const std::string table =
        "<main>\n"
        "<Lang Index='0' Code='en'><T Id='1' Text='A'/><T Id='2' Text='B'/>\n<T Id='9' Text='unused'/></Lang>\n"
        "<Lang Index='3' Code='de'><T Id='1' Text='A'/></Lang>\n"
        "</main>";
    std::vector<std::string> p = checkLocalisationFile("xml/localize.xml", table, none, &uses);
    // The unused entry is reported in the table, where it stands, while the missing text is
    // reported at the element that shows it. The comparison covers the order too: table entries
    // first, then uses without a text.
    const std::vector<std::string> expected = {
        "xml/localize.xml:3: T: Id 9 is used by no file and not by the game: no screen shows it",
        "xml/menu.xml:4: Text: Id_localize 2 has no text in de (Index 3)",
    };
    EXPECT_EQ(p, expected);

    // The code's own words and one name per boss of the save's defaults count as shown; the
    // table must have them in every language.
    LocalisedUses code;
    // Two bosses are listed, so two name ids count, the first and the one after it; the third does
    // not. The 4 and 9 in their names have no bearing on which ids are taken.
    addCodeWords("<main><Bosses><b_0 Name='boss_4'/><b_1 Name='boss_9'/></Bosses></main>", code);
    EXPECT_EQ(code.count(wStage), 1u);
    EXPECT_EQ(code.count(wBossNames + 1), 1u);
    EXPECT_EQ(code.count(wBossNames + 2), 0u);
    // The table has Id 11 only. Words shown by the code have no content file to point to, so a
    // missing one is reported at the line of the language that lacks it.
    p = checkLocalisationFile("xml/localize.xml",
                              "<main>\n<Lang Index='0' Code='en'>\n<T Id='11' Text='STAGE'/></Lang>\n</main>", none,
                              &code);
    // Searches for one problem instead of comparing the list, because the table lacks more of the
    // code's words than Id 12, the boss names among them.
    EXPECT_NE(std::find(p.begin(), p.end(),
                        "xml/localize.xml:2: Lang: the game shows Id 12, which has no text in en (Index 0)"),
              p.end());
}
