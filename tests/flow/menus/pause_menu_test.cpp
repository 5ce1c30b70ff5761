// The pause menu through the real game: every way to pause (button, Esc, focus loss) from every
// screen that can be up, and every button of the menu: resume, restart, home and the two switches.
#include <string>

#include "engine/particles.h"
#include "game/menus/continue_menu.h"
#include "game/menus/game_menu.h"
#include "game/menus/gift_menu.h"
#include "game/menus/main_menu.h"
#include "game/menus/setting_menu.h"
#include "game/profile/profile.h"
#include "game/widgets/animate_clip.h"
#include "game/widgets/button.h"
#include "tests/support/game_fixture.h"

namespace {

// Each test begins in play, reached by tapping through the title screen. A failed assertion in
// SetUp keeps the test body from running, so no test works on a half-started game.
class PauseMenu : public GameFixture {
protected:
    void SetUp() override {
        startGame();
        ASSERT_TRUE(collectStreak());
        tapOn(root()->mainMenu->start);
        ASSERT_EQ(status(), bsPlay);
    }

    int status() const { return board()->getLevelStatus(); }

    // Tries one way to pause and runs a frame, without checking the outcome, since some screens
    // must refuse the pause. The button is tapped only while visible, so way 0 may do nothing.
    // Focus loss returns to the foreground at once, so the frames that follow run in a resumed
    // app.
    void pauseBy(int way) {
        switch (way) {
        case 0:
            if (hud()->pauseButton->isVisible()) tapOn(hud()->pauseButton);
            break;
        case 1: app->applicationBackPressed(); break;
        default:
            app->applicationDidEnterBackground();
            app->applicationWillEnterForeground();
            break;
        }
        frames(1);
    }

    // Up on screen, or on its way: neither hidden nor hiding.
    static bool shown(const cPicture* p) { return p->isVisible() && p->showState < psHiding; }

    // The frame a switch shows, read from what its sprite draws.
    static int shownFrame(const cPicture* p) { return int(p->sprite->textureRect().origin.x / p->Rect.size.width); }
};

// Indexed by the way number given to pauseBy, so the order must match the cases of its switch.
const char* const kWays[] = {"the pause button", "Esc", "focus loss"};

// All three rounds use the same game, so each must end back in play before the next one forces the
// gift status again.
TEST_F(PauseMenu, TheSwordGiftCannotBePausedIntoADeadEnd) {
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(kWays[way]);
        board()->setLevelStatus(bsGiveSword);
        root()->showGiftMenu();
        frames(30);
        EXPECT_FALSE(shown(hud()->pauseButton)) << "no pause is offered while the dialog waits";
        pauseBy(way);
        EXPECT_EQ(status(), bsGiveSword);
        tapOn(root()->giftMenu->equip);
        EXPECT_EQ(status(), bsNextStage);
        ASSERT_TRUE(framesUntil([&] { return status() == bsPlay; }, 60 * 5)) << "the next stage starts";
        EXPECT_TRUE(shown(hud()->pauseButton));
        // A full pause and resume after the dialog proves that the button works again, and leaves
        // the board in play for the next round.
        tapOn(hud()->pauseButton);
        EXPECT_EQ(status(), bsPause);
        tapOn(hud()->continueButton);
        EXPECT_EQ(status(), bsPlay);
    }
}

// Paused in the middle of a clip or a stage change, the resume goes back to a status that runs on
// by itself into play.
TEST_F(PauseMenu, EveryClipAndStageChangeResumesIntoPlay) {
    struct Case {
        const char* what;
        int status;
    };
    // Six statuses by three ways make 18 rounds on one run, each starting from the play that the
    // round before it reached.
    const Case cases[] = {
        {"boss intro", bsBossIntro},        {"prize clip", bsPrize},
        {"stage clear", bsStageClear},      {"next stage", bsNextStage},
        {"extra sword clip", bsBonusSword}, {"extra life clip", bsBonusLife},
    };
    for (const Case& c : cases) {
        for (int way = 0; way < 3; ++way) {
            SCOPED_TRACE(std::string(c.what) + " by " + kWays[way]);
            board()->setLevelStatus(c.status);
            // Two frames let the clip or stage change get going, so the pause lands inside it and
            // not on its first moment.
            frames(2);
            pauseBy(way);
            ASSERT_EQ(status(), bsPause);
            frames(60 * 3);
            EXPECT_EQ(status(), bsPause) << "nothing moves on under the pause";
            tapOn(hud()->continueButton);
            // The status right after the resume is left open; only reaching play within 360 frames
            // counts, because a clip may first have to run out.
            EXPECT_TRUE(framesUntil([&] { return status() == bsPlay; }, 60 * 6));
        }
    }
}

// The particle systems under a node, sparks of a clip among them.
void particlesUnder(eng::Node* node, std::vector<eng::ParticleSystem*>& out) {
    // The cast gives null for any other kind of node, so only particle systems are collected.
    // Results are appended and the list is not cleared, so the caller passes an empty one.
    if (auto* system = dynamic_cast<eng::ParticleSystem*>(node)) out.push_back(system);
    for (eng::Node* child : node->children()) particlesUnder(child, out);
}

// What the pause panel covers stands still under it and goes on from where it stood: the boss
// prize's clip (its rays, its ribbon, its sparks) and a floating text.
TEST_F(PauseMenu, WhatThePanelCoversStandsStillAndGoesOnFromWhereItStood) {
    board()->setLevelStatus(bsPrize);
    board()->addPoints(eng::Vec2(375, 700), 100, eng::Color3B{255, 255, 255});
    ASSERT_FALSE(board()->m_points.empty());
    frames(30);
    // The floating text takes index 0 and the clip's pictures follow, which is why moving[1] below
    // is a clip picture. The list is filled once, so pictures that start moving later are not
    // followed.
    std::vector<cPicture*> moving{board()->m_points.back().picture};
    for (const sClipPicture& p : hud()->clipWin->pictures)
        if (p.picture->isVisible() && p.picture->timeline.isPlaying()) moving.push_back(p.picture);
    ASSERT_GE(moving.size(), 3u) << "the clip's rays and ribbon and the text";
    // Six numbers for each picture, so three pictures give 18. They are compared exactly, and the
    // elapsed time is among them, so a timeline that advances without changing the look is noticed
    // too.
    auto state = [&] {
        std::vector<float> out;
        for (cPicture* p : moving) {
            eng::Node* s = p->sprite;
            out.insert(out.end(), {s->position().x, s->position().y, s->rotation(), s->scaleX(), float(s->opacity()),
                                   p->timeline.elapsed});
        }
        return out;
    };
    std::vector<eng::ParticleSystem*> sparks;
    particlesUnder(hud()->clipWin, sparks);
    ASSERT_FALSE(sparks.empty());
    // A system whose update is not scheduled counts as 0 here even if it still holds particles, so
    // a list of zeros means that no spark is flying.
    auto flying = [&] {
        std::vector<size_t> out;
        for (eng::ParticleSystem* p : sparks) out.push_back(p->isUpdateScheduled() ? p->particleCount() : 0);
        return out;
    };
    ASSERT_NE(flying(), std::vector<size_t>(sparks.size(), 0)) << "the sparks fly";
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(kWays[way]);
        pauseBy(way);
        ASSERT_EQ(status(), bsPause);
        // Taken after the frame that pauseBy runs, so this is the state under the panel and not
        // the one just before the pause.
        std::vector<float> paused = state();
        int step = hud()->clipWin->getCurrentStep();
        std::vector<size_t> counts;
        // The raw counts are needed here, because flying() would report 0 for every stopped system
        // and hide a change in the number held.
        for (eng::ParticleSystem* p : sparks) counts.push_back(p->particleCount());
        frames(60 * 2);
        EXPECT_EQ(state(), paused) << "nothing moves under the panel";
        for (size_t i = 0; i < sparks.size(); ++i) {
            EXPECT_FALSE(sparks[i]->isUpdateScheduled()) << "no spark flies";
            EXPECT_EQ(sparks[i]->particleCount(), counts[i]);
        }
        EXPECT_EQ(hud()->clipWin->getCurrentStep(), step);
        float rays = moving[1]->timeline.elapsed;
        tapOn(hud()->continueButton);
        frames(6);
        EXPECT_NE(state(), paused) << "it goes on";
        for (eng::ParticleSystem* p : sparks) EXPECT_TRUE(p->isUpdateScheduled()) << "the sparks fly on";
        EXPECT_GT(moving[1]->timeline.elapsed, rays);
        // Six frames at 60 a second add about 0.1 to the elapsed time, within the 0.2 allowed. Had
        // the clip counted the 120 paused frames, it would be about 2 further on.
        EXPECT_LT(moving[1]->timeline.elapsed, rays + 0.2f) << "from where it stood, not two seconds on";
    }
    EXPECT_TRUE(framesUntil([&] { return status() == bsPlay; }, 60 * 8)) << "the clip ends and play goes on";
}

TEST_F(PauseMenu, TheContinueOfferIsNotPausedAndItsAnswerStillWorks) {
    // With a single life left, losing the stage leads to the continue offer.
    board()->m_lives = 1;
    board()->lostStage();
    ASSERT_TRUE(framesUntil([&] { return status() == bsContinueOffer; }, 120));
    for (int way = 0; way < 3; ++way) {
        pauseBy(way);
        EXPECT_EQ(status(), bsContinueOffer) << kWays[way];
    }
    frames(60);
    tapOn(root()->continueMenu->nothanks);
    EXPECT_TRUE(framesUntil([&] { return status() == bsAfterGameOver; }, 60 * 3));
}

TEST_F(PauseMenu, PauseHidesTheTapHintAndResumeBringsItBack) {
    ASSERT_TRUE(hud()->tapToStart->isVisible());
    tapOn(hud()->pauseButton);
    EXPECT_FALSE(hud()->tapToStart->isVisible()) << "nothing of the HUD shows through the pause";
    // The casts bring buttons and pictures to one pointer type, which a braced list in a range-for
    // needs in order to compile.
    for (const cPicture* p :
         {static_cast<cPicture*>(hud()->continueButton), static_cast<cPicture*>(hud()->pauseRestart),
          static_cast<cPicture*>(hud()->pauseHome), hud()->pauseMusic, hud()->pauseSound})
        EXPECT_TRUE(shown(p));
    tapOn(hud()->continueButton);
    EXPECT_TRUE(hud()->tapToStart->isVisible());
    frames(30);
    EXPECT_FALSE(shown(hud()->pauseHome));
}

TEST_F(PauseMenu, RestartStartsTheRunOverAndKeepsTheBestOfTheOldOne) {
    // Values a new run does not start with, so the zeros and the three lives below can only come
    // from the restart, while 4321 must survive as the best score.
    board()->m_score = 4321;
    board()->m_lives = 1;
    tapOn(hud()->pauseButton);
    tapOn(hud()->pauseRestart);
    EXPECT_EQ(status(), bsPlay);
    EXPECT_EQ(board()->m_stage, 0);
    EXPECT_EQ(board()->m_score, 0);
    EXPECT_EQ(board()->m_lives, 3);
    EXPECT_EQ(root()->profile->bestScore, 4321);
    frames(30);
    EXPECT_FALSE(shown(hud()->continueButton));
    tapOn(hud()->pauseButton);
    EXPECT_EQ(status(), bsPause) << "the new run pauses as any other";
}

TEST_F(PauseMenu, HomeEndsTheRunAsALossAndGoesBackToTheTitle) {
    board()->m_stage = 2;
    board()->m_score = 777;
    frames(1);
    app->applicationBackPressed();
    tapOn(hud()->pauseHome);
    EXPECT_EQ(status(), bsMenuDemo);
    EXPECT_EQ(root()->gameStatus, gsHome);
    EXPECT_TRUE(root()->mainMenu->isVisible());
    frames(60);
    for (const cPicture* p : {static_cast<cPicture*>(hud()->pauseButton), static_cast<cPicture*>(hud()->continueButton),
                              hud()->txtPause, hud()->score})
        EXPECT_FALSE(shown(p));

    // The game is stopped and started again, so the records are read from a new root and must have
    // come through the save. Pointers taken from the old root may not be used past this point.
    stopGame();
    startGame(true);
    EXPECT_EQ(root()->profile->bestStage, 2);
    EXPECT_EQ(root()->profile->bestScore, 777);
}

TEST_F(PauseMenu, TheSwitchesAreTheSettingsOnesAndAreSaved) {
    tapOn(hud()->pauseButton);
    frames(20);
    // Frame 1 is the switch turned on and frame 0 turned off, as the checks after the taps show.
    EXPECT_EQ(shownFrame(hud()->pauseMusic), 1);
    EXPECT_EQ(shownFrame(hud()->pauseSound), 1);
    tapOn(hud()->pauseMusic);
    tapOn(hud()->pauseSound);
    EXPECT_FALSE(root()->profile->isMusicPlayEnable());
    EXPECT_FALSE(root()->profile->isSoundPlayEnable());
    EXPECT_EQ(shownFrame(hud()->pauseMusic), 0);
    EXPECT_EQ(shownFrame(hud()->pauseSound), 0);
    // The settings menu was not opened in this test, yet its switch must already follow the change
    // made here.
    EXPECT_EQ(shownFrame(root()->settingMenu->music), 0);
    EXPECT_EQ(status(), bsPause) << "a switch is not a resume";
    // Sound goes back on while music stays off, so the restarted game has to bring back two
    // different values, which a plain reset to defaults would not give.
    tapOn(hud()->pauseSound);
    EXPECT_TRUE(root()->profile->isSoundPlayEnable());

    stopGame();
    startGame(true);
    EXPECT_FALSE(root()->profile->isMusicPlayEnable());
    EXPECT_TRUE(root()->profile->isSoundPlayEnable());
}

}  // namespace
