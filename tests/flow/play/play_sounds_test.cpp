// The moments that have a sound of their own play it: each pickup, a boss's arrival and defeat,
// the end of a run and a new best score.
#include <algorithm>

#include "play_fixture.h"
#include "game/entities/en_pickup.h"
#include "game/menus/restart_menu.h"
#include "support/recording_audio.h"

namespace {

class PlaySoundsTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        eng::AudioEngine::setBackend(std::make_unique<RecordingAudio>(&played));
    }

    bool heard(const std::string& file) const { return std::count(played.begin(), played.end(), file) > 0; }

    std::vector<std::string> played;
};

}  // namespace

TEST_F(PlaySoundsTest, EachPickupHasItsOwnSound) {
    startRun(0, 3);
    const struct {
        int kind;
        const char* sound;
    } cases[] = {{toCoint, "sounds/coins.wav"}, {toDiamond, "sounds/diamond.wav"}, {toHeart, "sounds/heart.wav"}};
    for (const auto& c : cases) {
        played.clear();
        cEntity* pickup = board()->createEntinityByType(c.kind);
        board()->getPlayLayer()->addChild(pickup);
        cGamePhisicObj sword;
        sword.m_type = gocSword;
        pickup->beginContact(&sword, &pickup->m_userData, sPhisicsContact{});
        EXPECT_EQ(played, std::vector<std::string>{c.sound}) << c.kind;
        frames(2);
    }
}

// A library from before diamonds had a sound of their own still rings the coin for them.
TEST_F(PlaySoundsTest, PickupWithoutItsOwnSoundRingsTheCoin) {
    startRun(0, 3);
    for (sSoundLib& s : board()->m_sounds)
        if (s.m_name == "diamond") s.m_name = "unused";
    played.clear();
    cEntity* pickup = board()->createEntinityByType(toDiamond);
    board()->getPlayLayer()->addChild(pickup);
    cGamePhisicObj sword;
    sword.m_type = gocSword;
    pickup->beginContact(&sword, &pickup->m_userData, sPhisicsContact{});
    EXPECT_EQ(played, std::vector<std::string>{"sounds/coins.wav"});
}

TEST_F(PlaySoundsTest, BossArrivesAndFalls) {
    root()->startAtStage(4);
    EXPECT_TRUE(heard("sounds/bossarrive.wav"));
    EXPECT_FALSE(heard("sounds/levelup.wav")) << "the arrival is no stage clear";
    ASSERT_TRUE(waitStatus(bsPlay, 120));
    board()->currentVariant()->m_ships.clear();
    board()->m_targetsLeft = 1;
    played.clear();
    kill(placeBoss(1, 375));
    ASSERT_TRUE(waitStatus(bsPrize, 200));
    EXPECT_TRUE(heard("sounds/levelup.wav"));
    EXPECT_TRUE(heard("sounds/bossdefeat.wav"));
    EXPECT_FALSE(heard("sounds/bossarrive.wav"));
}

// The end of a run: the lament, or with a new best score the record's fanfare instead.
TEST_F(PlaySoundsTest, GameOverOrNewRecord) {
    const struct {
        int bestBefore;
        const char* heard;
        const char* notHeard;
    } cases[] = {{100000, "sounds/gameover.wav", "sounds/record.wav"}, {0, "sounds/record.wav", "sounds/gameover.wav"}};
    for (const auto& c : cases) {
        startRun(0, 3);
        profile()->bestScore = c.bestBefore;
        board()->m_score = 500;
        board()->m_continues = 0;
        board()->m_lives = 1;
        played.clear();
        board()->MinusLife();
        ASSERT_TRUE(waitStatus(bsGameOver, 90));
        EXPECT_TRUE(heard(c.heard)) << c.heard;
        EXPECT_FALSE(heard(c.notHeard)) << c.heard;
        EXPECT_TRUE(root()->restartMenu->isVisible());
    }
}
