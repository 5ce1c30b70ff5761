// Waves through the whole game: the title screen's ships and a stage's ships sail on their lines,
// facing the way they go, and every enemy that gets away costs the player one life.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "play_fixture.h"

#include "game/entities/en_ship.h"
#include "game/entities/units.h"

namespace {

class WavesPlayTest : public GameFixture {
protected:
    std::vector<cEnShip*> ships() const {
        std::vector<cEnShip*> out;
        for (cIdol* idol : board()->m_live)
            if (idol->m_type == gocShip) out.push_back(static_cast<cEnShip*>(idol));
        return out;
    }

    // The wave line a ship sails on: its body stands at the line's height plus its look's offset.
    const sWaves* lineOf(cEnShip* s) const {
        float y = s->getBody()->GetPosition().y * kPixelsPerMetre;
        for (const sWaves& w : board()->m_waves)
            for (const sShieldInLib& shield : board()->m_shields)
                if (std::fabs(y - (float(w.m_y) + shield.m_entity->m_position.y)) < 0.01f) return &w;
        return nullptr;
    }

    void expectOnItsLine(cEnShip* s) {
        const sWaves* line = lineOf(s);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(s->m_picture->sprite->globalZOrder(), float(line->m_zOrder));
        EXPECT_EQ(s->m_picture->sprite->isFlippedX(), s->m_direction > 0);
    }
};

TEST_F(WavesPlayTest, TitleScreenShipsSailBehindTheMenu) {
    ASSERT_EQ(board()->m_waves.size(), hud()->waterRows.size());
    ASSERT_TRUE(framesUntil([&] { return ships().size() >= 2; }, 60 * 8));
    EXPECT_EQ(board()->getLevelStatus(), bsMenuDemo);
    for (cEnShip* s : ships()) expectOnItsLine(s);
    int lives = board()->m_lives;
    cEnShip* first = ships().front();
    auto inPlay = [&] { return std::count(board()->m_live.begin(), board()->m_live.end(), first) > 0; };
    // Gone from play once it has sailed off, and nobody is playing: it costs nothing.
    ASSERT_TRUE(framesUntil([&] { return !inPlay(); }, 60 * 40));
    EXPECT_EQ(board()->m_lives, lives);
}

TEST_F(WavesPlayTest, EveryEscapeCostsOneLife) {
    root()->startAtStage(0);
    ASSERT_TRUE(framesUntil([&] { return board()->getLevelStatus() == bsPlay; }, 200));
    const int startLives = board()->m_lives;
    const int startTargets = board()->m_targetsLeft;
    // Stage 1 lines start after a second.
    int frame = 0;
    ASSERT_TRUE(framesUntil([&] { return ++frame, !ships().empty(); }, 200));
    EXPECT_NEAR(frame / 60.0f, 1.0f, 0.1f);
    expectOnItsLine(ships().front());

    // Nobody throws, so every ship that leaves play has sailed off.
    std::set<int> seen, gone;
    bool lost = framesUntil(
        [&] {
            std::set<int> now;
            for (cEnShip* s : ships()) now.insert(s->m_uniqueId);
            for (int id : seen)
                if (!now.count(id)) gone.insert(id);
            seen.insert(now.begin(), now.end());
            if (board()->getLevelStatus() == bsPlay) {
                EXPECT_EQ(board()->m_lives, startLives - int(gone.size()));
                EXPECT_EQ(board()->m_targetsLeft, startTargets - int(gone.size()));
            }
            return board()->getLevelStatus() == bsLost || board()->getLevelStatus() == bsContinueOffer;
        },
        60 * 60);
    ASSERT_TRUE(lost);
    EXPECT_EQ(int(gone.size()), startLives);
    EXPECT_EQ(board()->m_lives, 0);
}

}  // namespace

// A line's Dir multiplies what the strategy moves: ships drawn alike sail 2, -2 and 1 times as far
// as one of Dir 1 (0 counts as 1), and enter from the side their sign says.
TEST_F(PlayTest, LineDirectionMultipliesTheSpeed) {
    startRun(0, 3);
    const int dirs[] = {1, 2, -2, 0};
    const float factors[] = {1, 2, -2, 1};
    std::vector<cEnShip*> made;
    for (int dir : dirs) {
        sLevelShip line;
        line.m_enemy = 2;
        line.m_dir = dir;
        line.m_skins.push_back(sLevelShipSkins{"sloop", "cruise", 1, 6});
        srand48(7);  // the same skin and random extensions for every ship
        board()->addNewShip(line);
        made.push_back(dynamic_cast<cEnShip*>(board()->m_live.back()));
        ASSERT_NE(made.back(), nullptr);
    }
    std::vector<float> start;
    for (cEnShip* s : made) start.push_back(s->getBody()->GetPosition().x);
    EXPECT_GT(start[2], start[0]) << "Dir -2 enters on the right";
    frames(60);
    float base = made[0]->getBody()->GetPosition().x - start[0];
    ASSERT_GT(base, 0);
    for (size_t i = 0; i < made.size(); ++i)
        EXPECT_NEAR((made[i]->getBody()->GetPosition().x - start[i]) / base, factors[i], 1e-3) << "Dir " << dirs[i];

    // A random side keeps the line's speed factor, stage after stage.
    sLevelShip drawn;
    drawn.m_randDir = true;
    drawn.m_dir = 2;
    board()->currentVariant()->m_ships = {drawn};
    for (int stage = 0; stage < 4; ++stage) {
        board()->addNewLevelShips();
        EXPECT_EQ(std::abs(board()->currentVariant()->m_ships[0].m_dir), 2);
    }
}
