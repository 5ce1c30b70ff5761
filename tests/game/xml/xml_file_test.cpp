// Finding, reading and saving XML files: the writable copy first, the packaged asset otherwise,
// and a save that is whole or nothing.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/resource.h>

#include <gtest/gtest.h>

#include "engine/files.h"
#include "game/xml/xml.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a directory tree of its own: content/hd/xml holds the packaged assets and data
// is the writable directory. SetUp points the shared eng::FileUtils at both before the test body
// runs, so a test places files with packaged() and copy() and then loads by name.
class XmlFiles : public ::testing::Test {
protected:
    void SetUp() override {
        base_ = fs::path(BT_SCRATCH) / "xml" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A run that stopped before TearDown may have left files here, and an old writable copy
        // would change which file a load finds.
        fs::remove_all(base_);
        fs::create_directories(base_ / "content" / "hd" / "xml");
        fs::create_directories(base_ / "data");
        eng::FileUtils& files = eng::FileUtils::instance();
        files.setContentRoot((base_ / "content").string());
        files.setSearchPaths({"hd"});
        files.setWritablePath((base_ / "data").string() + "/");
    }
    void TearDown() override { fs::remove_all(base_); }

    // The name keeps its directory here, so "xml/datag.xml" lands in content/hd/xml. copy() takes
    // the bare "datag.xml", because the writable copy lies directly in data.
    void packaged(const std::string& name, const std::string& text) { write(base_ / "content" / "hd" / name, text); }
    void copy(const std::string& name, const std::string& text) { write(data(name), text); }
    fs::path data(const std::string& name) const { return base_ / "data" / name; }

    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the caller goes on. The parent directory must exist already.
    static void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
    // A file that can't be opened reads as an empty string, so a comparison with real text also
    // shows that the file is there.
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::string mainValue(cXml* xml) { return xml->getElement("main").attribute("v").value(); }
    // The temporary files a save left in the data directory.
    size_t temporaries() const {
        size_t n = 0;
        // rfind with position 0 tests for a prefix, so "datag.xml" and "datag.xml.tmp" aren't
        // counted.
        for (const fs::directory_entry& e : fs::directory_iterator(base_ / "data"))
            if (e.path().filename().string().rfind("datag.xml.tmp-", 0) == 0) ++n;
        return n;
    }

    fs::path base_;
};

TEST_F(XmlFiles, WritableCopyComesFirstUnlessForced) {
    packaged("xml/datag.xml", "<main v=\"packaged\"/>");
    // No writable copy exists yet, so the load falls through to the packaged file. The same call
    // made after copy() finds the other one.
    cXml* before = cXml::loadXML("xml/datag.xml");
    EXPECT_EQ(mainValue(before), "packaged");
    delete before;

    copy("datag.xml", "<main v=\"copy\"/>");
    cXml* live = cXml::loadXML("xml/datag.xml", false);
    cXml* forced = cXml::loadXML("xml/datag.xml", true);
    EXPECT_EQ(mainValue(live), "copy");
    EXPECT_EQ(mainValue(forced), "packaged");
    // The handle keeps the name it was asked for, not the path of the file it opened.
    EXPECT_EQ(live->fileName(), "xml/datag.xml");
    delete live;
    delete forced;
}

TEST_F(XmlFiles, NameWithoutDirectoryIsLookedUpUnderItself) {
    copy("plain.xml", "<main v=\"copy\"/>");
    cXml* xml = cXml::loadXML("plain.xml");
    EXPECT_EQ(mainValue(xml), "copy");
    delete xml;
}

TEST_F(XmlFiles, MissingOrMalformedFileGivesAnEmptyHandle) {
    // Logo isn't closed, so the parse fails at the end tag of main. pugixml can keep the part of a
    // tree it built before an error, and the checks below require that none of it comes through
    // the handle.
    packaged("xml/broken.xml", "<main v=\"1\"><Logo></main>");
    packaged("xml/empty.xml", "");
    // An absent file, a broken one, one of zero bytes and an empty name all give a handle that
    // isn't null. A caller learns of the failure from getNode() or getElement(), and must still
    // delete the handle.
    for (const char* name : {"xml/none.xml", "xml/broken.xml", "xml/empty.xml", ""}) {
        cXml* xml = cXml::loadXML(name);
        ASSERT_NE(xml, nullptr) << name;
        EXPECT_EQ(xml->getNode("main"), nullptr) << name;
        EXPECT_FALSE(xml->getElement("main")) << name;
        delete xml;
    }
}

TEST_F(XmlFiles, GetNodeFindsTheFirstTopLevelElementExactly) {
    packaged("xml/two.xml", "<?xml version=\"1.0\"?><!-- c --><main v=\"1\"><inner/></main><main v=\"2\"/>");
    cXml* xml = cXml::loadXML("xml/two.xml");
    cXmlNode* node = xml->getNode("main");
    ASSERT_NE(node, nullptr);
    int v = 0;
    EXPECT_TRUE(node->getAtribute(v, "v"));
    EXPECT_EQ(v, 1);
    // The wrapper arrives with a count of one and belongs to the caller, who deletes it apart from
    // the document.
    EXPECT_EQ(node->refCount(), 1);
    EXPECT_EQ(xml->getNode("Main"), nullptr);
    EXPECT_EQ(xml->getNode("inner"), nullptr);  // top level only
    delete node;
    delete xml;
}

TEST_F(XmlFiles, AbsolutFileNameDropsTheFirstDirectory) {
    // The cut falls just after the first slash: "a/b/c.xml" keeps "b/c.xml", "/abs.xml" loses only
    // the slash, and "dir/" has nothing left. A name without a slash stays whole.
    const std::pair<const char*, const char*> cases[] = {
        {"xml/datag.xml", "datag.xml"}, {"datag.xml", "datag.xml"}, {"", ""},
        {"a/b/c.xml", "b/c.xml"},       {"/abs.xml", "abs.xml"},    {"dir/", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(cXml::getAbsolutFileName(c.first), c.second) << c.first;
}

TEST_F(XmlFiles, EachHandleTakesTheSingletonSlotAndDestroyingClearsIt) {
    cXml root;
    EXPECT_EQ(cSingleton<cXml>::m_this, &root);
    cXml* loaded = cSingleton<cXml>::m_this->loadXML("xml/none.xml");
    EXPECT_EQ(cSingleton<cXml>::m_this, loaded);
    delete loaded;
    // The slot holds one pointer and no history: root is still alive, but deleting the later
    // handle leaves null and doesn't bring root back.
    EXPECT_EQ(cSingleton<cXml>::m_this, nullptr);
}

TEST_F(XmlFiles, SaveWritesDeclarationAndTabsToTheWritableCopy) {
    packaged("xml/datag.xml", "<main Sound=\"true\"><Stats Coins=\"5\"><Boss id=\"1\"/></Stats></main>");
    cXml* xml = cXml::loadXML("xml/datag.xml");
    cXmlNode* main = xml->getNode("main");
    // The wrapper edits the tree that xml holds, so the save below writes this change without any
    // step to copy it back.
    ASSERT_TRUE(main->setAtribute(false, "Sound"));
    ASSERT_TRUE(xml->save());
    std::string text = read(data("datag.xml"));
    // Only the start of the text is compared. The packaged "true" has become "0", each level is
    // indented by one more tab, and the childless Boss closes itself.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\"?>\n<main Sound=\"0\">\n\t<Stats Coins=\"5\">\n\t\t<Boss id=\"1\" />\n",
                         0),
              0u)
        << text;
    EXPECT_EQ(temporaries(), 0u);
    delete main;
    delete xml;

    cXml* again = cXml::loadXML("xml/datag.xml");  // now the writable copy
    EXPECT_STREQ(again->getElement("main").attribute("Sound").value(), "0");
    delete again;
}

// A failed save keeps the last good file whole, leaves no temporary behind and says why.
TEST_F(XmlFiles, FailedSaveKeepsTheOldFile) {
    const std::string old = "<main v=\"old\"/>\n";
    copy("datag.xml", old);
    cXml* xml = cXml::loadXML("xml/datag.xml");
    xml->getElement("main").attribute("v").set_value("new");

    // The disk fills up in the middle of the write (a file size limit makes write() fail).
    std::string big(20000, 'x');
    // The padding alone is 20000 bytes against the limit of 4096 set below, so the document can't
    // fit.
    xml->getElement("main").append_attribute("pad").set_value(big.c_str());
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays as it was, which lets the process raise
    // the soft one again afterwards.
    small.rlim_cur = 4096;
    // Passing the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, write() returns an error instead and the save can report it.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    std::string problem;
    bool saved_ok = xml->save(&problem);
    // The limit and the handler belong to the whole process, so both are put back before any check
    // can write output or another test can write a file.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved_ok);
    EXPECT_NE(problem.find("File too large"), std::string::npos) << problem;
    EXPECT_EQ(read(data("datag.xml")), old);
    EXPECT_EQ(temporaries(), 0u);

    // The save is a directory: it stays one, and nothing is written.
    fs::rename(data("datag.xml"), data("kept.xml"));
    // The child makes it possible to tell that the directory survived with its contents, and
    // wasn't replaced by an empty one.
    fs::create_directories(data("datag.xml") / "inside");
    EXPECT_FALSE(xml->save(&problem));
    EXPECT_NE(problem.find("directory"), std::string::npos) << problem;
    EXPECT_TRUE(fs::exists(data("datag.xml") / "inside"));
    EXPECT_EQ(temporaries(), 0u);
    fs::remove_all(data("datag.xml"));
    fs::rename(data("kept.xml"), data("datag.xml"));

    // With room again the same document saves whole.
    EXPECT_TRUE(xml->save());
    EXPECT_NE(read(data("datag.xml")).find("v=\"new\""), std::string::npos);
    delete xml;
}

// Names a save could once have used, or an attacker could plant, never stand in its way: each
// write makes a file of its own, never opens an existing one and never follows a link.
TEST_F(XmlFiles, SaveUsesATemporaryFileOfItsOwn) {
    copy("datag.xml", "<main v=\"old\"/>");
    fs::path target = base_ / "elsewhere.txt";
    write(target, "not to be touched");
    // The link leads out of the data directory. Writing through it would change elsewhere.txt,
    // which is read back after the save.
    fs::create_symlink(target, data("datag.xml.tmp"));
    fs::create_directories(data("datag.xml.tmp-AAAAAA") / "keep");
    write(data("datag.xml.tmp-BBBBBB"), "a temporary of a writer that died");
    // An hour is taken off this file's time while the CCCCCC file keeps the present one. Both
    // names fit the temporary pattern, so age is what separates the file to clear from the file to
    // leave.
    auto old = fs::last_write_time(data("datag.xml.tmp-BBBBBB")) - std::chrono::hours(1);
    fs::last_write_time(data("datag.xml.tmp-BBBBBB"), old);
    write(data("datag.xml.tmp-CCCCCC"), "a writer still at work");

    cXml* xml = cXml::loadXML("xml/datag.xml");
    xml->getElement("main").attribute("v").set_value("new");
    ASSERT_TRUE(xml->save());
    delete xml;
    EXPECT_NE(read(data("datag.xml")).find("v=\"new\""), std::string::npos);
    EXPECT_EQ(read(target), "not to be touched");
    EXPECT_FALSE(fs::is_symlink(data("datag.xml")));
    EXPECT_TRUE(fs::exists(data("datag.xml.tmp-AAAAAA") / "keep")) << "not a file of ours";
    EXPECT_FALSE(fs::exists(data("datag.xml.tmp-BBBBBB"))) << "stale: cleared";
    EXPECT_TRUE(fs::exists(data("datag.xml.tmp-CCCCCC"))) << "recent: another writer's";
}

TEST_F(XmlFiles, SaveIntoAnUnusableDirectoryFails) {
    write(base_ / "afile", "not a directory");
    cXml* xml = cXml::loadXML("xml/none.xml");
    // The path runs through a regular file, so no directory can exist or be made below it. It is
    // set after the load, so only the save meets it.
    eng::FileUtils::instance().setWritablePath((base_ / "afile" / "sub").string() + "/");
    EXPECT_FALSE(xml->save());
    delete xml;
}

}  // namespace
