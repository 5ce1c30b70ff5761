#pragma once
// The texture cache over a scratch folder of the suite's own as the only search path, holding
// two.png, and an empty cache on both sides of each test.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/png.h"
#include "engine/ref.h"
#include "engine/texture.h"

namespace enginefixture {

class TextureFolderTest : public ::testing::Test {
protected:
    // BT_SCRATCH/<suite>.
    std::string dir = std::string(BT_SCRATCH) + "/" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
    // two.png's pixels, straight alpha: opaque red, then half-covered green.
    const std::vector<uint8_t> straight = {255, 0, 0, 255, 0, 255, 0, 128};

    void SetUp() override {
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(eng::writePNG(dir + "/two.png", 2, 1, straight));
        eng::FileUtils::instance().setSearchPaths({dir});
        eng::TextureCache::instance().clear();
    }
    void TearDown() override {
        eng::TextureCache::instance().clear();
        eng::AutoreleasePool::current().drain();
        eng::FileUtils::instance().setSearchPaths(savedPaths_);
    }

private:
    std::vector<std::string> savedPaths_ = eng::FileUtils::instance().searchPaths();
};

}  // namespace enginefixture
