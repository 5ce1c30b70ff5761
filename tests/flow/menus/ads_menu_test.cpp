// The promotion pages: dots, and a row that follows the finger and snaps one page at a time.
#include <cmath>

#include "game/menus/ads_menu.h"
#include "game/widgets/button.h"
#include "tests/flow/menus/menu_fixture.h"

namespace {

// Each test starts with these pages already open, reached by a real tap on the main menu's more
// button. Tests then move the row by touch and read the menu's own fields once it has settled.
class AdsMenu : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        tapOn(root()->mainMenu->more);
        frames(10);
        ASSERT_TRUE(menu()->isVisible());
    }

    cAdsMenu* menu() const { return root()->adsMenu; }

    // A finger drags dx across the page row in 10-unit moves, lets go, and the row settles.
    void drag(float dx) {
        // Leftward drags start at x 600 and rightward ones at 150, which leaves room for the
        // finger to travel.
        float x = dx < 0 ? 600 : 150, y = 860;
        touch(eng::TouchPhase::Began, x, y);
        frames(1);
        float step = dx < 0 ? -10 : 10;
        // Each move is sent one step ahead of the counter, so dx = -90 gives nine moves ending at
        // x - 90, exactly where the touch is then released.
        for (float moved = 0; std::fabs(moved) < std::fabs(dx); moved += step) {
            touch(eng::TouchPhase::Moved, x + moved + step, y);
            frames(1);
        }
        touch(eng::TouchPhase::Ended, x + dx, y);
        ASSERT_TRUE(framesUntil([&] { return !menu()->moved; }, 120));
    }

    void expectOnPage(int page) {
        EXPECT_EQ(menu()->currentPage, page);
        // Page 2 must rest at exactly -1300, so the snap has to land on the page and not merely
        // near it.
        EXPECT_EQ(menu()->position().x, -650.0f * float(page));
        EXPECT_EQ(menu()->currentDot->Pos.x, menu()->dots[size_t(page)]->Pos.x);
    }
};

TEST_F(AdsMenu, ThreePagesGetThreeCentredDots) {
    ASSERT_EQ(menu()->pageCount, 3);
    ASSERT_EQ(menu()->dots.size(), 3u);
    const float expected[] = {342, 364, 386};
    for (size_t j = 0; j < 3; ++j) EXPECT_EQ(menu()->dots[j]->Pos.x, expected[j]);
    expectOnPage(0);
    EXPECT_EQ(menu()->currentDot->sprite->globalZOrder(), 20000);
    EXPECT_TRUE(menu()->play->isVisible());
}

TEST_F(AdsMenu, ShortDragsSnapBackLongerOnesTurnOnePage) {
    struct Case {
        float dx;
        int page;
    };
    // The cases run on one menu, each starting from the page the last one left. A drag of 90
    // springs back and 100 turns, -1500 still turns a single page, and -300 on the last page goes
    // nowhere.
    for (Case c :
         {Case{-90, 0}, Case{-100, 1}, Case{90, 1}, Case{100, 0}, Case{-1500, 1}, Case{-1500, 2}, Case{-300, 2}}) {
        drag(c.dx);
        SCOPED_TRACE(c.dx);
        expectOnPage(c.page);
    }
}

TEST_F(AdsMenu, TheRowStopsFollowingPastTheEnds) {
    float x = 150;
    touch(eng::TouchPhase::Began, x, 860);
    for (int i = 1; i <= 40; ++i) {
        touch(eng::TouchPhase::Moved, x + 10.0f * float(i), 860);
        frames(1);
        // The finger ends 400 units away while the row must stay below 97.5.
        ASSERT_LT(menu()->scrollOffset, 0.15f * 650) << "first page, finger at +" << 10 * i;
    }
    touch(eng::TouchPhase::Ended, x + 400, 860);
    ASSERT_TRUE(framesUntil([&] { return !menu()->moved; }, 120));
    expectOnPage(0);
}

TEST_F(AdsMenu, OpeningAlwaysStartsOnTheFirstPage) {
    drag(-200);
    expectOnPage(1);
    root()->clickToHomeAdsMenu(pcsUp, nullptr, nullptr, nullptr);
    frames(10);
    tapOn(root()->mainMenu->more);
    // The extra wait is a single frame, so the first page has to be set on opening rather than
    // slid back to.
    frames(1);
    expectOnPage(0);
    EXPECT_EQ(menu()->dragTotal, 0);
}

}  // namespace
