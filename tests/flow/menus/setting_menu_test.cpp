// The settings: switches drawn from the profile, taps that flip them and stop there.
#include "game/audio/music_control.h"
#include "game/menus/menu_widgets.h"
#include "game/menus/setting_menu.h"
#include "game/widgets/button.h"
#include "game/widgets/text.h"
#include "tests/flow/menus/menu_fixture.h"

namespace {

class SettingMenu : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        tapOn(root()->mainMenu->setting);
        frames(30);
        ASSERT_TRUE(menu()->isVisible());
    }

    cSettingMenu* menu() const { return root()->settingMenu; }

    // The frame a switch shows, read from what its sprite draws.
    static int shownFrame(cPicture* p) { return int(p->sprite->textureRect().origin.x / p->Rect.size.width); }
};

TEST_F(SettingMenu, SwitchesShowTheProfile) {
    profile()->soundOn = false;
    profile()->musicOn = true;
    profile()->vibrationOn = false;
    menu()->HideMenu();
    menu()->ShowMenu();
    frames(1);
    EXPECT_EQ(shownFrame(menu()->sound), 0);
    EXPECT_EQ(shownFrame(menu()->music), 1);
    EXPECT_EQ(shownFrame(menu()->vibration), 0);
}

TEST_F(SettingMenu, ATapFlipsASwitchAndASecondTapPutsItBack) {
    struct Case {
        const char* name;
        cPicture* cSettingMenu::*picture;
        bool cProfile::*on;
        const char* savedAs;
    };
    const Case cases[] = {
        {"sound", &cSettingMenu::sound, &cProfile::soundOn, "PlaySound"},
        {"music", &cSettingMenu::music, &cProfile::musicOn, "PlayMusic"},
        {"vibration", &cSettingMenu::vibration, &cProfile::vibrationOn, "Vibration"},
        {"reduce motion", &cSettingMenu::motion, &cProfile::reduceMotion, "ReduceMotion"},
    };
    // The packaged save has no reduce-motion attribute: a new player has it off.
    EXPECT_FALSE(profile()->reduceMotion);
    EXPECT_EQ(shownFrame(menu()->motion), 0);
    for (const Case& c : cases) {
        cPicture* sw = menu()->*c.picture;
        bool before = profile()->*c.on;
        int frameBefore = shownFrame(sw);
        tapOn(sw);
        EXPECT_EQ(profile()->*c.on, !before) << c.name;
        EXPECT_EQ(shownFrame(sw), 1 - frameBefore) << c.name;
        EXPECT_EQ(saved("PlayerBonus", c.savedAs), before ? "false" : "true") << c.name;
        tapOn(sw);
        EXPECT_EQ(profile()->*c.on, before) << c.name;
        EXPECT_EQ(shownFrame(sw), frameBefore) << c.name;
    }
    EXPECT_EQ(cSingleton<cMusicControl>::m_this->isSoundPlayEnable(), profile()->soundOn);
}

int probeDowns = 0;
void countDown(int, void*, eng::Touch*, eng::Event*) { ++probeDowns; }

TEST_F(SettingMenu, ATapOnASwitchGoesNoFurther) {
    // A full-screen picture in the game layer, under the menus as the board is, listening for taps.
    cPicture* probe = menuPicture(cMenuFile("xml/mainmenu.xml"), "Shadow", root()->gameLayer);
    probe->showPicture();
    probe->setClickUpDownMoveCancell(countDown, pcsDown);
    frames(1);
    probeDowns = 0;
    tapOn(menu()->vibration);
    EXPECT_EQ(probeDowns, 0);
    tap(375, 1300);
    EXPECT_EQ(probeDowns, 1) << "the probe hears taps elsewhere";
}

}  // namespace
