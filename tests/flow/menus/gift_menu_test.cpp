// The sword-gift dialog: a sword look to equip or keep for later, or the diamond gift.
#include "game/board/board.h"
#include "game/menus/gift_menu.h"
#include "game/widgets/button.h"
#include "game/widgets/path_label_ttf.h"
#include "game/widgets/text.h"
#include "tests/flow/menus/menu_fixture.h"

namespace {

using GiftMenu = MenuFixture;

TEST_F(GiftMenu, ASwordGiftShowsTheLookWithEquipAndLater) {
    cGiftMenu* menu = root()->giftMenu;
    menu->ShowMenu("ruby");
    frames(30);
    EXPECT_EQ(menu->giftName, "ruby");
    EXPECT_TRUE(menu->sword->isVisible());
    // The dialog must show the look the board itself uses for that sword, so the textures are
    // compared rather than a file name.
    EXPECT_EQ(menu->sword->sprite->texture(), board()->findSwordPic("ruby")->m_picture->sprite->texture());
    EXPECT_FALSE(menu->diamonds->isVisible());
    EXPECT_TRUE(menu->equip->isVisible());
    EXPECT_TRUE(menu->later->isVisible());
    EXPECT_EQ(menu->panel->text->getText(), "NEW SWORD!");
    EXPECT_EQ(menu->equip->text->getText(), "EQUIP");
    // The sword's name stands on the panel, clear of the look and the buttons.
    EXPECT_TRUE(menu->name->isVisible());
    EXPECT_EQ(menu->name->getText(), "Ruby Blade");
    // The box is measured from the label as drawn, so a longer name or a larger font that spills
    // over is caught.
    eng::Rect name = menu->name->labelTTF->cascadeBoundingBox();
    eng::Rect panel = menu->panel->sprite->boundingBox();
    // Both boxes are upright, so having the lower left and upper right corners inside means the
    // whole name is inside.
    EXPECT_TRUE(panel.containsPoint(name.origin) && panel.containsPoint(eng::Vec2(name.maxX(), name.maxY())));
    for (cPicture* p : {menu->sword, static_cast<cPicture*>(menu->equip)}) {
        eng::Rect other = p->sprite->boundingBox();
        // Two boxes overlap only when their spans cross on both axes, so a gap on either one is
        // enough to pass.
        EXPECT_FALSE(name.minX() < other.maxX() && other.minX() < name.maxX() && name.minY() < other.maxY() &&
                     other.minY() < name.maxY())
            << name.minY() << "-" << name.maxY() << " on " << other.minY() << "-" << other.maxY();
    }
}

TEST_F(GiftMenu, WithoutASwordToGiveItIsTheDiamondGift) {
    cGiftMenu* menu = root()->giftMenu;
    // A name the board cannot find, such as the second one, turns into the diamond gift, and
    // giftName is cleared so that no unknown sword is left to equip.
    for (const char* name : {"", "no such sword"}) {
        menu->ShowMenu(name);
        frames(30);
        EXPECT_EQ(menu->giftName, "") << name;
        EXPECT_TRUE(menu->diamonds->isVisible()) << name;
        EXPECT_FALSE(menu->sword->isVisible()) << name;
        EXPECT_FALSE(menu->later->isVisible()) << name;
        EXPECT_FALSE(menu->name->isVisible()) << name;
        EXPECT_EQ(menu->panel->text->getText(), "DIAMOND GIFT!") << name;
        EXPECT_EQ(menu->equip->text->getText(), "COLLECT") << name;
        // Closing between the names makes the second one start from a hidden dialog, not from what
        // the first left showing.
        menu->HideMenu();
        frames(30);
        EXPECT_FALSE(menu->equip->isVisible());
    }
}

}  // namespace
