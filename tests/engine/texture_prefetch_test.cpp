// Textures decoded in the background ahead of use: they join the cache exactly as addImage would
// have made them, and files that do not decode are left for addImage to refuse as usual.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/files.h"
#include "engine/png.h"
#include "engine/ref.h"
#include "engine/texture.h"

using namespace eng;

namespace {

struct TexturePrefetchTest : ::testing::Test {
    std::string dir = std::string(BT_SCRATCH) + "/texture_prefetch";
    std::vector<std::string> savedPaths = FileUtils::instance().searchPaths();

    void SetUp() override {
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(writePNG(dir + "/two.png", 2, 1, {255, 0, 0, 255, 0, 255, 0, 128}));
        std::ofstream(dir + "/fake.png") << "not an image";
        FileUtils::instance().setSearchPaths({dir});
        TextureCache::instance().clear();
    }
    void TearDown() override {
        TextureCache::instance().clear();
        AutoreleasePool::current().drain();
        FileUtils::instance().setSearchPaths(savedPaths);
    }
};

TEST_F(TexturePrefetchTest, PrefetchedFileIsTheTextureAddImageReturns) {
    std::vector<uint8_t> bytes = FileUtils::instance().getData(dir + "/two.png");
    std::vector<uint8_t> direct = Texture::createFromPNG(bytes)->pixels();

    TextureCache& cache = TextureCache::instance();
    cache.prefetch({dir + "/two.png", dir + "/two.png", ""});
    Texture* tex = cache.addImage("two.png");
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(cache.count(), 1u);
    EXPECT_EQ(tex->width(), 2);
    EXPECT_EQ(tex->pixels(), direct);
    EXPECT_EQ(tex->sourceFile(), dir + "/two.png");
    EXPECT_EQ(tex->refCount(), 2);  // as from addImage itself: the pool's and the cache's

    cache.prefetch({dir + "/two.png"});  // already cached: nothing to do
    EXPECT_EQ(cache.addImage("two.png"), tex);
    EXPECT_EQ(cache.count(), 1u);
}

TEST_F(TexturePrefetchTest, FilesThatDoNotDecodeAreLeftForAddImage) {
    TextureCache& cache = TextureCache::instance();
    cache.prefetch({dir + "/fake.png", dir + "/absent.png"});
    EXPECT_EQ(cache.addImage("fake.png"), nullptr);
    EXPECT_EQ(cache.addImage("absent.png"), nullptr);
    EXPECT_EQ(cache.count(), 0u);
}

TEST_F(TexturePrefetchTest, ClearWaitsForTheWorkAndDropsIt) {
    TextureCache& cache = TextureCache::instance();
    cache.prefetch({dir + "/two.png"});
    cache.clear();
    EXPECT_EQ(cache.count(), 0u);
}

}  // namespace
