// The boss stages as a player meets them, through the real game: each of the six comes with its
// own name on the caption and its own ship on the sea, its first defeat gives its own sword, and
// the run wraps to the first level after the last one.
#include <algorithm>
#include <string>

#include "game/entities/en_ship.h"
#include "game/menus/gift_menu.h"
#include "game/profile/profile.h"
#include "game/widgets/button.h"
#include "game/widgets/text.h"
#include "engine/texture.h"
#include "tests/support/game_fixture.h"

namespace {

class BossStages : public GameFixture {
protected:
    int status() const { return board()->getLevelStatus(); }

    cEnShip* bossShip() const {
        for (cIdol* idol : board()->m_live)
            if (auto* ship = dynamic_cast<cEnShip*>(idol); ship && ship->m_boss) return ship;
        return nullptr;
    }

    // Plays on until the stage is won over its boss (the sword gift is offered) or lost. Every
    // ship goes at one hit and halts once over the field, so the throws cannot miss: what is
    // tried here is what the win gives, not the aim.
    void sinkTheBoss() {
        framesUntil(
            [&] {
                for (cIdol* idol : board()->m_live) {
                    auto* ship = dynamic_cast<cEnShip*>(idol);
                    if (!ship || !ship->getBody()) continue;
                    ship->m_life = std::min(ship->m_life, 1);
                    float x = ship->getBody()->GetPosition().x * 32;
                    if (x > 150 && x < 600) ship->m_direction = 0;
                }
                if (status() == bsPlay && board()->m_swordsInFlight < board()->m_flightLimit) throwAtAShip();
                return status() == bsGiveSword || status() == bsLost;
            },
            6000);
    }

    std::string caption() const {
        cPicture* boss = hud()->boss;
        return boss && boss->text ? boss->text->getText() : "";
    }
};

TEST_F(BossStages, EachBossHasItsOwnNameShipAndSword) {
    struct Case {
        int stage;  // as the HUD counts, from 1
        const char* name;
        const char* picture;
        const char* sword;
    };
    const Case cases[] = {
        {5, "The Black Galleon", "game/ship_boss.png", "cutlass"},
        {10, "Captain Redwake", "game/ship_boss_reaver.png", "ruby"},
        {15, "The Iron Leviathan", "game/ship_boss_ironclad.png", "frost"},
        {20, "The Mist Wraith", "game/ship_boss_ghost.png", "shadow"},
        {25, "The Jade Dragon", "game/ship_boss_dragon.png", "ember"},
        {30, "The Tide King", "game/ship_boss_king.png", "storm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        root()->startAtStage(c.stage - 1);
        ASSERT_TRUE(board()->m_boss);
        ASSERT_TRUE(framesUntil([&] { return status() == bsPlay; }, 200)) << "the boss intro ends";
        EXPECT_TRUE(hud()->boss->isVisible());
        EXPECT_EQ(caption(), c.name);
        ASSERT_TRUE(framesUntil([&] { return bossShip() != nullptr; }, 600)) << "the boss sails in";
        cPicture* look = bossShip()->getAnimate("left");
        ASSERT_NE(look, nullptr);
        ASSERT_NE(look->sprite, nullptr);
        const std::string file = look->sprite->texture()->sourceFile();
        EXPECT_EQ(file.substr(file.size() - std::min(file.size(), std::string(c.picture).size())), c.picture);

        // Sinking it wins the boss's own sword, not the first one still locked. Every enemy
        // goes at one hit, so the stage ends by throwing and not by escapes.
        sinkTheBoss();
        ASSERT_EQ(status(), bsGiveSword);
        EXPECT_EQ(root()->giftMenu->giftName, c.sword);
        root()->profile->swords.push_back(c.sword);
        board()->setLevelStatus(bsMenuDemo);
    }
}

// A boss sword bought before its boss is beaten is not given twice: the win pays diamonds.
TEST_F(BossStages, AnOwnedBossSwordIsPaidInDiamonds) {
    root()->profile->swords.push_back("cutlass");
    root()->startAtStage(4);
    sinkTheBoss();
    ASSERT_EQ(status(), bsGiveSword);
    EXPECT_EQ(root()->giftMenu->giftName, "") << "the dialog offers the diamonds";
}

// After the last level the run goes on with the first, counting from it again; a stage asked
// for beyond the last is the level a run would reach there.
TEST_F(BossStages, TheRunWrapsPastTheLastLevel) {
    const int levels = int(board()->m_levels.size());
    ASSERT_EQ(levels, 30);
    root()->startAtStage(levels - 1);
    sinkTheBoss();
    ASSERT_EQ(status(), bsGiveSword);
    tapOn(root()->giftMenu->later);
    ASSERT_TRUE(framesUntil([&] { return status() == bsPlay; }, 600));
    EXPECT_EQ(board()->m_stage, 0) << "stage 31 plays level 1";
    EXPECT_FALSE(board()->m_boss);

    board()->setLevelStatus(bsMenuDemo);
    root()->startAtStage(levels + 4);
    EXPECT_EQ(board()->m_stage, 4);
    ASSERT_TRUE(board()->m_boss);
    ASSERT_TRUE(framesUntil([&] { return status() == bsPlay; }, 200));
    EXPECT_EQ(caption(), "The Black Galleon");
}

}  // namespace
