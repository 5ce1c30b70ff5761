#pragma once
// A test over the built content (search paths "" and "hd" below it) with a scratch folder of its
// own, and the file settings it found put back afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/files.h"
#include "engine/ref.h"
#include "engine/texture.h"

namespace enginefixture {

class ContentTest : public ::testing::Test {
protected:
    // BT_SCRATCH/<suite>/<test>: test cases run as parallel processes.
    std::string dir;

    void SetUp() override {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::string(BT_SCRATCH) + "/" + info->test_suite_name() + "/" + info->name();
        eng::Director::instance().reset();
        eng::FileUtils& f = eng::FileUtils::instance();
        savedRoot_ = f.contentRoot();
        savedPaths_ = f.searchPaths();
        f.setContentRoot(BT_ASSETS);
        f.setSearchPaths({"", "hd"});
        std::error_code ignored;
        std::filesystem::create_directories(dir, ignored);
        ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    }
    void TearDown() override {
        eng::AutoreleasePool::current().drain();
        eng::TextureCache::instance().clear();
        eng::FileUtils::instance().setContentRoot(savedRoot_);
        eng::FileUtils::instance().setSearchPaths(savedPaths_);
    }

private:
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
};

}  // namespace enginefixture
