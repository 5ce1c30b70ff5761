// A content root given relative to the working folder works as an absolute one: files found
// beside another by full path (a bitmap font's page image) are found too.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/files.h"
#include "engine/label.h"
#include "engine/ref.h"
#include "engine/texture.h"
#include "host/core/setup.h"

namespace fs = std::filesystem;

TEST(RelativeContentRoot, ABitmapFontFindsItsPage) {
    HostOptions o;
    std::string relative = fs::relative(BT_ASSETS, fs::current_path()).string();
    ASSERT_FALSE(fs::path(relative).is_absolute());
    setUpFilesAndRandomness(o, relative, "");
    eng::FileUtils& files = eng::FileUtils::instance();
    EXPECT_TRUE(fs::path(files.contentRoot()).is_absolute()) << files.contentRoot();
    files.setSearchPaths({"hd"});
    eng::TextureCache::instance().clear();

    eng::Label* label = eng::Label::createBMFont("fonts/digits.fnt", "x250");
    EXPECT_GT(label->contentSize().width, 0) << "the font's page was not found: its text is blank";
    eng::AutoreleasePool::current().drain();
    eng::TextureCache::instance().clear();
    files.setContentRoot(BT_ASSETS);
}
