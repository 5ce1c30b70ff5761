// Files: the search order below the content root, absolute names, reading, the writable path.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "engine/files.h"

using namespace eng;

namespace {

// SetUp deletes this directory with all it holds, so nothing that must outlast a test belongs
// here.
const std::string kScratch = std::string(BT_SCRATCH) + "/files";

// The stream is a temporary, closed at the end of the statement, so the file is complete before
// the next line reads it. Directories are not created.
void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A path that does not exist gives false, just like one that names a plain file.
bool isDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Sets an environment variable for one test and puts the old value back.
class EnvVar {
public:
    // The old value is copied before the change, because the pointer from getenv may not survive
    // setenv. A null value removes the variable for the test.
    EnvVar(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        if (had_) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // A variable that was unset before is removed again rather than left behind as an empty one.
    ~EnvVar() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; string literals do.
    const char* name_;
    bool had_ = false;
    std::string old_;
};

// FileUtils is a single shared object, so its root and search paths are saved here and put back
// after each test.
struct FilesTest : ::testing::Test {
    void SetUp() override {
        FileUtils& f = FileUtils::instance();
        savedRoot = f.contentRoot();
        savedPaths = f.searchPaths();
        // The commands are joined with &&, so a failure in either one makes the status nonzero and
        // stops the test.
        std::string cmd = "rm -rf '" + kScratch + "' && mkdir -p '" + kScratch + "/root/hd' '" + kScratch + "/other'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        // The same name exists in two places with different contents, so the path found tells
        // which search path won.
        writeFile(kScratch + "/root/both.txt", "root");
        writeFile(kScratch + "/root/hd/both.txt", "hd");
        writeFile(kScratch + "/root/hd/only_hd.txt", "only hd");
        writeFile(kScratch + "/other/elsewhere.txt", "abs");
        f.setContentRoot(kScratch + "/root");
    }
    void TearDown() override {
        FileUtils& f = FileUtils::instance();
        f.setContentRoot(savedRoot);
        f.setSearchPaths(savedPaths);
        f.setWritablePath("");
    }
    std::string savedRoot;
    std::vector<std::string> savedPaths;
};

}  // namespace

TEST_F(FilesTest, SearchPathsInOrder) {
    FileUtils& f = FileUtils::instance();
    const std::string root = kScratch + "/root";
    struct Case {
        std::vector<std::string> paths;
        std::string name;
        std::string found;
    };
    // Order decides: with "hd" listed first, both.txt comes from root/hd, and with "hd" last it
    // comes from the root. A search path may itself be absolute, and an absolute name is not
    // looked up below the search paths.
    const Case cases[] = {
        {{"", "hd"}, "both.txt", root + "/both.txt"},
        {{"hd", ""}, "both.txt", root + "/hd/both.txt"},
        {{"", "hd"}, "only_hd.txt", root + "/hd/only_hd.txt"},
        {{"", "hd"}, "missing.txt", ""},
        {{"", "hd"}, "hd", ""},  // a directory is not a file
        {{"", kScratch + "/other"}, "elsewhere.txt", kScratch + "/other/elsewhere.txt"},
        {{}, "both.txt", root + "/both.txt"},  // no paths at all: the root still answers
        {{"hd"}, kScratch + "/other/elsewhere.txt", kScratch + "/other/elsewhere.txt"},
        {{"hd"}, kScratch + "/other/missing.txt", ""},
    };
    for (const Case& c : cases) {
        f.setSearchPaths(c.paths);
        EXPECT_EQ(f.fullPathForFilename(c.name), c.found) << c.name;
        // The existence check must agree with the lookup in every row, directories included.
        EXPECT_EQ(f.isFileExist(c.name), !c.found.empty()) << c.name;
    }
}

// Names found are remembered: a new root or new paths must still be searched afresh, and a name
// missing once is looked for again.
TEST_F(FilesTest, LookupsFollowTheRootAndPathsOfTheMoment) {
    FileUtils& f = FileUtils::instance();
    const std::string root = kScratch + "/root";
    f.setSearchPaths({"hd"});
    // The file of this name in "other" is out of reach here, so this is a miss. Had the miss been
    // remembered, the file written next would not be found.
    EXPECT_EQ(f.fullPathForFilename("elsewhere.txt"), "");
    writeFile(root + "/hd/elsewhere.txt", "late");
    EXPECT_EQ(f.fullPathForFilename("elsewhere.txt"), root + "/hd/elsewhere.txt");
    f.setContentRoot(kScratch);
    f.setSearchPaths({"other"});
    // root/hd/elsewhere.txt still exists, so an answer kept from the old root would show up here
    // as the wrong path.
    EXPECT_EQ(f.fullPathForFilename("elsewhere.txt"), kScratch + "/other/elsewhere.txt");
    f.setContentRoot(root);
    f.setSearchPaths({""});
    EXPECT_EQ(f.fullPathForFilename("only_hd.txt"), "");
    f.addSearchPath("hd");
    EXPECT_EQ(f.fullPathForFilename("only_hd.txt"), root + "/hd/only_hd.txt");
    f.setContentRoot(kScratch + "/other");
    // The search path "hd" is still set, but the new root has no such directory.
    EXPECT_EQ(f.fullPathForFilename("only_hd.txt"), "");
}

TEST_F(FilesTest, ReadingWholeFiles) {
    FileUtils& f = FileUtils::instance();
    f.setSearchPaths({"", "hd"});
    EXPECT_EQ(f.getString("only_hd.txt"), "only hd");
    EXPECT_TRUE(f.getData("missing.txt").empty());
    std::string big(200000, 'x');
    // A reader that stops at a zero byte would return 150000 bytes instead of 200000.
    big[150000] = '\0';  // binary-safe
    writeFile(kScratch + "/root/big.bin", big);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(f.readFile(kScratch + "/root/big.bin", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), big);
    // Opening a directory must count as failure. The buffer still holds the big file at this
    // point, so a failed read has to empty it.
    EXPECT_FALSE(f.readFile(kScratch + "/root", bytes));
    EXPECT_TRUE(bytes.empty());

    // The start of a file: no more than asked for, the whole when it is shorter, and its length.
    size_t size = 0;
    // Asks for 1000 bytes and gets just those, while size reports the full 200000.
    ASSERT_TRUE(f.readFileStart(kScratch + "/root/big.bin", 1000, bytes, &size));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), big.substr(0, 1000));
    EXPECT_EQ(size, big.size());
    // 1 << 20 is 1048576, more than the file has, so the whole file comes back without an error.
    ASSERT_TRUE(f.readFileStart(kScratch + "/root/big.bin", 1 << 20, bytes, &size));
    EXPECT_EQ(bytes.size(), big.size());
    EXPECT_FALSE(f.readFileStart(kScratch + "/root/none.bin", 10, bytes, &size));
}

TEST_F(FilesTest, WritablePath) {
    FileUtils& f = FileUtils::instance();
    struct Case {
        const char* what;
        std::string xdg, home;  // empty: unset
        std::string chosen;
        std::string expected;
    };
    // The rows show the precedence: a chosen path, then an absolute XDG_DATA_HOME, then HOME. In
    // the second row HOME names a useless directory, so the expected result can only come from the
    // XDG variable.
    const Case cases[] = {
        {"chosen, slash added, levels made", "", "", kScratch + "/a/b/c", kScratch + "/a/b/c/"},
        {"XDG data home", kScratch + "/xdg", "/nonexistent", "", kScratch + "/xdg/bladetide/"},
        {"relative XDG is ignored", "relative", kScratch + "/home", "", kScratch + "/home/.local/share/bladetide/"},
        {"home", "", kScratch + "/home2", "", kScratch + "/home2/.local/share/bladetide/"},
    };
    for (const Case& c : cases) {
        // Both objects last until the end of the loop body, so the variables hold while the path
        // is set and read, and are restored before the next row.
        EnvVar xdg("XDG_DATA_HOME", c.xdg.empty() ? nullptr : c.xdg.c_str());
        EnvVar home("HOME", c.home.empty() ? nullptr : c.home.c_str());
        f.setWritablePath(c.chosen);
        EXPECT_EQ(f.writablePath(), c.expected) << c.what;
        // SetUp emptied the scratch directory, so these levels exist only because FileUtils made
        // them.
        EXPECT_TRUE(isDirectory(c.expected)) << c.what;
    }
}
