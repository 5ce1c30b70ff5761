// The pictures decoded ahead of the window are the very ones the first screens load (the preload
// screen, then everything the hand-over builds): found under the same paths, so none is decoded a
// second time and none is left for the first frames to decode.
#include <gtest/gtest.h>

#include "engine/files.h"
#include "engine/texture.h"
#include "game/app/preload.h"
#include "tests/support/game_fixture.h"

namespace {

class PrefetchStartScreen : public GameFixture {
protected:
    void SetUp() override {}
};

TEST_F(PrefetchStartScreen, DecodesEveryPictureTheFirstScreensLoad) {
    eng::FileUtils& files = eng::FileUtils::instance();
    files.setContentRoot(BT_ASSETS);
    files.setSearchPaths({});  // as the host leaves them before launch
    eng::TextureCache& cache = eng::TextureCache::instance();
    cache.clear();

    prefetchStartScreen();
    cache.addImage("");  // the cache's next use takes the decoded pictures in
    size_t prefetched = cache.count();
    EXPECT_GT(prefetched, 40u) << "the preload screen's, the menus', the HUD's, the clips' and the ships' pictures";

    startGame();
    EXPECT_EQ(cache.count(), prefetched) << "the title screen and everything behind it found their pictures decoded";
}

}  // namespace
