// The content the game cannot start without, looked at before a window opens, and the copies in
// the data directory that stand in for packaged files.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/files.h"
#include "game/app/required_content.h"
#include "game/app/required_content_fixture.h"
#include "support/run_program.h"

namespace fs = std::filesystem;

namespace {

TEST_F(RequiredContent, ShippedContentPasses) {
    std::string message;
    EXPECT_TRUE(checkRequiredContent(message)) << message;
    EXPECT_TRUE(replacedContent().empty());
}

TEST_F(RequiredContent, BrokenFileIsNamedWithItsProblem) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: the file is removed
        const char* problem;
    } cases[] = {
        {"xml/preload.xml", "", "empty"},
        {"xml/preload.xml", "<main><Logo Texture='a.png'>", "not well-formed XML"},
        {"xml/preload.xml", "\x89PNG\r\n\x1a\n garbage", "not well-formed XML"},
        {"xml/preload.xml", "<Board/>", "no <main> element at the top (found <Board>)"},
        {"xml/board.xml", "<main/>", "no <Board> element at the top (found <main>)"},
        {"levels/levels.xml", nullptr, "missing"},
        {"xml/mainmenu.xml", "   ", "not well-formed XML"},
        // The save's defaults are needed even with a live save beside them.
        {"xml/datag.xml", nullptr, "missing"},
        {"xml/datag.xml", "<main", "not well-formed XML"},
    };
    fs::copy_file(packaged("xml/datag.xml"), copy("datag.xml"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + (c.text ? c.text : "(removed)"));
        fs::path file = packaged(c.name);
        std::string good;
        {
            std::ifstream in(file, std::ios::binary);
            good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        if (c.text)
            write(file, c.text);
        else
            fs::remove(file);
        std::string message;
        EXPECT_FALSE(checkRequiredContent(message));
        std::string where = c.text ? file.string() : std::string(c.name);
        EXPECT_EQ(message.rfind(where + ": " + c.problem, 0), 0u) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos);
        write(file, good);
    }
}

// A copy in the data directory is what the game reads: it is checked and named.
TEST_F(RequiredContent, CopiesInTheDataDirectoryAreCheckedAndNamed) {
    write(copy("board.xml"), "<Board></Board>");
    write(copy("datag.xml"), "<main/>");  // the save belongs there
    std::vector<std::string> replaced = replacedContent();
    ASSERT_EQ(replaced.size(), 1u);
    EXPECT_EQ(replaced[0], copy("board.xml").string() + " (in place of the packaged xml/board.xml)");
    std::string message;
    EXPECT_TRUE(checkRequiredContent(message)) << message;

    write(copy("preload.xml"), "");
    EXPECT_FALSE(checkRequiredContent(message));
    EXPECT_EQ(message, copy("preload.xml").string() + ": empty");
    EXPECT_EQ(replacedContent().size(), 2u);
}

// As a user meets it: one line naming the file, exit 1, before any window.
TEST_F(RequiredContent, TheProgramRefusesBrokenContentWithOneLine) {
    write(packaged("xml/preload.xml"), "<main><Logo");
    runprogram::Outcome run = runprogram::runProgram({"--headless", "--frames", "1", "--assets",
                                                      (base / "content").string(), "--data-dir",
                                                      (base / "data").string()},
                                                     runprogram::scratchFolder("required_cli"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("bladetide: " + packaged("xml/preload.xml").string() + ": not well-formed XML (", 0), 0u)
        << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

}  // namespace
