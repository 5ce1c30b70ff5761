// The pictures decoded ahead of the window are the very ones the first screens load (the preload
// screen and the title screen): found under the same paths, so none is decoded a second time,
// while the screens not shown yet are left to decode when first drawn.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/clock.h"
#include "engine/files.h"
#include "engine/texture.h"
#include "game/app/preload.h"
#include "tests/support/game_fixture.h"

namespace {

class PrefetchStartScreen : public GameFixture {
protected:
    void SetUp() override {}

    // The textures the cache holds once the game has started, with or without the prefetch.
    size_t texturesAfterStart(bool prefetch, size_t& prefetched) {
        eng::FileUtils& files = eng::FileUtils::instance();
        files.setContentRoot(BT_ASSETS);
        files.setSearchPaths({});  // as the host leaves them before launch
        eng::TextureCache& cache = eng::TextureCache::instance();
        cache.clear();
        if (prefetch) prefetchStartScreen();
        cache.addImage("");  // the cache's next use takes the decoded pictures in
        prefetched = cache.count();
        startGame();
        size_t all = cache.count();
        stopGame();
        return all;
    }
};

TEST_F(PrefetchStartScreen, DecodesThePicturesOfTheFirstScreensOnly) {
    size_t none = 0, prefetched = 0;
    size_t withoutPrefetch = texturesAfterStart(false, none);
    size_t withPrefetch = texturesAfterStart(true, prefetched);
    EXPECT_EQ(none, 0u);
    EXPECT_GT(prefetched, 10u) << "the preload screen's and the title screen's pictures";
    EXPECT_LT(prefetched, withoutPrefetch / 2) << "the menus not shown yet, the HUD, the clips and the ships wait";
    EXPECT_EQ(withPrefetch, withoutPrefetch) << "every prefetched picture is found under the path the game asks for";
}

// The daily calendar's pictures are decoded ahead only when it will come up: on a first launch
// and on a new day, not on a later launch the same day.
TEST_F(PrefetchStartScreen, DecodesTheCalendarOnlyWhenItComes) {
    eng::FileUtils& files = eng::FileUtils::instance();
    files.setContentRoot(BT_ASSETS);
    files.setSearchPaths({});
    std::string dir = std::string(BT_SCRATCH) + "/prefetch_calendar";
    std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str());
    files.setWritablePath(dir);
    pugi::xml_document packaged;
    ASSERT_TRUE(packaged.load_file((std::string(BT_ASSETS) + "/hd/xml/datag.xml").c_str()));
    auto prefetchedWith = [&](const char* save) {
        std::remove((dir + "/datag.xml").c_str());
        if (save) {
            pugi::xml_document doc;
            doc.reset(packaged);
            doc.child("main").child("PlayerBonus").attribute("TimeWaitDayBonus").set_value(save);
            doc.save_file((dir + "/datag.xml").c_str());
        }
        eng::TextureCache& cache = eng::TextureCache::instance();
        cache.clear();
        prefetchStartScreen();
        cache.addImage("");
        return cache.count();
    };
    const std::string now = std::to_string(eng::wallClock()), yesterday = std::to_string(eng::wallClock() - 90000);
    size_t firstLaunch = prefetchedWith(nullptr), today = prefetchedWith(now.c_str());
    size_t newDay = prefetchedWith(yesterday.c_str()), unreadable = prefetchedWith("x");
    EXPECT_GE(firstLaunch, today + 5) << "the calendar's panel, cells, chest and buttons";
    EXPECT_EQ(newDay, firstLaunch);
    EXPECT_EQ(unreadable, firstLaunch) << "a stamp the game reads as none brings the calendar";
    eng::TextureCache::instance().clear();
}

}  // namespace
