#pragma once
// A scratch content root holding copies of the built xml and levels folders, and an empty data
// directory beside it, for tests of what the game reads and checks at start.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/files.h"

class RequiredContent : public ::testing::Test {
protected:
    void SetUp() override {
        base = std::filesystem::path(BT_SCRATCH) / "required" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(base);
        std::filesystem::create_directories(base / "data");
        for (const char* dir : {"xml", "levels"}) {
            std::filesystem::create_directories(base / "content" / "hd" / dir);
            std::filesystem::copy(std::filesystem::path(BT_ASSETS) / "hd" / dir, base / "content" / "hd" / dir,
                                  std::filesystem::copy_options::recursive);
        }
        eng::FileUtils& files = eng::FileUtils::instance();
        files.setContentRoot((base / "content").string());
        files.setSearchPaths({""});
        files.setWritablePath((base / "data").string());
    }
    void TearDown() override { std::filesystem::remove_all(base); }

    static void write(const std::filesystem::path& p, const std::string& text) {
        std::ofstream(p, std::ios::binary) << text;
    }
    std::filesystem::path packaged(const std::string& name) const { return base / "content" / "hd" / name; }
    std::filesystem::path copy(const std::string& name) const { return base / "data" / name; }

    std::filesystem::path base;
};
