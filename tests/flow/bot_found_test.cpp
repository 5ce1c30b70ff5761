// Faults the built-in player ran into on its long runs, kept as the plain games that show them.
#include "game/entities/en_ship.h"
#include "game/menus/continue_menu.h"
#include "game/platform/ads_control.h"
#include "game/widgets/button.h"
#include "tests/support/game_fixture.h"

namespace {

class BotFound : public GameFixture {};

// Stage 1 has three enemies and a run three lives: untouched, the last escape costs the last
// life. A continue then had nothing left to play and the stage never ended.
TEST_F(BotFound, AContinueAfterTheLastEnemysEscapeClearsTheStage) {
    // Ads wait for the consent the title screen asks for.
    ASSERT_TRUE(framesUntil([&] { return root()->consentAsked; }, 60 * 15));
    root()->startAtStage(0);
    auto status = [&] { return board()->getLevelStatus(); };
    ASSERT_TRUE(framesUntil([&] { return status() == bsContinueOffer; }, 60 * 120));
    EXPECT_EQ(board()->m_targetsLeft, 0);
    ASSERT_TRUE(framesUntil([&] { return root()->adsControl->isVideoAdsReady() == 1; }, 60 * 10));
    frames(2);
    tapOn(root()->continueMenu->continueButton);
    ASSERT_TRUE(framesUntil([&] { return status() == bsPause; }, 60 * 10)) << "the video was watched";
    tapOn(hud()->continueButton);
    EXPECT_TRUE(framesUntil([&] { return board()->m_stage == 1 && status() == bsPlay; }, 60 * 5))
        << "stage 2 follows; the status stayed " << status();
}

// Two enemies sailing off in one frame with one life left: the first loses the stage, and the
// second was dropped uncounted, so a continue waited for an enemy that was gone.
TEST_F(BotFound, AnEnemyThatSailsOffInTheFrameTheStageIsLostStillCounts) {
    root()->startAtStage(0);
    board()->m_lives = 1;
    std::vector<cEnShip*> ships;
    auto enemies = [&] {
        ships.clear();
        for (cIdol* idol : board()->m_live)
            if (auto* s = dynamic_cast<cEnShip*>(idol); s && s->m_shipKind == skEnemy && s->getBody())
                ships.push_back(s);
        return ships.size() >= 2;
    };
    ASSERT_TRUE(framesUntil(enemies, 60 * 30));
    int left = board()->m_targetsLeft;
    for (cEnShip* s : ships) {
        b2Body* body = s->getBody();
        float w = drawnWidth(s->m_picture);
        float x = s->m_direction >= 0 ? 760.0f : -80.0f - w;  // a step from the far edge
        body->SetTransform(b2Vec2(x / 32, body->GetPosition().y), body->GetAngle());
    }
    frames(1);
    EXPECT_EQ(board()->getLevelStatus(), bsLost);
    EXPECT_EQ(board()->m_targetsLeft, left - 2) << "both enemies are gone";
    EXPECT_EQ(board()->m_tally.livesLost, 1);
}

}  // namespace
