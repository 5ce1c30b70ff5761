// Choosing a throw: what a rising sword meets first, leading a moving ship, and keeping the
// sword when every throw would be wasted.
#include <gtest/gtest.h>

#include "game/bot/bot_aim.h"

namespace {

// A ship 100 wide whose underside is `bottom`, its middle at `middle`, moving at `velocity`.
sBotTarget ship(sBotTarget::Kind kind, float middle, float bottom, float velocity = 0) {
    // The helper fixes the width at 100, so a ship centred at 300 covers 250 to 350. One edge
    // distance serves all ships, which leaves kind, place and speed to decide a case.
    sBotTarget t;
    t.kind = kind;
    t.left = middle - 50;
    t.right = middle + 50;
    t.bottom = bottom;
    t.velocity = velocity;
    t.edgeDistance = 600;
    return t;
}

// The blade starts at height 306 and climbs 448 a second, so a bottom at 754 is reached after (754
// - 306) / 448 = 1 second.
const sBotSword kSword{20, 8, 306, 448};

TEST(BotAim, TheSwordMeetsTheLowestThingOnItsPath) {
    // Arrival at 754 takes one second; at 530, half a second.
    struct Case {
        const char* what;
        std::vector<sBotTarget> targets;
        float tapX;
        int met;
    } cases[] = {
        {"nothing there", {ship(sBotTarget::Enemy, 300, 754)}, 600, -1},
        {"a standing ship", {ship(sBotTarget::Enemy, 300, 754)}, 280, 0},
        {"the nearer of two", {ship(sBotTarget::Enemy, 300, 754), ship(sBotTarget::Decoy, 300, 530)}, 280, 1},
        {"a moving ship where it will be", {ship(sBotTarget::Enemy, 100, 754, 200)}, 280, 0},
        {"a moving ship has left its place", {ship(sBotTarget::Enemy, 300, 754, 200)}, 280, -1},
        {"a ship already passed", {ship(sBotTarget::Enemy, 300, 200)}, 280, -1},
    };
    // The moving ship from 100 covers 250 to 350 after its second and is hit; the one from 300 has
    // gone on to 450 to 550. A bottom at 200 lies under the starting height of 306.
    for (const Case& c : cases) EXPECT_EQ(firstMet(c.targets, kSword, c.tapX), c.met) << c.what;
}

TEST(BotAim, LeadsAMovingEnemy) {
    // At 200 a second the middle goes from 100 to 300 while the sword climbs.
    sBotShot shot = chooseShot({ship(sBotTarget::Enemy, 100, 754, 200)}, kSword, 10, 740);
    ASSERT_TRUE(shot.fire);
    EXPECT_NEAR(shot.tapX + kSword.bladeOffset, 300, 0.5f);
}

TEST(BotAim, PrefersPrizesAndNeverWastesASword) {
    struct Case {
        const char* what;
        std::vector<sBotTarget> targets;
        bool fire;
        int target;
    } cases[] = {
        {"only a decoy", {ship(sBotTarget::Decoy, 300, 600)}, false, -1},
        {"only a blocker", {ship(sBotTarget::Blocker, 300, 600)}, false, -1},
        {"an enemy behind a decoy", {ship(sBotTarget::Enemy, 300, 754), ship(sBotTarget::Decoy, 300, 530)}, false, -1},
        {"a bonus ship over an enemy", {ship(sBotTarget::Enemy, 200, 600), ship(sBotTarget::Bonus, 550, 600)}, true, 1},
        {"the nearer of two enemies", {ship(sBotTarget::Enemy, 200, 900), ship(sBotTarget::Enemy, 550, 500)}, true, 1},
        {"an enemy whose aim falls off the field", {ship(sBotTarget::Enemy, 700, 754, 400)}, false, -1},
    };
    // The last ship would be at 700 + 400 = 1100 on arrival, far beyond 740.
    for (const Case& c : cases) {
        sBotShot shot = chooseShot(c.targets, kSword, 10, 740);
        EXPECT_EQ(shot.fire, c.fire) << c.what;
        // The index is compared only for a throw, so the -1 in the other rows is just a filler.
        if (c.fire) EXPECT_EQ(shot.target, c.target) << c.what;
    }
}

}  // namespace
