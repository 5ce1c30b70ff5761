// The player's profile and its save file: the shipped defaults and the first launch, every field
// and list through a save and a reload, the version rule, saves that cannot be read, odd values
// and encodings, the usage-event gate, and a writer killed in the middle of a save.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "engine/device.h"
#include "engine/director.h"
#include "engine/files.h"
#include "game/audio/music_control.h"
#include "game/base/host_bridge.h"
#include "game/profile/localize.h"
#include "game/profile/profile.h"

namespace fs = std::filesystem;

// The save is written to a temporary file and renamed over the old one. A test child sets this
// to die right between the two, as a crash or a power cut would.
static bool g_dieBeforeRename = false;

// This definition in the test program takes the place of the C library's rename. It forwards to
// renameat, since calling rename would recurse; AT_FDCWD resolves relative paths against the
// working directory as rename does. The early _exit runs no destructors or exit handlers, so
// nothing is tidied up, and its status 0 tells the parent that the hook was reached.
extern "C" int rename(const char* from, const char* to) noexcept {
    if (g_dieBeforeRename) _exit(0);
    return renameat(AT_FDCWD, from, AT_FDCWD, to);
}

namespace {

// Reads in binary so saves can be compared byte for byte. A file that cannot be opened gives an
// empty string, not an error.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Creates missing parent folders and replaces any earlier content; the temporary stream is closed
// before the function returns.
void spit(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// The smallest full layout: version 3, first run pending and one entry in each list. Gold 5 is the
// mark by which tests recognise the defaults. Many tests search this text for exact pieces such as
// "FistRun='1'" and replace a fixed number of characters, so a change here must be matched there.
const char* kPackaged =
    "<main>"
    "<PlayerBonus Gold='5' Almaz='1' CountPlay='0' ShowRate='0' BestStage='0' BestScore='0' SelectSword='iron'"
    " TimeWaitDayBonus='0' RewardsDay='0' PlayMusic='true' PlaySound='true' Vibration='true'/>"
    "<Setting ver='3' FistRun='1' UniqueId='' Lang='0'/>"
    "<Swords><sw_0 Name='iron'/></Swords>"
    "<CountVideoItems><pk_0 Name='sword_gold' Count='0'/></CountVideoItems>"
    "<Bosses><b_0 Name='boss_4' GameName='Captain' Open='false' Win='0' Losing='0'/></Bosses>"
    "</main>";

// A save of the packaged layout with the given version and gold.
std::string saveWith(int ver, int gold) {
    // The counts are the lengths of the pieces replaced: 7 for ver='3' and 8 for Gold='5'. If a
    // piece is no longer in the text, find gives npos and replace throws.
    std::string s = kPackaged;
    s.replace(s.find("ver='3'"), 7, "ver='" + std::to_string(ver) + "'");
    s.replace(s.find("Gold='5'"), 8, "Gold='" + std::to_string(gold) + "'");
    return s;
}

// Each test has its own content root (the packaged file) and data directory (the live one).
class ProfileTest : public testing::Test {
protected:
    void SetUp() override {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::path(BT_SCRATCH) / "profile" / (std::string(info->test_suite_name()) + "." + info->name());
        // Whatever an earlier run left is removed, since the tests count the files in the data
        // folder. The content folder is not created here, so a test that packages nothing has no
        // defaults.
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        eng::FileUtils& files = eng::FileUtils::instance();
        files.setContentRoot((dir / "content").string());
        files.setSearchPaths({""});
        files.setWritablePath((dir / "data").string());
        // This frame gives an extra height of 0, as ExtraHeightFollowsTheScreen shows, and undoes
        // a size set by another test.
        eng::Director::instance().setFrameSize(eng::Size(750, 1334));
        eng::Device::setLanguageOverride("");
    }
    void TearDown() override {
        eng::Device::setLanguageOverride("");
        // The bridge holds a pointer to a host on a test's stack, so it must not stay installed
        // for the next test.
        installHostBridge(nullptr);
    }

    // The save sits directly in the writable folder, although the name given to ChkVersion has an
    // xml folder in front.
    fs::path live() const { return dir / "data" / "datag.xml"; }
    void package(const std::string& xml) { spit(dir / "content" / "xml" / "datag.xml", xml); }
    // Only the reading side is switched to the shipped tree; the writable path stays in the test's
    // own folder, so saves do not land among the assets.
    void useShippedContent() {
        eng::FileUtils::instance().setContentRoot(BT_ASSETS);
        eng::FileUtils::instance().setSearchPaths({"", "hd"});
    }

    // A launch: a new profile, the version check and the first-run handling, as the game does.
    std::unique_ptr<cProfile> launch() {
        auto p = std::make_unique<cProfile>();
        // This has to come before fistrun, which acts on the first-run flag loaded here.
        p->ChkVersion("xml/datag.xml");
        p->fistrun();
        return p;
    }

    // Lists files in the data folder whose names start with the prefix; the default finds
    // unreadable saves that were set aside. The bare prefix "datag.xml." takes in all kinds of
    // side file but not the live save, whose name has no further dot.
    std::vector<fs::path> keptAside(const std::string& prefix = "datag.xml.unreadable-") const {
        std::vector<fs::path> found;
        for (const fs::directory_entry& e : fs::directory_iterator(dir / "data"))
            if (e.path().filename().string().rfind(prefix, 0) == 0) found.push_back(e.path());
        return found;
    }

    fs::path dir;
};

TEST_F(ProfileTest, ShippedSaveStartsAFirstLaunchOnce) {
    useShippedContent();
    pugi::xml_document shipped;
    // Read straight from the hd folder with pugixml, so the layout is checked without the
    // profile's own loading code.
    ASSERT_TRUE(shipped.load_file((std::string(BT_ASSETS) + "/hd/xml/datag.xml").c_str()));
    // A save holds only attributes that the packaged file has, so one missing here would silently
    // lose that field at each save.
    const std::pair<const char*, std::vector<const char*>> layout[] = {
        {"PlayerBonus",
         {"Gold", "Almaz", "CountPlay", "ShowRate", "BestStage", "BestScore", "SelectSword", "TimeWaitDayBonus",
          "RewardsDay", "PlayMusic", "PlaySound", "Vibration"}},
        {"Setting", {"ver", "FistRun", "UniqueId", "Lang"}},
    };
    for (const auto& [element, attributes] : layout)
        for (const char* a : attributes)
            EXPECT_TRUE(shipped.child("main").child(element).attribute(a)) << element << " " << a;
    // With a zero here a new player would not get the first-launch handling, and the device's
    // language would not be taken over.
    EXPECT_NE(shipped.child("main").child("Setting").attribute("FistRun").as_int(), 0);

    eng::Device::setLanguageOverride("de");
    {
        // The steps of launch() are spelled out so the disk can be looked at between them:
        // ChkVersion alone must not create a save.
        auto p = std::make_unique<cProfile>();
        p->ChkVersion("xml/datag.xml");
        EXPECT_FALSE(fs::exists(live())) << "the first launch reads the packaged file and writes nothing yet";
        EXPECT_TRUE(p->fistrun());
        EXPECT_TRUE(p->firstLaunch);
        EXPECT_EQ(p->language, 3);
        // Clearing the flag, and having it saved, is what makes fistrun answer false at the second
        // launch below.
        EXPECT_EQ(p->firstRun, 0);
        EXPECT_TRUE(p->uniqueId.empty());
        EXPECT_TRUE(p->isMusicPlayEnable() && p->isSoundPlayEnable() && p->isVibrationEnable());
        EXPECT_EQ(p->selectSword, "iron");
        EXPECT_EQ(p->swords, std::vector<std::string>{"iron"});
        // The boss stages of the shipped levels have their records.
        ASSERT_EQ(p->bosses.size(), 6u);
        for (int i = 0; i < 6; ++i) {
            // Bosses come every fifth stage counted from 4: i = 0 gives boss_4, i = 1 gives
            // boss_9, and i = 5 gives boss_29.
            std::string boss = "boss_" + std::to_string(5 * i + 4);
            EXPECT_EQ(p->bosses[i].Name, boss);
            EXPECT_FALSE(p->GetBossName(boss).empty()) << boss;
            EXPECT_FALSE(p->GetBossSword(boss).empty()) << boss;
        }
    }
    ASSERT_TRUE(fs::exists(live()));

    // The next launch is not a first one, and the language chosen then stays.
    eng::Device::setLanguageOverride("fr");
    auto p = std::make_unique<cProfile>();
    p->ChkVersion("xml/datag.xml");
    EXPECT_FALSE(p->fistrun());
    EXPECT_FALSE(p->firstLaunch);
    EXPECT_EQ(p->language, 3);
    cLocalize localize;
    EXPECT_EQ(localize.getCurLang(), 3) << "texts follow the profile's language";
}

TEST_F(ProfileTest, EveryFieldAndListSurvivesASave) {
    package(kPackaged);
    {
        // The block ends this profile's life before the second launch, so the values checked
        // afterwards can only come from the file.
        auto p = launch();
        p->gold = 1234;
        p->diamonds = 56;
        p->countPlay = 7;
        p->showRate = 1;
        p->bestStage = 12;
        p->bestScore = 98765;
        // Characters that XML must escape go through an attribute and a list entry. The name is
        // also put among the swords below, because a chosen sword that is not owned would be
        // replaced by the first owned one on loading.
        p->selectSword = "ruby & <gold>";
        p->dailyBonusTime = 1700000000;
        p->rewardsDay = 4;
        p->musicOn = false;
        p->soundOn = true;
        p->vibrationOn = false;
        p->language = 7;
        p->uniqueId = "id-42";
        p->swords = {"iron", "gold", "ruby & <gold>"};
        p->videoItems = {{"sword_gold", 2}, {"heart", 9}};
        p->bosses = {{"boss_4", true, 3, 2, "Captain \"Red\""}, {"boss_9", false, 0, 5, "Galleon"}};
        p->saveProgress();
    }
    auto p = launch();
    EXPECT_EQ(p->gold, 1234);
    EXPECT_EQ(p->diamonds, 56);
    EXPECT_EQ(p->countPlay, 7);
    EXPECT_EQ(p->showRate, 1);
    EXPECT_EQ(p->bestStage, 12);
    EXPECT_EQ(p->bestScore, 98765);
    EXPECT_EQ(p->selectSword, "ruby & <gold>");
    EXPECT_EQ(p->dailyBonusTime, 1700000000);
    EXPECT_EQ(p->rewardsDay, 4);
    EXPECT_FALSE(p->musicOn);
    EXPECT_TRUE(p->soundOn);
    EXPECT_FALSE(p->vibrationOn);
    EXPECT_EQ(p->language, 7);
    EXPECT_EQ(p->uniqueId, "id-42");
    // Not set by the test: the version is carried over from the packaged 3, and firstRun was
    // cleared by the first launch.
    EXPECT_EQ(p->version, 3);
    EXPECT_EQ(p->firstRun, 0);
    EXPECT_EQ(p->swords, (std::vector<std::string>{"iron", "gold", "ruby & <gold>"}));
    ASSERT_EQ(p->videoItems.size(), 2u);
    EXPECT_EQ(p->videoItems[1].Name, "heart");
    EXPECT_EQ(p->videoItems[1].Count, 9);
    ASSERT_EQ(p->bosses.size(), 2u);
    EXPECT_EQ(p->bosses[0].GameName, "Captain \"Red\"");
    EXPECT_TRUE(p->bosses[0].Open);
    EXPECT_EQ(p->bosses[0].Win, 3);
    EXPECT_EQ(p->bosses[0].Losing, 2);
    EXPECT_FALSE(p->bosses[1].Open);
    EXPECT_EQ(p->bosses[1].Losing, 5);

    // The lists follow the other elements, rebuilt with numbered children; switches are words.
    pugi::xml_document saved;
    // The file is now read without the profile, because a writer and a reader that share a mistake
    // would still agree with each other.
    ASSERT_TRUE(saved.load_file(live().c_str()));
    std::vector<std::string> order;
    for (pugi::xml_node n : saved.child("main").children()) order.push_back(n.name());
    EXPECT_EQ(order, (std::vector<std::string>{"PlayerBonus", "Setting", "Swords", "CountVideoItems", "Bosses"}));
    // Numbering starts at 0, so the last of three swords is sw_2.
    EXPECT_STREQ(saved.child("main").child("Swords").last_child().name(), "sw_2");
    EXPECT_STREQ(saved.child("main").child("Bosses").first_child().name(), "b_0");
    EXPECT_STREQ(saved.child("main").child("PlayerBonus").attribute("PlayMusic").value(), "false");
}

TEST_F(ProfileTest, ListsLoadWhateverTheirChildrenAreCalled) {
    package(kPackaged);
    std::string save = saveWith(3, 0);
    // Two oddly named records and a comment go in ahead of the original b_0, which stays. That
    // makes three records; the comment must not count as a fourth.
    save.replace(save.find("<Bosses>"), std::string("<Bosses>").size(),
                 "<Bosses><kraken Name='k' GameName='Kraken' Open='1' Win='1' Losing='0'/><!-- note -->"
                 "<serpent Name='s' GameName='Serpent'/>");
    spit(live(), save);
    auto p = launch();
    ASSERT_EQ(p->bosses.size(), 3u);
    EXPECT_EQ(p->bosses[0].GameName, "Kraken");
    EXPECT_EQ(p->bosses[1].Win, 0) << "a missing attribute reads 0";
    p->saveProgress();
    pugi::xml_document saved;
    ASSERT_TRUE(saved.load_file(live().c_str()));
    std::vector<std::string> names;
    for (pugi::xml_node n : saved.child("main").child("Bosses").children()) names.push_back(n.name());
    // Saving discards the names kraken and serpent and numbers the children by position.
    EXPECT_EQ(names, (std::vector<std::string>{"b_0", "b_1", "b_2"}));
}

// A save of the same version from before bosses were added gains their records and keeps its
// results; what each boss gives is the packaged sword, whatever the save says.
TEST_F(ProfileTest, ASaveGainsTheBossesAddedSinceAndTheirSwords) {
    std::string packaged = kPackaged;
    // Replacing zero characters is an insertion: a second boss goes in before the closing tag, and
    // the first one then gets a sword.
    packaged.replace(packaged.find("</Bosses>"), 0,
                     "<b_1 Name='boss_9' GameName='Reaver' Sword='ruby' Open='false' Win='0' Losing='0'/>");
    packaged.replace(packaged.find("GameName='Captain'"), 0, "Sword='cutlass' ");
    package(packaged);
    std::string save = saveWith(3, 0);
    // The save claims the sword "storm" and holds two wins. The wins must survive, while the sword
    // must give way to the packaged "cutlass".
    save.replace(save.find("Open='false' Win='0'"), 20, "Sword='storm' Open='true' Win='2'");
    spit(live(), save);

    auto p = launch();
    // One record comes from the save, and boss_9 is added from the packaged file because no saved
    // record has that name.
    ASSERT_EQ(p->bosses.size(), 2u);
    EXPECT_TRUE(p->bosses[0].Open);
    EXPECT_EQ(p->bosses[0].Win, 2);
    EXPECT_EQ(p->GetBossSword("boss_4"), "cutlass");
    EXPECT_EQ(p->GetBossName("boss_9"), "Reaver");
    EXPECT_EQ(p->GetBossSword("boss_9"), "ruby");
    p->saveProgress();
    // The old profile is destroyed first, as when the game is closed; assigning launch() alone
    // would build the new one while the old still exists.
    p.reset();
    p = launch();
    ASSERT_EQ(p->bosses.size(), 2u) << "added once, not at every launch";
    EXPECT_EQ(p->bosses[0].Win, 2);
}

TEST_F(ProfileTest, AnotherVersionIsKeptAsideAndReplacedByThePackagedDefaults) {
    package(kPackaged);
    // Version 2 differs from the packaged 3, and gold 999 tells the player's save from the
    // defaults with 5.
    spit(live(), saveWith(2, 999));
    auto p = std::make_unique<cProfile>();
    // fistrun is left out, so the save found on disk below was replaced during the version check
    // itself.
    p->ChkVersion("xml/datag.xml");
    EXPECT_EQ(p->gold, 5);
    EXPECT_EQ(p->version, 3);
    pugi::xml_document saved;
    ASSERT_TRUE(saved.load_file(live().c_str()));
    EXPECT_EQ(saved.child("main").child("PlayerBonus").attribute("Gold").as_int(), 5) << "overwritten at once";
    EXPECT_EQ(saved.child("main").child("Setting").attribute("ver").as_int(), 3);
    EXPECT_TRUE(keptAside().empty()) << "it was readable";
    // A readable save of another version is filed under its version number, apart from the
    // unreadable ones.
    std::vector<fs::path> older = keptAside("datag.xml.version-2-");
    ASSERT_EQ(older.size(), 1u) << "the player's progress of the other version is kept";
    pugi::xml_document kept;
    ASSERT_TRUE(kept.load_file(older[0].c_str()));
    EXPECT_EQ(kept.child("main").child("PlayerBonus").attribute("Gold").as_int(), 999);

    // The same version is the player's progress.
    spit(live(), saveWith(3, 999));
    p = std::make_unique<cProfile>();
    p->ChkVersion("xml/datag.xml");
    EXPECT_EQ(p->gold, 999);
}

// A fault in the packaged file must not cost the player anything. With no file, an empty one,
// malformed XML or a foreign root there is no packaged version to compare with, so the save is
// used as it is.
TEST_F(ProfileTest, MissingOrBrokenDefaultsNeverSetTheSaveAside) {
    const char* packagedCases[] = {nullptr, "", "<main", "<Board/>"};  // nullptr: no packaged file
    for (const char* packagedText : packagedCases) {
        SCOPED_TRACE(packagedText ? packagedText : "(none)");
        // Removes the previous case's packaged file, which the nullptr case relies on.
        fs::remove_all(dir / "content");
        if (packagedText) package(packagedText);
        std::string save = saveWith(3, 5555);
        spit(live(), save);
        auto p = std::make_unique<cProfile>();
        p->ChkVersion("xml/datag.xml");
        EXPECT_EQ(p->gold, 5555);
        // Compared byte for byte, as even a rewrite with the same values would mean that the save
        // had been touched.
        EXPECT_EQ(slurp(live()), save);
        // The short prefix also covers version copies and leftover temporary files.
        EXPECT_TRUE(keptAside("datag.xml.").empty());
    }
}

TEST_F(ProfileTest, UnreadableSaveIsKeptAsideBeforeTheDefaultsReplaceIt) {
    package(kPackaged);
    // The first and last cases hold a readable Gold, 777 and 7, ahead of the damage. pugixml keeps
    // what it parsed before an error, so the loader must heed the parse result and not take values
    // from such a partial tree.
    const std::string cases[] = {
        saveWith(3, 777).substr(0, 120),                  // cut short by a crash of an older writer
        "\x89PNG\r\n\x1a\n\0\0\0 garbage",                // not XML at all
        "<main><PlayerBonus Gold='7'></Setting></main>",  // mismatched tags
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes.substr(0, 20));
        // Clears the copy kept for the previous case, so that exactly one is expected each time.
        for (const fs::path& old : keptAside()) fs::remove(old);
        spit(live(), bytes);
        auto p = launch();
        EXPECT_EQ(p->gold, 5) << "the packaged defaults";
        std::vector<fs::path> aside = keptAside();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(slurp(aside[0]), bytes) << "kept byte for byte";
        pugi::xml_document fresh;
        EXPECT_TRUE(fresh.load_file(live().c_str())) << "a good save took its place";
    }

    // A second unreadable save in the same second does not overwrite the first one kept.
    spit(live(), "<broken");
    launch();
    spit(live(), "<broken again");
    launch();
    // One copy is left from the last case of the loop, and the two launches above add two more.
    EXPECT_EQ(keptAside().size(), 3u);

    // An empty file is what a write gone wrong leaves: kept aside like any unreadable save.
    for (const fs::path& old : keptAside()) fs::remove(old);
    spit(live(), "");
    EXPECT_EQ(launch()->gold, 5);
    ASSERT_EQ(keptAside().size(), 1u);
    EXPECT_EQ(fs::file_size(keptAside()[0]), 0u);
}

TEST_F(ProfileTest, JunkValuesReadAsTheGameReadsNumbersAndSwitches) {
    package(kPackaged);
    // Each row changes one attribute and expects the other at its packaged value, so Gold rows
    // keep the music on and PlayMusic rows keep gold at 5. Numbers use their leading digits,
    // "12abc" giving 12, and are then brought into 0 to kMaxCounter. Among the switches, an
    // unknown word such as "maybe" reads as off.
    struct Case {
        const char* attribute;
        const char* text;
        int gold;
        bool music;
    } cases[] = {
        {"Gold", "abc", 0, true},
        {"Gold", "12abc", 12, true},
        {"Gold", "-40", 0, true},                                 // no counter is below zero
        {"Gold", "99999999999999", cProfile::kMaxCounter, true},  // nor near int's end
        {"Gold", "999999999", cProfile::kMaxCounter, true},
        {"Gold", "", 0, true},
        {"PlayMusic", "yes", 5, true},
        {"PlayMusic", "no", 5, false},
        {"PlayMusic", "TRUE", 5, true},
        {"PlayMusic", "0", 5, false},
        {"PlayMusic", "maybe", 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.attribute) + "=" + c.text);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(saveWith(3, 5).c_str()));
        doc.child("main").child("PlayerBonus").attribute(c.attribute).set_value(c.text);
        // Marks the save as already launched, so the first-run handling plays no part in the
        // result.
        doc.child("main").child("Setting").attribute("FistRun").set_value("0");
        doc.save_file(live().c_str());
        auto p = launch();
        EXPECT_EQ(p->gold, c.gold);
        EXPECT_EQ(p->musicOn, c.music);
        p->saveProgress();
        pugi::xml_document saved;
        ASSERT_TRUE(saved.load_file(live().c_str()));
        // The text itself is compared: the next save must hold the cleaned number, "12" and not
        // "12abc".
        EXPECT_EQ(saved.child("main").child("PlayerBonus").attribute("Gold").value(), std::to_string(c.gold));
    }
}

TEST_F(ProfileTest, CountersStayInRangeWhateverTheSaveOrThePickups) {
    package(kPackaged);
    // Puts a value that is out of range in the player's own counters, a video item and a boss
    // record, as each of these is loaded from a different element.
    std::string save = saveWith(3, 5);
    save.replace(save.find("FistRun='1'"), 11, "FistRun='0'");
    save.replace(save.find("Almaz='1'"), 9, "Almaz='-500'");
    save.replace(save.find("BestScore='0'"), 13, "BestScore='99999999999'");
    save.replace(save.find("Count='0'"), 9, "Count='-3'");
    save.replace(save.find("Win='0' Losing='0'"), 18, "Win='-1' Losing='99999999999'");
    spit(live(), save);
    auto p = launch();
    EXPECT_EQ(p->diamonds, 0);
    EXPECT_EQ(p->bestScore, cProfile::kMaxCounter);
    EXPECT_EQ(p->videoItems.at(0).Count, 0);
    EXPECT_EQ(p->bosses.at(0).Win, 0);
    EXPECT_EQ(p->bosses.at(0).Losing, cProfile::kMaxCounter);
    // Another loss is counted on a record already at its limit and must leave it there.
    p->BossBattle("boss_4", false);
    EXPECT_EQ(p->bosses.at(0).Losing, cProfile::kMaxCounter);

    const int big = cProfile::kMaxCounter;
    // The sum is held within 0 and the limit: big - 2 plus 5 would be big + 3 and gives big, and 3
    // minus 5 gives 0. The INT_MAX row would overflow a plain int addition, which is undefined in
    // C++, so the clamp has to work without forming that sum in an int.
    struct Case {
        int before, amount, after;
    } cases[] = {{5, 5, 10}, {big - 2, 5, big}, {big, INT_MAX, big}, {3, -5, 0}, {0, INT_MIN, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " + " << c.amount);
        p->gold = p->diamonds = c.before;
        p->plusGold(c.amount);
        p->plusDiamond(c.amount);
        EXPECT_EQ(p->gold, c.after);
        EXPECT_EQ(p->diamonds, c.after);
    }
    p->gold = big;
    p->plusGold(5);
    p->saveProgress();
    EXPECT_EQ(launch()->gold, big) << "never saved negative";
}

TEST_F(ProfileTest, DailyBonusStampAndDayCountAreBroughtIntoRange) {
    package(kPackaged);
    // The two fields have different upper limits. The stamp is a time, so INT_MAX stays as it is,
    // while the day count is a counter and stops at kMaxCounter. Below zero both become 0.
    struct Case {
        const char* stamp;
        const char* days;
        int loadedStamp, loadedDays;
    } cases[] = {
        {"-2147483648", "2147483647", 0, cProfile::kMaxCounter},
        {"-1", "-7", 0, 0},
        {"2147483647", "3", INT_MAX, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stamp) + " " + c.days);
        std::string save = saveWith(3, 5);
        save.replace(save.find("TimeWaitDayBonus='0'"), 20, std::string("TimeWaitDayBonus='") + c.stamp + "'");
        save.replace(save.find("RewardsDay='0'"), 14, std::string("RewardsDay='") + c.days + "'");
        spit(live(), save);
        auto p = launch();
        EXPECT_EQ(p->dailyBonusTime, c.loadedStamp);
        EXPECT_EQ(p->rewardsDay, c.loadedDays);
    }
}

TEST_F(ProfileTest, AChosenSwordNotOwnedFallsBackToTheFirstOwned) {
    package(kPackaged);
    // An owned choice stays; an unowned or empty one becomes the first entry of the list. With no
    // swords at all there is nothing to fall back to, so the choice becomes empty.
    struct Case {
        const char* select;
        const char* swords;
        const char* chosen;
    } cases[] = {
        {"ruby", "<sw_0 Name='iron'/><sw_1 Name='gold'/>", "iron"},
        {"gold", "<sw_0 Name='iron'/><sw_1 Name='gold'/>", "gold"},
        {"", "<sw_0 Name='gold'/>", "gold"},
        {"ruby", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.select);
        std::string save = saveWith(3, 5);
        save.replace(save.find("SelectSword='iron'"), 18, std::string("SelectSword='") + c.select + "'");
        // The 19 characters are the packaged sword entry; the last case puts nothing in its place
        // and so leaves the Swords element empty.
        save.replace(save.find("<sw_0 Name='iron'/>"), 19, c.swords);
        spit(live(), save);
        EXPECT_EQ(launch()->selectSword, c.chosen);
    }
}

TEST_F(ProfileTest, SaveInUtf16IsReadAndRewrittenAsUtf8) {
    package(kPackaged);
    std::string utf8 = "<?xml version='1.0' encoding='utf-16'?>" + saveWith(3, 321);
    utf8.replace(utf8.find("SelectSword='iron'"), 18, "SelectSword='épée'");
    // The accented sword must be owned as well, or loading would swap the choice for the first
    // owned sword and hide whether the name was decoded.
    utf8.replace(utf8.find("<sw_0 Name='iron'/>"), 19, "<sw_0 Name='épée'/>");
    utf8.replace(utf8.find("FistRun='1'"), 11, "FistRun='0'");
    // UTF-16 little-endian with its byte-order mark; every character here is in the basic plane.
    std::u16string wide;
    // A small UTF-8 decoder for one-byte and two-byte characters, which is all this text holds; a
    // longer sequence would come out wrong. For é, the bytes C3 A9, it computes (3 << 6) | 0x29 =
    // 0xE9 and skips the second byte.
    for (size_t i = 0; i < utf8.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            wide += char16_t(c);
        } else {
            wide += char16_t(((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
            ++i;
        }
    }
    std::string bytes = "\xFF\xFE";
    // Little-endian puts the low byte first, so é becomes E9 00. Adding single characters keeps
    // the zero bytes, which a C string would end at.
    for (char16_t ch : wide) {
        bytes += char(ch & 0xFF);
        bytes += char(ch >> 8);
    }
    spit(live(), bytes);

    auto p = launch();
    EXPECT_EQ(p->gold, 321);
    EXPECT_EQ(p->selectSword, "épée");
    // The encoding alone must not make the save count as unreadable.
    EXPECT_TRUE(keptAside().empty());
    p->saveProgress();
    std::string saved = slurp(live());
    EXPECT_NE(saved.find("SelectSword=\"épée\""), std::string::npos) << "rewritten as UTF-8";
    EXPECT_EQ(launch()->gold, 321);
}

TEST_F(ProfileTest, SavingNeverAddsAttributesThePackagedFileLacks) {
    // The packaged file is the template for saving, so taking two attributes out of it takes them
    // out of the saves too.
    std::string lean = kPackaged;
    lean.replace(lean.find(" Vibration='true'"), 17, "");
    lean.replace(lean.find(" UniqueId=''"), 12, "");
    package(lean);
    auto p = launch();
    p->vibrationOn = true;
    p->uniqueId = "x";
    // The setter saves by itself, so the file read next already reflects the values set above.
    p->setVibration(true);
    pugi::xml_document saved;
    ASSERT_TRUE(saved.load_file(live().c_str()));
    EXPECT_FALSE(saved.child("main").child("PlayerBonus").attribute("Vibration"));
    EXPECT_FALSE(saved.child("main").child("Setting").attribute("UniqueId"));
    EXPECT_FALSE(launch()->vibrationOn) << "a switch the file cannot hold reads off";

    // With no save layout at all there is nothing to write, and nothing is written over.
    package("<other/>");
    // With the old save gone, a file at this path after setMusicPlay could only be a new write.
    fs::remove(live());
    p = launch();
    p->setMusicPlay(true);
    EXPECT_FALSE(fs::exists(live()));
}

TEST_F(ProfileTest, BossesAndBestResults) {
    package(kPackaged);
    auto p = launch();
    // The name boss_4 appears twice so that the test can tell which record a battle changes. The
    // list is set in memory, after the launch.
    p->bosses = {{"boss_4", false, 0, 0, "Captain"},
                 {"boss_9", true, 2, 1, "Galleon"},
                 {"boss_4", false, 0, 0, "Twin"}};
    // The rows run in order on one profile and their counts add up. The answer is true as long as
    // the boss had not been beaten before this battle, even if this one is lost. The first win
    // opens the record, and a later loss does not close it, as boss_9 shows.
    struct Battle {
        const char* name;
        bool won;
        bool answer;
        size_t record;
        bool open;
        int wins, losses;
    } battles[] = {
        {"boss_4", false, true, 0, false, 0, 1},  // lost before ever beaten
        {"boss_4", true, true, 0, true, 1, 1},    // the first win
        {"boss_4", true, false, 0, true, 2, 1},   // beaten before
        {"boss_9", false, false, 1, true, 2, 2},
    };
    for (const Battle& b : battles) {
        SCOPED_TRACE(std::string(b.name) + (b.won ? " won" : " lost"));
        EXPECT_EQ(p->BossBattle(b.name, b.won), b.answer);
        const sBossRecord& r = p->bosses[b.record];
        EXPECT_EQ(r.Open, b.open);
        EXPECT_EQ(r.Win, b.wins);
        EXPECT_EQ(r.Losing, b.losses);
    }
    EXPECT_FALSE(p->bosses[2].Open) << "only the first record of a name counts";
    EXPECT_FALSE(p->BossBattle("nobody", true));
    EXPECT_EQ(p->GetBossName("boss_9"), "Galleon");
    EXPECT_EQ(p->GetBossName("nobody"), "");
    // The test has not called saveProgress, so the two wins over boss_4 reached the file through
    // BossBattle.
    EXPECT_EQ(launch()->bosses[0].Win, 2) << "a win saves";

    // Equalling the best, 100 against 100, is no new record; 100 against 99 is. The best stage
    // carries over from row to row and only rises: 0 becomes 5, and stage 2 then leaves it at 5.
    // The best score is set anew for each row.
    struct Score {
        int bestBefore, stage, score;
        int best, bestStage;
        bool isNew;
    } scores[] = {{100, 5, 100, 100, 5, false}, {99, 5, 100, 100, 5, true}, {0, 2, 0, 0, 5, false}};
    p->bestStage = 0;
    for (const Score& s : scores) {
        p->bestScore = s.bestBefore;
        p->UpdateStageScore(s.stage, s.score);
        EXPECT_EQ(p->bestScore, s.best);
        EXPECT_EQ(p->bestStage, s.bestStage);
        EXPECT_EQ(p->newBestScore, s.isNew);
    }
}

// The host as the game sees it: every call it answers, as "Class.method(args)".
class RecordingHost : public cHostBridge {
public:
    // Returns true for any method, which reports the call as handled, and gives false as the
    // host's answer. Recording the call as text lets tests compare method and arguments in one go.
    bool callStatic(const sHostMethod& m, const std::vector<std::string>& args, bool& answer) override {
        std::string call = std::string(m.hostClass) + "." + m.method + "(";
        for (size_t i = 0; i < args.size(); ++i) call += (i ? "," : "") + args[i];
        calls.push_back(call + ")");
        answer = false;
        return true;
    }
    std::vector<std::string> calls;
};

TEST_F(ProfileTest, UsageEventsPassOnlyOnceEnabled) {
    package(kPackaged);
    // Declared before the profile, so it is destroyed after it and is still there for any call
    // made until then.
    RecordingHost host;
    installHostBridge(&host);
    auto p = launch();  // sends "qelAppRun" and "qelFirstRun", both before events are enabled
    p->SendStatistic("screenview", "cd=MainMenu");
    EXPECT_TRUE(host.calls.empty());
    p->statisticEnabled = true;
    p->SendStatistic("qelAppRun", "0");
    p->SendStatistic("qelSTAGE_win_3", "12");
    // The whole list is compared: events sent before the switch was turned on are dropped, not
    // held back and delivered later.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"QelFireBase.send_event(qelAppRun,0)",
                                                    "QelFireBase.send_event(qelSTAGE_win_3,12)"}));
    // Without a host the event is simply skipped.
    installHostBridge(nullptr);
    // Events are still enabled here, so it is the absent host alone that this call has to cope
    // with.
    p->SendStatistic("qelStart", "0");
}

TEST_F(ProfileTest, ASaveThatCannotBeWrittenIsToldOnceAndTheGamePlaysOn) {
    package(kPackaged);
    RecordingHost host;
    installHostBridge(&host);
    auto p = launch();
    p->gold = 50;
    p->saveProgress();
    fs::rename(live(), dir / "data" / "good.xml");
    // A file cannot be renamed over a directory, so the new save gets written but the last step
    // fails. This also works when the tests run as root, where taking away write permission would
    // not.
    fs::create_directories(live() / "inside");  // the save's name taken by a directory
    testing::internal::CaptureStderr();
    // Three failing saves in a row must give one line on stderr and one call to the host, while
    // each coin still counts: 50 + 3 = 53.
    for (int coin = 0; coin < 3; ++coin) {
        p->plusGold(1);
        p->saveProgress();
    }
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("could not save " + live().string() + ": cannot replace it: Is a directory"), std::string::npos)
        << said;
    ASSERT_EQ(host.calls.size(), 1u);
    // The host gets the same message that goes to stderr; only its beginning is compared.
    EXPECT_EQ(host.calls[0].rfind("BladeTideActivity.SaveFailed(could not save", 0), 0u) << host.calls[0];
    EXPECT_EQ(p->gold, 53) << "the game plays on";
    EXPECT_TRUE(fs::exists(live() / "inside"));

    // Once a save goes through again, a later failure is told again.
    fs::remove_all(live());
    // A successful save ends the silence, so the next failure is reported again.
    p->saveProgress();
    EXPECT_EQ(launch()->gold, 53);
    // good.xml is a regular file, so nothing can be created beneath it. This save fails at its
    // first step, making the temporary file, and not at the rename as before.
    eng::FileUtils::instance().setWritablePath((dir / "data" / "good.xml" / "sub").string() + "/");
    testing::internal::CaptureStderr();
    p->saveProgress();
    said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("cannot create a temporary file in"), std::string::npos) << said;
    // One call from the first run of failures and one from this failure.
    EXPECT_EQ(host.calls.size(), 2u);
}

// Two copies of the game saving at the same time: whenever the save is read, it is one of the
// two whole saves, never a mix or an empty file.
TEST_F(ProfileTest, TwoCopiesSavingAtOnceNeverLeaveABrokenSave) {
    package(kPackaged);
    auto p = launch();
    // Puts a whole save with gold 5 in place, so the reader has something valid to find before
    // either writer has finished its first save.
    p->saveProgress();
    // Output still buffered would be copied into each child by fork and could be printed more than
    // once.
    fflush(nullptr);
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = fork();
        ASSERT_NE(writers[w], -1);
        if (writers[w] == 0) {
            // The gold tells whose save is read. The lists differ in length, 300 and 500 swords,
            // so a mix of the two saves would most likely not parse.
            p->gold = 1000 + w;
            p->swords.assign(300 + 200 * w, "a sword with a long name to make each save take a while");
            for (int i = 0; i < 150; ++i) p->saveProgress();
            // Leaves at once, without running the rest of the test, the fixture's clean-up or
            // gtest's report in the child.
            _exit(0);
        }
    }
    int reads = 0, broken = 0;
    // Reads in a tight loop until both writers have been collected, with at least one read
    // whatever the timing.
    for (int done = 0; done < 2;) {
        pugi::xml_document doc;
        std::string bytes = slurp(live());
        ++reads;
        // A text that does not parse counts as -1, and a missing Gold reads 0; neither is among
        // the accepted values 5, 1000 and 1001.
        int gold = doc.load_string(bytes.c_str()) ? doc.child("main").child("PlayerBonus").attribute("Gold").as_int()
                                                  : -1;
        if (gold != 5 && gold != 1000 && gold != 1001) ++broken;
        for (pid_t& w : writers)
            if (w > 0 && waitpid(w, nullptr, WNOHANG) == w) {
                // WNOHANG makes waitpid return 0 while the child runs. A collected child is set to
                // 0 so it is not waited for again, as waitpid with 0 would mean any child of the
                // process group.
                w = 0;
                ++done;
            }
    }
    EXPECT_EQ(broken, 0) << "of " << reads << " reads";
    // Either writer may have made the last rename, so both values are right, but the starting 5
    // must be gone.
    int gold = launch()->gold;
    EXPECT_TRUE(gold == 1000 || gold == 1001) << gold;
    EXPECT_TRUE(keptAside().empty());
}

TEST_F(ProfileTest, ExtraHeightFollowsTheScreen) {
    struct Case {
        eng::Size frame;
        // The frame is scaled to a width of 750 and 1334 is taken off the scaled height: 2340 *
        // 750 / 1080 = 1625 gives 291, and 1024 * 750 / 768 = 1000 gives -334. A frame of 0 by 0
        // gives 0 and must not lead to a division by zero.
        int extra;
    } cases[] = {{{1080, 2340}, 291}, {{750, 1334}, 0}, {{768, 1024}, -334}, {{0, 0}, 0}};
    for (const Case& c : cases) {
        eng::Director::instance().setFrameSize(c.frame);
        // The constructor works the heights out, so the frame size has to be set before the
        // profile is made.
        cProfile p;
        EXPECT_EQ(p.extraHeight, c.extra) << c.frame.width << "x" << c.frame.height;
        EXPECT_EQ(p.visibleHeight, 1334 + c.extra);
        EXPECT_FLOAT_EQ(p.strategySpeedFactor, 0.3f);
    }
}

TEST_F(ProfileTest, MusicControllerUsesAndSavesTheSwitches) {
    std::string quiet = kPackaged;
    quiet.replace(quiet.find("PlayMusic='true'"), 16, "PlayMusic='false'");
    package(quiet);
    auto p = launch();
    {
        // The controller is not handed a profile; it finds the launched one by itself, so p must
        // be alive here.
        cMusicControl control;
        EXPECT_FALSE(control.isMusicPlayEnable());
        EXPECT_TRUE(control.isSoundPlayEnable());
        // The call flips the switch and answers whether it is now muted: music was off and comes
        // on, giving false, while sound was on and goes off, giving true.
        EXPECT_FALSE(control.setMusicMute());
        EXPECT_TRUE(control.setSoundMute());
    }
    // Read back from disk without a saveProgress in the test, so the controller has saved both
    // changes.
    auto next = launch();
    EXPECT_TRUE(next->isMusicPlayEnable());
    EXPECT_FALSE(next->isSoundPlayEnable());
}

TEST_F(ProfileTest, AWriterKilledBeforeTheRenameLeavesTheLastSave) {
    package(kPackaged);
    auto p = launch();
    p->gold = 111;
    p->saveProgress();
    const std::string before = slurp(live());

    fflush(nullptr);
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // fork gave the child its own copy of memory: the new gold, the long list and the flag set
        // below do not reach the parent, whose profile still holds 111.
        p->gold = 222;
        p->swords.assign(500, "a much longer save than the last one");
        g_dieBeforeRename = true;
        p->saveProgress();
        _exit(3);  // the save returned: the hook never fired
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    // Status 0 comes only from the rename hook; 3 would mean that the save ended without calling
    // rename, and the checks below would then prove nothing.
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the child was to die between writing and renaming";
    // The new save had been written under its temporary name, and the killed child left it behind.
    // The live file was not touched, since only the rename would have replaced it.
    EXPECT_EQ(keptAside("datag.xml.tmp-").size(), 1u) << "it died with the new save written aside";
    EXPECT_EQ(slurp(live()), before);
    EXPECT_EQ(launch()->gold, 111);

    // The next save goes through despite the leftover.
    p->gold = 333;
    p->saveProgress();
    EXPECT_EQ(launch()->gold, 333);
}

}  // namespace
