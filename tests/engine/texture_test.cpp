// Textures: premultiplied pixels, parameters, and the cache's look-up, identity and refusals.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/files.h"
#include "engine/texture.h"

#include "engine/texture_fixture.h"

using namespace eng;
using namespace enginefixture;

namespace {

// Builds textures from literal RGBA bytes, from callbacks and through the cache, then compares
// sizes, pixel bytes, filter values and reference counts with figures worked out by hand. The
// plain tests touch no files and drain the autorelease pool themselves, as they have no fixture to
// do it. The cache tests inherit their folder, search path and clean-up from the shared one. Cache
// and pool are shared by the whole process, so a texture left in either would outlive its test.
TEST(Texture, PixelsArePremultiplied) {
    const uint8_t straight[] = {255, 128, 0, 255, 255, 128, 0, 128, 200, 100, 50, 0};
    Texture* tex = Texture::createFromRGBA(3, 1, straight);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width(), 3);
    EXPECT_EQ(tex->height(), 1);
    // Each colour byte is scaled by alpha / 255: at alpha 128, 255 becomes 128 and 128 becomes 64,
    // while alpha 0 wipes 200, 100, 50 to zeros.
    EXPECT_EQ(tex->pixels(), (std::vector<uint8_t>{255, 128, 0, 255, 128, 64, 0, 128, 0, 0, 0, 0}));
    EXPECT_EQ(Texture::createFromRGBA(0, 4, straight), nullptr);
    EXPECT_EQ(Texture::createFromRGBA(1, 1, nullptr), nullptr);
    AutoreleasePool::current().drain();
}

// A made texture draws its pixels only when they are asked for, again after the backend let them
// go, and an image of the wrong size cannot overrun it.
TEST(Texture, DeferredPixelsAreMadeWhenNeededAndMadeAgainAfterRelease) {
    // Both this counter and the image are captured by reference, so they must outlive the last
    // pixels() call that may run the callback.
    int made = 0;
    Texture::Image image{2, 1, {255, 0, 0, 255, 255, 255, 255, 128}};
    Texture* tex = Texture::createDeferred(2, 1, [&] {
        ++made;
        return image;
    });
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->size(), Size(2, 1));
    // The size comes from the arguments alone; asking for it must not run the callback.
    EXPECT_EQ(made, 0);
    const std::vector<uint8_t> premultiplied{255, 0, 0, 255, 128, 128, 128, 128};
    EXPECT_EQ(tex->pixels(), premultiplied);
    EXPECT_EQ(tex->pixels(), premultiplied);
    EXPECT_EQ(made, 1);
    tex->releasePixels();
    EXPECT_EQ(tex->pixels(), premultiplied);
    EXPECT_EQ(made, 2);

    // Pixels outside the texture are dropped and places without a source stay transparent. The 3 x
    // 1 image loses its third pixel instead of spilling it into the second row.
    struct Case {
        Texture::Image image;
        std::vector<uint8_t> expected;  // a 2 x 2 texture
    } cases[] = {
        {{1, 1, {9, 9, 9, 255}}, {9, 9, 9, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {{3, 1, {1, 1, 1, 255, 2, 2, 2, 255, 3, 3, 3, 255}}, {1, 1, 1, 255, 2, 2, 2, 255, 0, 0, 0, 0, 0, 0, 0, 0}},
        {{4, 4, {}}, std::vector<uint8_t>(16, 0)},  // claims pixels it does not have
        {{}, std::vector<uint8_t>(16, 0)},
    };
    for (const Case& c : cases) {
        Texture* odd = Texture::createDeferred(2, 2, [&] { return c.image; });
        EXPECT_EQ(odd->pixels(), c.expected) << c.image.width << "x" << c.image.height;
    }
    EXPECT_EQ(Texture::createDeferred(0, 1, [&] { return image; }), nullptr);
    AutoreleasePool::current().drain();
}

TEST(Texture, ParametersStartLinearClampedAndMarkChanges) {
    const uint8_t px[] = {1, 2, 3, 4};
    Texture* tex = Texture::createFromRGBA(1, 1, px);
    EXPECT_EQ(tex->minFilter(), uint32_t(kLinear));
    EXPECT_EQ(tex->wrapS(), uint32_t(kClampToEdge));
    // Cleared by hand, so the true seen below can only come from setTexParameters.
    tex->paramsDirty = false;  // as after an upload
    tex->setTexParameters(0x2601, 0x2601, 0x2901, 0x2901);
    EXPECT_TRUE(tex->paramsDirty);
    EXPECT_EQ(tex->magFilter(), uint32_t(kLinear));
    EXPECT_EQ(tex->wrapS(), uint32_t(kRepeat));
    EXPECT_EQ(tex->wrapT(), uint32_t(kRepeat));
    AutoreleasePool::current().drain();
}

// Beside two.png, a file that is no image and one cut off half way.
struct TextureCacheTest : TextureFolderTest {
    void SetUp() override {
        // A failed ASSERT in the base SetUp returns from that function only; the wrapper makes
        // this one stop too, before it reads two.png.
        ASSERT_NO_FATAL_FAILURE(TextureFolderTest::SetUp());
        std::ofstream(dir + "/fake.png") << "not an image";
        std::vector<uint8_t> cut = FileUtils::instance().getData(dir + "/two.png");
        cut.resize(cut.size() / 2);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a test opens it.
        std::ofstream(dir + "/cut.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(cut.data()), long(cut.size()));
    }
};

TEST_F(TextureCacheTest, SameFileIsTheSameRetainedTexture) {
    Texture* first = TextureCache::instance().addImage("two.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width(), 2);
    EXPECT_EQ(first->pixels()[4 + 3], 128);
    EXPECT_EQ(TextureCache::instance().addImage("two.png"), first);
    EXPECT_EQ(TextureCache::instance().count(), 1u);
    // The creator's reference went to the pool; the cache holds its own.
    EXPECT_EQ(first->refCount(), 2);
}

TEST_F(TextureCacheTest, MissingOrUndecodableFilesGiveNoneAndAreNamedOnce) {
    testing::internal::CaptureStderr();
    for (int round = 0; round < 2; ++round)
        for (const char* name : {"", "never_drawn.png", "fake.png", "cut.png"})
            EXPECT_EQ(TextureCache::instance().addImage(name), nullptr) << name;
    // Eight calls give three lines: the second round is silent, and the empty name is refused
    // without a word.
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(TextureCache::instance().count(), 0u);
    const std::string lines[] = {"texture: never_drawn.png not found\n",
                                 "texture: " + dir + "/fake.png is not a readable PNG image\n",
                                 "texture: " + dir + "/cut.png is not a readable PNG image\n"};
    std::string expected;
    for (const std::string& line : lines) expected += line;
    EXPECT_EQ(said, expected);
}

TEST_F(TextureCacheTest, AddAndClearBalanceReferences) {
    const uint8_t px[] = {1, 2, 3, 4};
    Texture* tex = Texture::createFromRGBA(1, 1, px);
    tex->retain();  // the test's own hold, so the count can be read after clear
    TextureCache::instance().add("label", tex);
    // Adding the same texture under the same key again must not take a second reference.
    TextureCache::instance().add("label", tex);
    EXPECT_EQ(TextureCache::instance().count(), 1u);
    EXPECT_EQ(tex->refCount(), 3);  // pool, test, cache
    TextureCache::instance().clear();
    EXPECT_EQ(tex->refCount(), 2);
    // Gives back the test's hold; the pool's reference goes when TearDown drains it.
    tex->release();
}

}  // namespace
