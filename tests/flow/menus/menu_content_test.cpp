// Menus built from missing or thin content files: every operation still works on the empty
// widgets they get, and a promotion file without pages gives a menu without pages.
#include <fstream>

#include "game/menus/ads_menu.h"
#include "game/menus/continue_menu.h"
#include "game/menus/gift_menu.h"
#include "game/menus/restart_menu.h"
#include "game/menus/setting_menu.h"
#include "game/menus/shop_menu.h"
#include "game/widgets/button.h"
#include "tests/flow/menus/menu_fixture.h"

namespace {

using MenuContent = MenuFixture;

// The menu joins the menu layer before its file is read, so loading happens on a node that already
// has a parent. The tests only borrow the returned pointer and never delete it.
template <class Menu>
Menu* loaded(cGameRoot* root, const std::string& file) {
    Menu* menu = eng::make<Menu>();
    root->menuLayer->addChild(menu);
    menu->loadFromXML(file);
    return menu;
}

TEST_F(MenuContent, MenusFromAMissingFileStillDoEverything) {
    const std::string none = "xml/no_such_menu.xml";
    cMainMenu* main = loaded<cMainMenu>(root(), none);
    main->ShowMenu();
    main->startBonus(10, 0, nullptr);
    // The bonus has to clear itself within 600 frames, because nothing else in the test ends it.
    EXPECT_TRUE(framesUntil([&] { return !main->bonus; }, 600)) << "the bonus ends without the title's pictures";
    main->HideMenu();

    cRestartMenu* restart = loaded<cRestartMenu>(root(), none);
    restart->setStageScore(2, 10);
    restart->ShowMenu(0);
    restart->pauseMainMenu(true);
    restart->HideMenu();

    cContinueMenu* offer = loaded<cContinueMenu>(root(), none);
    offer->setStageScore(2, 10);
    offer->ShowMenu();
    frames(2);
    offer->HideMenu();

    cSettingMenu* settings = loaded<cSettingMenu>(root(), none);
    settings->ShowMenu();
    settings->updateswitchs();
    settings->HideMenu();

    cShopMenu* shop = loaded<cShopMenu>(root(), none);
    shop->ShowMenu();
    // The shop is expected to have no slots, so even index 0 names no plate, and the answer that
    // follows has no real choice behind it.
    shop->pickSword(0);
    shop->answer(true);
    shop->HideMenu();
    EXPECT_TRUE(shop->slots.empty()) << "no plate without its picture";

    cGiftMenu* gift = loaded<cGiftMenu>(root(), none);
    gift->ShowMenu("gold");
    gift->ShowMenu("");
    gift->HideMenu();

    cAdsMenu* ads = loaded<cAdsMenu>(root(), none);
    ads->resizerect();
    ads->ShowMenu();
    // The frames after showing and again after hiding run the per-frame work on the empty widgets,
    // which the direct calls alone would not reach.
    frames(2);
    ads->HideMenu();
    frames(2);
}

TEST_F(MenuContent, APromotionFileWithoutPagesGivesNoDotsAndNoDragging) {
    // The stream is a temporary, so it is closed and flushed at the end of this statement, before
    // the menu reads the file.
    std::ofstream(dataDir + "/nopages.xml")
        << "<main><Circle><Picture Texture=\"menus/dot.png\" Rect=\"0 0 20 20\"/></Circle></main>";
    cAdsMenu* ads = loaded<cAdsMenu>(root(), "xml/nopages.xml");
    ads->resizerect();
    ads->resizerect();
    EXPECT_EQ(ads->pageCount, 0);
    EXPECT_TRUE(ads->dots.empty());
    ads->ShowMenu();
    // A drag of 300 units to the left, from 600 to 300. The 30 frames after it give any slide time
    // to show up in the position.
    touch(eng::TouchPhase::Began, 600, 860);
    touch(eng::TouchPhase::Moved, 300, 860);
    touch(eng::TouchPhase::Ended, 300, 860);
    frames(30);
    EXPECT_EQ(ads->position().x, 0);
    EXPECT_FALSE(ads->play->isVisible()) << "nothing to open";
}

TEST_F(MenuContent, LayingOutThePagesTwiceLeavesOneSetOfDots) {
    cAdsMenu* ads = root()->adsMenu;
    // The child count catches dots of an earlier layout that were dropped from the list but left
    // in the layer; the list's size alone would miss them.
    size_t before = root()->menuLayer->children().size();
    ads->resizerect();
    EXPECT_EQ(ads->dots.size(), 3u);
    EXPECT_EQ(root()->menuLayer->children().size(), before);
}

}  // namespace
