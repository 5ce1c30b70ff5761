// The content check reads the copies in the data directory, as the game does.
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "game/app/required_content_fixture.h"
#include "game/content/content_check.h"

namespace {

// --check-content reads what the game reads: the copy, not the packaged file it hides.
TEST_F(RequiredContent, TheContentCheckReadsTheCopies) {
    auto report = [] {
        std::ostringstream out;
        checkContent(out);
        return out.str();
    };
    const std::string broken = "xml/board.xml:1: file: does not parse";
    EXPECT_EQ(report().find(broken), std::string::npos);
    write(copy("board.xml"), "<Board");
    EXPECT_NE(report().find(broken), std::string::npos);
}

}  // namespace
