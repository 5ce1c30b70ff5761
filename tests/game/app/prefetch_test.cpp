// The preload screen's pictures decoded ahead of the window are the very ones the screen loads:
// found under the same paths, so none is decoded a second time.
#include <gtest/gtest.h>

#include "engine/director.h"
#include "engine/files.h"
#include "engine/ref.h"
#include "engine/texture.h"
#include "game/app/preload.h"

namespace {

TEST(PrefetchStartScreen, DecodesEveryPictureTheScreenLoadsAndNothingElse)
{
    eng::FileUtils& files = eng::FileUtils::instance();
    std::vector<std::string> savedPaths = files.searchPaths();
    files.setContentRoot(BT_ASSETS);
    files.setSearchPaths({""});  // as the host leaves them before launch
    eng::TextureCache& cache = eng::TextureCache::instance();
    cache.clear();

    prefetchStartScreen();
    cache.addImage("");  // the cache's next use takes the decoded pictures in
    size_t prefetched = cache.count();
    EXPECT_EQ(prefetched, 6u);  // sky, glints, glitter, gull, waves, logo

    files.setSearchPaths({"", "hd"});  // as the game sets them at launch
    eng::Director::instance().setFrameSize(eng::Size(750, 1334));
    eng::Scene* scene = createStartScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(cache.count(), prefetched);

    eng::AutoreleasePool::current().drain();
    cache.clear();
    files.setSearchPaths(savedPaths);
}

}  // namespace
