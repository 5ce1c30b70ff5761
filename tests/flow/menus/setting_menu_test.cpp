// The settings: switches drawn from the profile, taps that flip them and stop there, and the
// sword row that equips only what the player owns.
#include <algorithm>
#include <cmath>

#include "game/audio/music_control.h"
#include "game/board/board.h"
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

    // The frame a switch or slot shows, read from what its sprite draws.
    static int shownFrame(cPicture* p) { return int(p->sprite->textureRect().origin.x / p->Rect.size.width); }

    // The drawn rectangle of a picture in screen design units.
    static eng::Rect worldRect(cPicture* p) {
        eng::Size size = p->sprite->textureRect().size;
        eng::Vec2 a = p->sprite->convertToWorldSpace(eng::Vec2(0, 0));
        eng::Vec2 b = p->sprite->convertToWorldSpace(eng::Vec2(size.width, size.height));
        return eng::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    }

    static bool overlap(const eng::Rect& a, const eng::Rect& b) {
        return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
    }

    cPicture* slotOf(const std::string& sword) const {
        const std::vector<sSwordsPicLib>& looks = board()->m_swordPics;
        for (size_t i = 0; i < looks.size(); ++i)
            if (looks[i].m_name == sword) return menu()->swordSlots[i];
        return nullptr;
    }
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

TEST_F(SettingMenu, OnlyOwnedSwordsCanBeEquipped) {
    ASSERT_EQ(menu()->swordSlots.size(), board()->m_swordPics.size());
    ASSERT_NE(slotOf("gold"), nullptr);
    EXPECT_EQ(shownFrame(slotOf("iron")), 2) << "equipped";
    EXPECT_EQ(shownFrame(slotOf("gold")), 0) << "locked";
    EXPECT_TRUE(slotOf("gold")->pictures[1]->isVisible()) << "a locked sword shows its lock";
    EXPECT_FALSE(slotOf("iron")->pictures[1]->isVisible());

    tapOn(slotOf("gold"));
    EXPECT_EQ(profile()->selectSword, "iron") << "a locked sword does nothing";

    profile()->swords.push_back("gold");
    menu()->updateSwords();
    frames(1);
    EXPECT_EQ(shownFrame(slotOf("gold")), 1);
    EXPECT_FALSE(slotOf("gold")->pictures[1]->isVisible());
    tapOn(slotOf("gold"));
    EXPECT_EQ(profile()->selectSword, "gold");
    EXPECT_EQ(saved("PlayerBonus", "SelectSword"), "gold");
    EXPECT_EQ(shownFrame(slotOf("gold")), 2);
    EXPECT_EQ(shownFrame(slotOf("iron")), 1);
}

// A locked sword says how it is won: each boss's first defeat gives the first locked sword, so
// the locked ones go to the bosses not beaten yet, in order.
TEST_F(SettingMenu, ALockedSwordSaysWhichBossWinsIt) {
    struct Case {
        const char* what;
        bool firstBossBeaten;
        bool goldOwned;
        const char* gold;
        const char* cutlass;
    };
    const Case cases[] = {
        {"a new player", false, false, "Beat the boss of stage 5", "Beat the boss of stage 10"},
        {"the first boss beaten", true, true, "", "Beat the boss of stage 10"},
        {"a boss beaten but gold never given", true, false, "Beat the boss of stage 10", "Not to be won yet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_GE(profile()->bosses.size(), 2u);
        profile()->bosses[0].Open = c.firstBossBeaten;
        profile()->swords = {"iron"};
        profile()->selectSword = "iron";
        if (c.goldOwned) profile()->swords.push_back("gold");
        menu()->updateSwords();
        for (auto [sword, hint] : {std::pair<const char*, std::string>{"gold", c.gold}, {"cutlass", c.cutlass}}) {
            tapOn(slotOf(sword));
            EXPECT_EQ(menu()->swordHint->isVisible(), !hint.empty()) << sword;
            if (!hint.empty()) EXPECT_EQ(menu()->swordHint->getText(), hint) << sword;
        }
    }
    tapOn(slotOf("iron"));
    EXPECT_FALSE(menu()->swordHint->isVisible()) << "an owned sword needs no hint";
}

// Every sword of the library gets a plate inside the panel, none over another, and a tap on
// the last one (a row of its own when the library outgrows one) still equips it.
TEST_F(SettingMenu, EverySwordPlateFitsThePanelAndAnswersATap) {
    const std::vector<cPicture*>& slots = menu()->swordSlots;
    ASSERT_GT(slots.size(), 4u) << "the packaged library has more swords than one row holds";
    eng::Rect panel = worldRect(menu()->panel);
    for (size_t i = 0; i < slots.size(); ++i) {
        eng::Rect r = worldRect(slots[i]);
        EXPECT_TRUE(panel.containsPoint(r.origin) && panel.containsPoint(eng::Vec2(r.maxX(), r.maxY())))
            << "plate " << i << " leaves the panel";
        EXPECT_GE(r.size.width, 88.0f) << "plate " << i << " is below 44 pt";
        for (size_t j = 0; j < i; ++j) EXPECT_FALSE(overlap(r, worldRect(slots[j]))) << i << " on " << j;
    }
    const std::string last = board()->m_swordPics.back().m_name;
    profile()->swords.push_back(last);
    menu()->updateSwords();
    frames(1);
    tapOn(slotOf(last));
    EXPECT_EQ(profile()->selectSword, last);
}

}  // namespace
