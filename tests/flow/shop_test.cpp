// The sword shop as a player uses it, from the title's SHOP button: buying with enough money and
// with too little, equipping what is owned, a save edited to odd balances, and the plates' layout.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/texture.h"
#include "game/bot/bot.h"
#include "game/entities/entity.h"
#include "game/menus/shop_menu.h"
#include "game/profile/localize.h"
#include "game/widgets/button.h"
#include "game/widgets/path_label_ttf.h"
#include "game/widgets/sprite_uv.h"
#include "game/widgets/text.h"
#include "tests/flow/menus/menu_fixture.h"

namespace {

// The helpers fetch the board, profile and shop anew on each call instead of keeping pointers, so
// they still work after a test stops the game and starts it again.
class Shop : public MenuFixture {
protected:
    cShopMenu* shop() const { return root()->shopMenu; }

    // The ASSERT leaves this helper alone: a test that calls it goes on after the failure is
    // recorded.
    void openShop() {
        tapOn(root()->mainMenu->shop);
        frames(30);
        ASSERT_TRUE(shop()->isVisible());
    }

    // One index serves both lists: slotOf() and lookOf() rely on the shop's slots standing in the
    // same order as the board's m_swordPics. An unknown name fails the test and yields 0, so the
    // callers still have an element to refer to.
    size_t indexOf(const std::string& sword) const {
        const std::vector<sSwordsPicLib>& looks = board()->m_swordPics;
        for (size_t i = 0; i < looks.size(); ++i)
            if (looks[i].m_name == sword) return i;
        ADD_FAILURE() << "no sword " << sword;
        return 0;
    }
    cShopMenu::sSlot& slotOf(const std::string& sword) const { return shop()->slots[indexOf(sword)]; }
    const sSwordsPicLib& lookOf(const std::string& sword) const { return board()->m_swordPics[indexOf(sword)]; }

    // The balances go straight into the profile's fields, so the shop has to be refreshed before
    // its texts and plates are looked at.
    void setMoney(int gold, int diamonds) {
        profile()->gold = gold;
        profile()->diamonds = diamonds;
        shop()->refresh();
    }

    bool owns(const std::string& sword) const {
        for (const std::string& s : profile()->swords)
            if (s == sword) return true;
        return false;
    }

    // The swords the save file on disk lists.
    static std::vector<std::string> savedSwords() {
        // The names are copied into strings because the document is freed on return. They keep the
        // file's order, so a comparison with this list checks the order as well.
        std::unique_ptr<cXml> doc(cXml::loadXML("xml/datag.xml"));
        std::vector<std::string> out;
        for (pugi::xml_node n : doc->getElement("main").child("Swords").children())
            out.push_back(n.attribute("Name").value());
        return out;
    }

    // What a thrown sword will look like: the board's sword template's texture.
    const eng::Texture* thrownLook() const { return board()->m_swordTemplate->m_picture->sprite->texture(); }
    static const eng::Texture* textureOf(const cPicture* p) { return p->sprite->texture(); }
    // The frames lie side by side in the texture, each as wide as the picture's Rect, so the left
    // edge divided by that width is the frame's index: an edge at 200 with a width of 100 is frame
    // 2.
    static int shownFrame(cPicture* p) { return int(p->sprite->textureRect().origin.x / p->Rect.size.width); }

    // Two opposite corners are converted and then sorted with min and fabs, so the size stays
    // positive even when an axis is flipped on the way to world space.
    static eng::Rect worldRect(cPicture* p) {
        eng::Size size = p->sprite->textureRect().size;
        eng::Vec2 a = p->sprite->convertToWorldSpace(eng::Vec2(0, 0));
        eng::Vec2 b = p->sprite->convertToWorldSpace(eng::Vec2(size.width, size.height));
        return eng::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    }

    // The comparisons are strict, so boxes that merely touch do not overlap: one ending at x = 88
    // and another starting at 88 are apart.
    static bool overlap(const eng::Rect& a, const eng::Rect& b) {
        return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
    }
};

TEST_F(Shop, BuyingAsksOnceThenSpendsUnlocksEquipsAndSavesAtOnce) {
    openShop();
    // 200 coins cover the price of 120 and leave 80, the figure looked for in the profile, the
    // save, the shop and the title below. The 7 diamonds would show a charge made in the wrong
    // currency.
    setMoney(200, 7);
    cShopMenu::sSlot& gold = slotOf("gold");
    EXPECT_EQ(gold.price->getText(), "120");
    EXPECT_TRUE(gold.coin->isVisible());
    EXPECT_FALSE(gold.diamond->isVisible());

    tapOn(gold.plate);
    ASSERT_TRUE(shop()->isAsking());
    EXPECT_EQ(shop()->confirm->text->getText(), "BUY Golden Blade?");
    EXPECT_EQ(profile()->gold, 200) << "nothing is spent before the answer";
    tapOn(shop()->no);
    EXPECT_FALSE(shop()->isAsking());
    EXPECT_EQ(profile()->gold, 200);
    EXPECT_FALSE(owns("gold"));

    // Esc answers the question first, and only then leaves the shop.
    tapOn(gold.plate);
    app->applicationBackPressed();
    EXPECT_FALSE(shop()->isAsking());
    EXPECT_TRUE(shop()->isVisible());

    tapOn(gold.plate);
    tapOn(shop()->yes);
    EXPECT_EQ(profile()->gold, 80);
    EXPECT_EQ(profile()->diamonds, 7);
    EXPECT_TRUE(owns("gold"));
    EXPECT_EQ(profile()->selectSword, "gold");
    EXPECT_EQ(saved("PlayerBonus", "Gold"), "80");
    EXPECT_EQ(saved("PlayerBonus", "SelectSword"), "gold");
    // The new sword is added after the one the player began with.
    EXPECT_EQ(savedSwords(), (std::vector<std::string>{"iron", "gold"}));
    EXPECT_EQ(thrownLook(), textureOf(lookOf("gold").m_picture));
    EXPECT_EQ(shop()->coins->text->getText(), "80");
    frames(1);
    EXPECT_EQ(shownFrame(gold.plate), 2) << "equipped";
    EXPECT_EQ(shownFrame(slotOf("iron").plate), 1) << "owned";
    EXPECT_FALSE(gold.plate->pictures[1]->isVisible()) << "no lock on an owned sword";
    EXPECT_FALSE(gold.coin->isVisible());

    app->applicationBackPressed();
    EXPECT_FALSE(shop()->isVisible());
    ASSERT_TRUE(root()->mainMenu->isVisible());
    EXPECT_EQ(root()->mainMenu->coins->text->getText(), "80");
    EXPECT_EQ(textureOf(root()->mainMenu->sword), textureOf(lookOf("gold").m_picture));
    tapOn(root()->mainMenu->start);
    frames(60 * 3);
    EXPECT_EQ(hud()->shownCoins, profile()->gold) << "the run's tally starts from what is left";

    // After the restart the profile comes from the data directory, so the checks below rest on
    // what was saved, not on what was still in memory.
    stopGame();
    startGame(true);
    EXPECT_TRUE(owns("gold")) << "the next launch keeps the purchase";
    EXPECT_EQ(profile()->selectSword, "gold");
    EXPECT_EQ(profile()->gold, 80);
}

TEST_F(Shop, TooLittleMoneyShakesThePriceAndSaysHowMuchIsMissing) {
    struct Case {
        const char* sword;
        int gold, diamonds;
        const char* hint;
        bool bossSword;
    };
    // Each case is short in the sword's own currency and rich in the other, so paying from the
    // wrong balance would show. The hint gives the difference: 120 - 70 = 50 coins, 750 - 749 = 1
    // diamond.
    const Case cases[] = {
        {"gold", 70, 999, "NEED 50 MORE COINS", false},
        {"storm", 99999, 749, "NEED 1 MORE DIAMONDS", true},
    };
    openShop();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sword);
        setMoney(c.gold, c.diamonds);
        cShopMenu::sSlot& slot = slotOf(c.sword);
        // Taken before the tap, while the price is still, as the point the shake is measured from
        // and must return to.
        eng::Vec2 rest = slot.price->position();
        tapOn(slot.plate);
        EXPECT_FALSE(shop()->isAsking()) << "no question that cannot be answered yes";
        EXPECT_TRUE(shop()->hint->isVisible());
        EXPECT_EQ(shop()->hint->getText(), c.hint);
        EXPECT_EQ(shop()->bossHint->isVisible(), c.bossSword);
        float moved = 0;
        // The largest offset over 20 frames is kept, since a single look could catch the price
        // just as it crosses its resting place.
        for (int i = 0; i < 20; ++i) {
            frames(1);
            moved = std::max(moved, std::fabs(slot.price->position().x - rest.x));
        }
        EXPECT_GT(moved, 2.0f) << "the price shakes";
        frames(30);
        EXPECT_FLOAT_EQ(slot.price->position().x, rest.x) << "and comes to rest";
        EXPECT_EQ(profile()->gold, c.gold);
        EXPECT_EQ(profile()->diamonds, c.diamonds);
        EXPECT_FALSE(owns(c.sword));
        EXPECT_EQ(profile()->selectSword, "iron");
    }
}

TEST_F(Shop, AnOwnedSwordIsEquippedWithATapAndCostsNothing) {
    profile()->swords = {"iron", "cutlass"};
    openShop();
    // With 1000 coins in hand, any charge for equipping would be seen in the balance.
    setMoney(1000, 0);
    tapOn(slotOf("cutlass").plate);
    EXPECT_FALSE(shop()->isAsking());
    EXPECT_EQ(profile()->selectSword, "cutlass");
    EXPECT_EQ(saved("PlayerBonus", "SelectSword"), "cutlass");
    EXPECT_EQ(profile()->gold, 1000);
    EXPECT_EQ(thrownLook(), textureOf(lookOf("cutlass").m_picture));
    EXPECT_EQ(slotOf("cutlass").price->getText(), "EQUIPPED");
    EXPECT_EQ(slotOf("iron").price->getText(), "OWNED");

    tapOn(slotOf("iron").plate);
    EXPECT_EQ(profile()->selectSword, "iron");
    EXPECT_EQ(thrownLook(), textureOf(lookOf("iron").m_picture));
    // Equipping twice neither adds a second entry nor changes the order of the owned swords.
    EXPECT_EQ(profile()->swords, (std::vector<std::string>{"iron", "cutlass"}));
}

// A save edited by hand: balances below nothing or past any count the game keeps.
TEST_F(Shop, AnEditedSaveCannotBuyWhatItCannotPayFor) {
    // goldAfter and diamondsAfter count only where bought is true; a refused purchase is compared
    // with the balances read just before the shop was opened.
    struct Case {
        const char* gold;
        const char* diamonds;
        const char* sword;
        bool bought;
        int goldAfter, diamondsAfter;
    };
    const int most = cProfile::kMaxCounter;
    // Negative balances are expected to count as nothing and oversized ones as kMaxCounter,
    // whether or not the number fits in 32 bits. Frost then costs 900 coins, leaving most - 900,
    // and storm costs 750 diamonds, leaving the coins at most.
    const Case cases[] = {
        {"-5000", "-1", "gold", false, 0, 0},
        {"-5000", "-1", "ember", false, 0, 0},
        {"99999999999999", "0", "frost", true, most - 900, 0},
        {"2147483647", "99999999999999", "storm", true, most, most - 750},
    };
    std::ifstream packaged(std::string(BT_ASSETS) + "/hd/xml/datag.xml");
    const std::string save((std::istreambuf_iterator<char>(packaged)), std::istreambuf_iterator<char>());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gold) + " coins, " + c.diamonds + " diamonds, " + c.sword);
        std::string edited = save;
        // The lengths 8 and 9 are those of the searched texts, quotes included. The packaged save
        // must hold both with a zero, because replace() throws when find() comes back with npos.
        edited.replace(edited.find("Gold=\"0\""), 8, std::string("Gold=\"") + c.gold + "\"");
        edited.replace(edited.find("Almaz=\"0\""), 9, std::string("Almaz=\"") + c.diamonds + "\"");
        // The game is stopped first so that it cannot save over the edited file. The temporary
        // stream closes at the end of its statement, so the whole text is written before the next
        // launch reads it.
        stopGame();
        std::ofstream(dataDir + "/datag.xml", std::ios::binary | std::ios::trunc) << edited;
        startGame(true);
        ASSERT_TRUE(collectStreak());
        // The daily bonus of this launch is paid before the shop opens; count from what is there.
        int goldThere = profile()->gold, diamondsThere = profile()->diamonds;
        EXPECT_GE(goldThere, 0);
        EXPECT_LE(goldThere, most);
        openShop();
        tapOn(slotOf(c.sword).plate);
        // Yes is tapped only if the question came up. A sword wrongly offered is therefore really
        // bought, and the ownership check below catches it.
        if (shop()->isAsking()) tapOn(shop()->yes);
        EXPECT_EQ(owns(c.sword), c.bought);
        if (c.bought) {
            EXPECT_EQ(profile()->gold, c.goldAfter);
            EXPECT_EQ(profile()->diamonds, c.diamondsAfter);
        } else {
            EXPECT_EQ(profile()->gold, goldThere);
            EXPECT_EQ(profile()->diamonds, diamondsThere);
            EXPECT_TRUE(shop()->hint->isVisible());
        }
    }
}

// Every sword gets a plate inside the panel, big enough for a thumb, none over another; in every
// language the names under them are the table's, stay apart, inside the panel and readable
// (a long word is drawn narrower, never to a scrawl).
TEST_F(Shop, EveryPlateFitsThePanelAndTheNamesStayApartInEveryLanguage) {
    openShop();
    const std::vector<cShopMenu::sSlot>& slots = shop()->slots;
    ASSERT_EQ(slots.size(), board()->m_swordPics.size());
    ASSERT_GE(slots.size(), 8u);
    eng::Rect panel = worldRect(shop()->panel);
    auto boxOf = [](cText* t) { return t->labelTTF->cascadeBoundingBox(); };
    for (size_t i = 0; i < slots.size(); ++i) {
        eng::Rect r = worldRect(slots[i].plate);
        // The rectangles are upright, so two opposite corners inside the panel mean the whole
        // plate is inside.
        EXPECT_TRUE(panel.containsPoint(r.origin) && panel.containsPoint(eng::Vec2(r.maxX(), r.maxY())))
            << "plate " << i << " leaves the panel";
        EXPECT_GE(r.size.width, 88.0f) << "plate " << i << " is below 44 pt";
        // Comparing with the earlier plates alone still covers each pair once.
        for (size_t j = 0; j < i; ++j) EXPECT_FALSE(overlap(r, worldRect(slots[j].plate))) << i << " on " << j;
    }
    for (int lang : {0, 1, 2, 3, 4, 6}) {
        SCOPED_TRACE(lang);
        // Setting the language does not by itself rewrite the labels this test reads, so the shop
        // is refreshed before they are measured.
        root()->localize->curLang = lang;
        shop()->refresh();
        for (size_t i = 0; i < slots.size(); ++i) {
            const sSwordsPicLib& look = board()->m_swordPics[i];
            ASSERT_GT(look.m_titleId, 0) << look.m_name << " has no name in the table";
            EXPECT_EQ(slots[i].name->getText(), root()->localize->word(look.m_titleId, "(none)"));
            eng::Rect name = boxOf(slots[i].name);
            EXPECT_TRUE(panel.containsPoint(name.origin) && panel.containsPoint(eng::Vec2(name.maxX(), name.maxY())))
                << slots[i].name->getText() << " leaves the panel";
            // The horizontal scale tells how far a long name was narrowed to fit; below 0.8 it
            // counts as unreadable.
            EXPECT_GE(slots[i].name->labelTTF->scaleX(), 0.8f) << slots[i].name->getText() << " is squeezed";
            for (size_t j = 0; j < i; ++j)
                EXPECT_FALSE(overlap(name, boxOf(slots[j].name)))
                    << slots[i].name->getText() << " on " << slots[j].name->getText();
        }
    }
    // The loop leaves language 6 set. This compares one name with a literal, which the check
    // inside the loop cannot do, as it takes its expected text from the same table.
    EXPECT_EQ(slotOf("iron").name->getText(), "Булат");
}

// The equipped sword on the title is a way into the shop: a thumb-sized plate, and a tap on it
// opens the shop as SHOP does.
TEST_F(Shop, TheTitlesEquippedSwordOpensTheShop) {
    cPicture* plate = root()->mainMenu->swordPlate;
    frames(30);  // grown in
    ASSERT_TRUE(plate->isVisible());
    eng::Rect box = worldRect(plate);
    EXPECT_GE(box.size.width, 88.0f) << "below 44 pt";
    EXPECT_GE(box.size.height, 88.0f) << "below 44 pt";
    tapOn(plate);
    frames(30);
    EXPECT_TRUE(shop()->isVisible());
    EXPECT_FALSE(root()->mainMenu->isVisible());
    EXPECT_NE(board()->getLevelStatus(), bsPlay) << "the tap starts no run";
}

// The question and the hints stay inside their panels in every language, long words and all.
TEST_F(Shop, TheQuestionAndTheHintsFitInEveryLanguage) {
    openShop();
    auto inside = [](const eng::Rect& box, const eng::Rect& room) {
        return room.containsPoint(box.origin) && room.containsPoint(eng::Vec2(box.maxX(), box.maxY()));
    };
    auto boxOf = [](cText* t) { return t->labelTTF->cascadeBoundingBox(); };
    for (int lang : {0, 1, 2, 3, 4, 6}) {
        SCOPED_TRACE(lang);
        root()->localize->curLang = lang;
        // 5000 coins are enough for frost, so its question appears, while no diamonds make storm a
        // refusal with both hints. The refresh inside setMoney() also comes after the language
        // change.
        setMoney(5000, 0);
        tapOn(slotOf("frost").plate);
        ASSERT_TRUE(shop()->isAsking());
        EXPECT_TRUE(inside(boxOf(shop()->confirm->text), worldRect(shop()->confirm)))
            << shop()->confirm->text->getText();
        // Answering no keeps frost unowned. Were it bought, the tap in the next language would
        // equip it without asking and the assertion above would fail.
        tapOn(shop()->no);
        tapOn(slotOf("storm").plate);
        for (cText* hint : {shop()->hint, shop()->bossHint})
            EXPECT_TRUE(inside(boxOf(hint), worldRect(shop()->panel))) << hint->getText();
    }
}

// The built-in player spends what it can between runs: with money for a sword at a game over it
// goes home, buys it, and plays the next run with it.
TEST_F(Shop, TheBuiltInPlayerBuysWhatItCanPayForBetweenRuns) {
    cBot* bot = cBot::create();
    // This reference keeps the bot alive across the frames run below, until the matching release()
    // at the end.
    bot->retain();
    ASSERT_TRUE(framesUntil([&] { return board()->getLevelStatus() == bsPlay; }, 60 * 10));
    EXPECT_FALSE(owns("gold")) << "nothing to buy with the first day's coins";
    // The amount is the golden sword's whole price, so it is affordable whatever the first day's
    // coins came to. It is given during a run, and the purchase has to wait for that run to end.
    profile()->plusGold(120);
    // The limit is 18,000 frames, five minutes at 60 a second, to leave time for the run to end
    // and the bot to reach the shop.
    bool bought = framesUntil([&] { return owns("gold"); }, 60 * 60 * 5);
    EXPECT_TRUE(bought);
    EXPECT_EQ(profile()->selectSword, "gold");
    EXPECT_EQ(saved("PlayerBonus", "SelectSword"), "gold");
    EXPECT_TRUE(framesUntil([&] { return board()->getLevelStatus() == bsPlay; }, 60 * 10)) << "and plays on";
    EXPECT_EQ(thrownLook(), textureOf(lookOf("gold").m_picture));
    bot->release();
}

}  // namespace
