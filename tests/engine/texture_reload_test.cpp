// Cached textures are decoded from their file when first asked for, let their pixels go once the
// backend holds them and read them again from the file; textures made from memory keep theirs.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/png.h"
#include "engine/texture.h"

#include "engine/texture_fixture.h"

using namespace eng;
using namespace enginefixture;

namespace {

using TextureReloadTest = TextureFolderTest;

TEST_F(TextureReloadTest, ReleasedPixelsOfAFileTextureComeBackTheSame) {
    Texture* tex = TextureCache::instance().addImage("two.png");
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->sourceFile(), dir + "/two.png");
    std::vector<uint8_t> before = tex->pixels();
    tex->releasePixels();
    EXPECT_EQ(tex->pixels(), before);
    EXPECT_EQ(before[4 + 1], 128);  // still premultiplied
}

TEST_F(TextureReloadTest, TexturesFromMemoryKeepTheirPixels) {
    Texture* tex = Texture::createFromRGBA(2, 1, straight.data());
    ASSERT_NE(tex, nullptr);
    tex->releasePixels();
    EXPECT_EQ(tex->pixels().size(), 8u);
}

TEST_F(TextureReloadTest, AFileThatChangedSizeLeavesTheTextureWithoutPixels) {
    Texture* tex = TextureCache::instance().addImage("two.png");
    ASSERT_NE(tex, nullptr);
    tex->releasePixels();
    ASSERT_TRUE(writePNG(dir + "/two.png", 1, 1, {1, 2, 3, 255}));
    EXPECT_TRUE(tex->pixels().empty());
    EXPECT_TRUE(tex->sourceFile().empty());  // said once, not tried again each frame
    EXPECT_EQ(tex->width(), 2);
}

TEST_F(TextureReloadTest, AFileDamagedPastItsHeaderIsNamedWhenFirstDrawn) {
    // The signature and the size chunk are whole; the pixel data is cut.
    std::filesystem::resize_file(dir + "/two.png", 45);
    testing::internal::CaptureStderr();
    Texture* tex = TextureCache::instance().addImage("two.png");
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width(), 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "nothing decoded yet";
    testing::internal::CaptureStderr();
    EXPECT_TRUE(tex->pixels().empty());
    EXPECT_TRUE(tex->pixels().empty());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "texture: " + dir + "/two.png is not a readable PNG image\n");
}

}  // namespace
