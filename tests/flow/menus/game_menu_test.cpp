// The in-game HUD inside the whole game: sword icons, the life row, the tallies, the water rows,
// the power buttons, the captions, the pause overlay through real taps, the prize draw, and a
// HUD file with elements missing.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/director.h"
#include "game/menus/continue_menu.h"
#include "game/menus/main_menu.h"
#include "game/profile/profile.h"
#include "game/widgets/animate_clip.h"
#include "game/widgets/button.h"
#include "game/widgets/picture.h"
#include "game/widgets/progress_bar.h"
#include "game/widgets/text.h"
#include "support/game_fixture.h"

namespace {

eng::Vec2 centreOnScreen(cPicture* p) {
    eng::Rect box = p->sprite->cascadeBoundingBox();
    return eng::Vec2(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
}

// The frame a two-look picture (sword icon, power plate) shows: its region's column.
int shownFrame(cPicture* p) { return int(p->sprite->textureRect().origin.x / p->Rect.size.width + 0.5f); }

// A missing picture or label gives a marker string, so a comparison fails with a readable message
// instead of following a null pointer.
std::string textOf(cPicture* p) { return p && p->text ? p->text->getText() : std::string("<no text>"); }

}  // namespace

using HudTest = GameFixture;

TEST_F(HudTest, SwordIconsShowTheSwordsInHandAndNeverOutgrowTwelve) {
    cGameMenu* h = hud();
    // This must stop the test on failure, because the checks below index all twelve icons.
    ASSERT_EQ(h->swordIcons.size(), 12u);
    for (int k = 0; k < 6; ++k) {
        // Icons 0 to 5 form the left column and 6 to 11 the mirrored right one, each climbing from
        // y 450 to 595 in steps of 29.
        EXPECT_EQ(h->swordIcons[k]->Pos, eng::Vec2(60, 450 + 29.0f * k));
        EXPECT_EQ(h->swordIcons[6 + k]->Pos, eng::Vec2(690, 450 + 29.0f * k));
        EXPECT_FALSE(h->swordIcons[k]->FlipX);
        EXPECT_TRUE(h->swordIcons[6 + k]->FlipX);
    }

    // setTorpedos decides how many slots the stage has, and so which icons show. With six, only
    // the left column appears.
    h->setTorpedos(6);
    h->showTorpedos();
    frames(1);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(h->swordIcons[i]->isVisible(), i < 6) << "icon " << i;
    EXPECT_EQ(shownFrame(h->swordIcons[0]), 1);

    // updateTorpedos changes the look of the slots and not their number: frame 1 is a sword in
    // hand and frame 0 a spent one.
    h->updateTorpedos(0);
    frames(1);
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(h->swordIcons[i]->isVisible()) << "icon " << i;
        EXPECT_EQ(shownFrame(h->swordIcons[i]), 0) << "icon " << i << " should show an empty slot";
    }
    for (int i = 6; i < 12; ++i) EXPECT_FALSE(h->swordIcons[i]->isVisible()) << "icon " << i;

    // With four of six left, icons 0 to 3 are full, so 3 and 4 are the two sides of the boundary.
    h->updateTorpedos(4);
    frames(1);
    EXPECT_EQ(shownFrame(h->swordIcons[3]), 1);
    EXPECT_EQ(shownFrame(h->swordIcons[4]), 0);

    // Both counts exceed the icons there are, so this catches an index that runs past the twelfth.
    h->setTorpedos(15);
    h->showTorpedos();
    h->updateTorpedos(14);
    EXPECT_EQ(h->swordIcons.size(), 12u);
    for (cPicture* icon : h->swordIcons) EXPECT_TRUE(icon->isVisible());
}

TEST_F(HudTest, LifeIconsSlideIntoACentredRow) {
    cGameMenu* h = hud();
    h->ShowMenu();
    auto xs = [&] {
        std::vector<float> out;
        for (cPicture* icon : h->lives) out.push_back(icon->Pos.x);
        return out;
    };
    // The icons slide to their slots, and the positions are compared exactly, so the slide must be
    // over before they are read.
    auto settle = [&] { frames(70); };

    h->setLife(0);
    h->minuslife();
    EXPECT_TRUE(h->lives.empty()) << "taking a life from an empty row does nothing";

    h->addlife();
    settle();
    // Slots are 80 units apart around x 360: one icon stands at 360, two at 320 and 400, three at
    // 280, 360 and 440.
    EXPECT_EQ(xs(), std::vector<float>({360}));
    h->minuslife();
    EXPECT_TRUE(h->lives.empty());

    for (int i = 0; i < 3; ++i) h->addlife();
    settle();
    EXPECT_EQ(xs(), std::vector<float>({280, 360, 440}));
    for (cPicture* icon : h->lives) {
        EXPECT_EQ(icon->Pos.y, 1125);
        EXPECT_EQ(icon->sprite->position(), icon->Pos) << "the drawn icon follows its slot";
        EXPECT_TRUE(icon->isVisible());
    }

    cPicture* last = h->lives.back();
    // The extra reference keeps the icon alive after the row drops it, so its parent can still be
    // read. The release below balances it.
    last->retain();
    h->minuslife();
    settle();
    EXPECT_EQ(last->parent(), nullptr) << "the lost life leaves the screen";
    last->release();
    EXPECT_EQ(xs(), std::vector<float>({320, 400}));

    h->addVideolife();
    settle();
    ASSERT_EQ(h->lives.size(), 3u);
    EXPECT_EQ(h->lives.front()->sprite->texture(), h->continiumTemplate->sprite->texture())
        << "a video life goes in front";
    EXPECT_EQ(xs(), std::vector<float>({280, 360, 440}));
    // With a video life in front the whole row stands 25 units higher than the plain row's 1125,
    // ordinary icons included.
    for (cPicture* icon : h->lives) EXPECT_EQ(icon->Pos.y, 1150);

    // setLife fixes the row at the given count whatever stood there before, here going from three
    // icons to two.
    h->setLife(2);
    settle();
    EXPECT_EQ(xs(), std::vector<float>({320, 400}));
}

TEST_F(HudTest, TalliesCountUpOneEveryTenthOfASecondWhileShown) {
    cGameMenu* h = hud();
    ASSERT_NE(h->coinsText, nullptr);
    // The first launch's daily reward pays into the tally once its clip ends; collect it first.
    ASSERT_TRUE(collectStreak());
    // The tally only runs while the HUD is shown, so without this the counts below would never
    // move.
    h->ShowMenu();
    // updateCoints sets the shown number at once, while PlusCoints queues an amount that is
    // counted up one by one.
    h->updateCoints(100);
    EXPECT_EQ(textOf(h->coinsText), "100");
    h->PlusCoints(25);
    h->PlusDiamond(3);

    frames(60);  // 1 s: about ten coins, not all of them
    EXPECT_GT(h->shownCoins, 105);
    EXPECT_LT(h->shownCoins, 115);
    EXPECT_EQ(h->shownDiamonds, 3);

    // At ten a second the 25 queued coins need the full 150 frames, after which the queue must be
    // empty and the total 125.
    frames(90);  // 2.5 s in all
    EXPECT_EQ(h->shownCoins, 125);
    EXPECT_EQ(h->pendingCoins, 0);
    EXPECT_EQ(textOf(h->coinsText), "125");
    EXPECT_EQ(textOf(h->diamondsText), "3");

    h->setVisible(false);
    // Coins added while hidden stay queued. Once the HUD is visible again the count resumes from
    // 125 and reaches 135.
    h->PlusCoints(10);
    frames(120);
    EXPECT_EQ(h->shownCoins, 125) << "a hidden HUD does not count";
    h->setVisible(true);
    frames(120);
    EXPECT_EQ(h->shownCoins, 135);

    // HideMenu is a separate way out of sight from setVisible, and it has to stop the count too.
    h->HideMenu();
    frames(30);
    h->PlusCoints(5);
    frames(120);
    EXPECT_EQ(h->shownCoins, 135) << "behind the main menu the tally waits, out of sight";
}

TEST_F(HudTest, WaterRowsCloseUpTowardTheHorizonAndScrollAgainstEachOther) {
    cGameMenu* h = hud();
    ASSERT_EQ(h->waterRows.size(), 26u);
    struct Row {
        int i, y;
    };
    // The spacing is uneven, 27 units between rows 0 and 1 but only 2 between 15 and 16, so
    // sampled rows are compared with fixed heights rather than a formula.
    const Row rows[] = {{0, 1000}, {1, 973}, {5, 825}, {15, 175}, {16, 173}, {18, 10}, {25, -667}};
    for (const Row& r : rows) {
        cPicture* row = h->waterRows[r.i];
        EXPECT_EQ(row->Pos, eng::Vec2(375, float(r.y))) << "row " << r.i;
        // The draw order follows from the height: row 18 at y 10 gets 990 and row 25 at y -667
        // gets 1667, so lower rows are drawn over higher ones.
        EXPECT_EQ(row->ZSort, 1000 - r.y) << "row " << r.i;
        EXPECT_EQ(row->sprite->globalZOrder(), float(1000 - r.y)) << "row " << r.i;
    }
    for (int i = 0; i < 26; ++i) {
        cPicture* row = h->waterRows[i];
        // Even rows scroll one way and odd rows the other, so neighbours always move in opposite
        // directions.
        EXPECT_EQ(row->DirectUV, eng::Vec2(i % 2 == 0 ? 1.0f : -1.0f, 0)) << "row " << i;
        EXPECT_TRUE(row->AnimateUV);
        EXPECT_EQ(row->sprite->texture(), h->waveTemplate->sprite->texture());
    }
    // The board sails its ships on these heights.
    ASSERT_EQ(board()->m_waves.size(), 26u);
    EXPECT_EQ(board()->m_waves[7].m_y, 727);
}

TEST_F(HudTest, AnimationStatusTakesOnlyTheSevenKnownValues) {
    cGameMenu* h = hud();
    h->setVisible(true);
    h->setAnimateStatus(tasWin);
    frames(30);
    // The clock is noted while running, so the loop below can show that a refused value neither
    // changes the status nor restarts the time. A known value does both.
    float time = h->animateTime;
    EXPECT_GT(time, 0.4f);
    for (int bad : {7, 8, -1}) {
        h->setAnimateStatus(bad);
        EXPECT_EQ(h->animateStatus, tasWin) << bad;
        EXPECT_EQ(h->animateTime, time) << bad;
    }
    h->setAnimateStatus(tasBoss);
    EXPECT_EQ(h->animateStatus, tasBoss);
    EXPECT_EQ(h->animateTime, 0);
}

TEST_F(HudTest, PowerButtonsFillTowardTheirCostAndLightUpWhenFull) {
    cGameMenu* h = hud();
    struct Case {
        int kind, charge, cost;
        float gaugeHeight;  // of 104
        int frame;
    };
    // The gauge is 104 * charge / cost, held between 0 and 104: 25 of 50 gives 52, 80 of 50 stays
    // at 104, and -5 of 10 gives 0. A cost of zero counts as full, so nothing may divide by it
    // unchecked.
    const Case cases[] = {
        {1, 0, 50, 0, 0},           {1, 25, 50, 52, 0}, {1, 50, 50, 104, 1}, {1, 80, 50, 104, 1},
        {0, 13, 39, 104.0f / 3, 0}, {0, 0, 0, 104, 1},  {0, -5, 10, 0, 0},
    };
    for (const Case& c : cases) {
        h->updateSw(c.kind, c.charge, c.cost);
        frames(1);
        // Kind 0 is the slow power and kind 1 the other. The gauge is the plate's first child
        // picture, and its fill is read from the height of the cropped texture region.
        cPicture* power = c.kind == 0 ? h->superweaponSlow : h->superweapon;
        ASSERT_FALSE(power->pictures.empty());
        EXPECT_NEAR(power->pictures[0]->sprite->textureRect().size.height, c.gaugeHeight, 0.01f)
            << c.kind << " " << c.charge << "/" << c.cost;
        EXPECT_EQ(shownFrame(power), c.frame) << c.kind << " " << c.charge << "/" << c.cost;
    }
    eng::Rect slowGauge = h->superweaponSlow->pictures[0]->sprite->textureRect();
    h->updateSw(7, 10, 20);
    EXPECT_EQ(h->superweaponSlow->pictures[0]->sprite->textureRect(), slowGauge) << "an unknown power changes nothing";
}

TEST_F(HudTest, CaptionsShowStageScoreBossAndSupply) {
    cGameMenu* h = hud();
    // The stage index counts from zero, so 2 is shown as STAGE 3.
    h->updateStage(2);
    EXPECT_EQ(textOf(h->stage), "STAGE 3");
    EXPECT_TRUE(h->skull->timeline.isPlaying()) << "the skull stamps on a new stage";
    h->updateScore(1250);
    EXPECT_EQ(textOf(h->score), "SCORE: 1250");
    h->updateSwCount(14);
    EXPECT_EQ(textOf(h->swordCount), "14");
    h->bossName("kraken");
    EXPECT_EQ(textOf(h->boss), root()->profile->GetBossName("kraken"));

    h->setLevelProgress(8);
    EXPECT_EQ(h->progress->Max, 8);
    EXPECT_EQ(h->progress->target, 0);
    h->updateLevelProgress(6);
    // The argument counts what is left, not what is done: 6 left of 8 gives (8 - 6) / 8 = 0.25.
    EXPECT_FLOAT_EQ(h->progress->target, 0.25f);
}

TEST_F(HudTest, HitMarksAppearWhereTheBoardSays) {
    cGameMenu* h = hud();
    h->setVisible(true);
    // The second argument is the draw order, which must reach the sprite so that the blast sorts
    // among the water rows at the ship's depth.
    h->showExplos(eng::Vec2(210, 640), 123);
    h->showFlash(eng::Vec2(480, 700));
    frames(3);
    EXPECT_TRUE(h->explos->isVisible());
    EXPECT_EQ(h->explos->sprite->position(), eng::Vec2(210, 640)) << "the blast plays where the ship broke";
    EXPECT_EQ(h->explos->sprite->globalZOrder(), 123);
    EXPECT_TRUE(h->flash->isVisible());
    EXPECT_TRUE(h->contact->isVisible());
    EXPECT_EQ(h->contact->sprite->position(), eng::Vec2(480, 700));
}

TEST_F(HudTest, PauseAndResumeAnswerTapsWhereTheyAreDrawn) {
    root()->startAtStage(0);
    frames(30);
    ASSERT_EQ(board()->getLevelStatus(), bsPlay);
    cGameMenu* h = hud();
    ASSERT_TRUE(h->pauseButton->isVisible());
    EXPECT_TRUE(h->superweapon->isVisible());
    EXPECT_TRUE(h->superweaponSlow->isVisible());

    // The taps use fixed screen points instead of asking the buttons where they are, so a button
    // drawn elsewhere fails the test.
    tap(690, 1280);
    frames(20);
    EXPECT_EQ(board()->getLevelStatus(), bsPause);
    EXPECT_TRUE(h->continueButton->isVisible());
    EXPECT_TRUE(h->txtPause->isVisible());
    EXPECT_TRUE(h->pauseButton->inactive);
    // The shade is optional in the continue menu, so it is only checked when there is one.
    if (cPicture* shade = root()->continueMenu->shadow) EXPECT_TRUE(shade->isVisible());

    tap(375, 650);
    frames(30);
    EXPECT_EQ(board()->getLevelStatus(), bsPlay);
    EXPECT_FALSE(h->continueButton->isVisible());
    EXPECT_FALSE(h->txtPause->isVisible());
    EXPECT_FALSE(h->pauseButton->inactive);
}

TEST_F(HudTest, PrizeDrawGivesASwordOrALife) {
    cGameMenu* h = hud();
    root()->startAtStage(0);
    frames(2);
    bool sawSword = false, sawLife = false;
    // The loop ends once both prizes have been seen, and the seed limit stops it if one never
    // comes up.
    for (long seed = 1; seed < 40 && !(sawSword && sawLife); ++seed) {
        // The first draw predicts the prize: below 30 of 100 is a sword. Seeding again lets
        // setPrize draw the same number, so no other use of this generator may come between the
        // second seeding and that call.
        srand48(seed);
        bool sword = lrand48() % 100 < 30;
        srand48(seed);
        // Prizes add up over the loop, so the counts are taken afresh before each draw.
        int limit = board()->m_flightLimit, lives = board()->m_lives;
        size_t icons = h->lives.size();
        h->setPrize(0);
        if (sword) {
            sawSword = true;
            EXPECT_EQ(h->prizeKind, 4);
            EXPECT_TRUE(h->clipWinTorpedo->isPlaying());
            EXPECT_EQ(board()->m_flightLimit, limit + 1);
            EXPECT_EQ(board()->m_lives, lives);
        } else {
            sawLife = true;
            EXPECT_EQ(h->prizeKind, 2);
            EXPECT_TRUE(h->clipWinLife->isPlaying());
            // A won life has to reach both the board's count and the icon row, or the two would
            // disagree.
            EXPECT_EQ(board()->m_lives, lives + 1);
            EXPECT_EQ(h->lives.size(), icons + 1);
        }
    }
    EXPECT_TRUE(sawSword && sawLife);
}

TEST_F(HudTest, EveryClipEndsSoonAfterItStarts) {
    cGameMenu* h = hud();
    h->setVisible(true);
    cAnimateClip* clips[] = {h->clipClock,     h->clipTorpedo,    h->clipLife,    h->clipBoss,      h->clipWin,
                             h->clipWinCoints, h->clipWinDiamond, h->clipWinLife, h->clipWinTorpedo};
    for (cAnimateClip* clip : clips) {
        ASSERT_FALSE(clip->pictures.empty()) << "a clip file did not load";
        clip->startPlay();
        int n = 0;
        // The limit of 240 frames ends the wait for a clip that never stops, and the check below
        // then reports it.
        while (clip->isPlaying() && n < 240) {
            frames(1);
            ++n;
        }
        EXPECT_FALSE(clip->isPlaying()) << "clip still playing after 4 s";
        EXPECT_GT(n, 50) << "a celebration should be seen (" << n << " frames)";
        EXPECT_LT(n, 160) << "play waits for bonus clips (" << n << " frames)";
    }
}

// The HUD on a phone's screen: the top row hugs the top edge and the powers and tallies the
// bottom one, and on a tall phone both keep clear of what its edges hide (44 points at the top,
// 34 at the bottom; at 360 pixels wide a point is 750 / 360 design units). Taps there do not throw.
struct sPhoneScreen {
    // Width and height are pixels, the rest design units on a 750-unit wide screen: 780 * 750 /
    // 360 = 1625. The 44 points at the top become about 91.7 units and the 34 at the bottom about
    // 70.8.
    int width, height;
    float visibleHeight, clearTop, clearBottom;
};

class PhoneHudTest : public GameFixture, public ::testing::WithParamInterface<sPhoneScreen> {
protected:
    // GoogleTest runs the constructor before SetUp, so the screen size is already in place when
    // the fixture sets up the game.
    PhoneHudTest() {
        width = GetParam().width;
        height = GetParam().height;
    }
};

TEST_P(PhoneHudTest, TopRowAndBottomControlsKeepClearOfTheEdges) {
    const sPhoneScreen& screen = GetParam();
    root()->startAtStage(0);
    frames(30);
    cGameMenu* h = hud();
    // On the tall phone this is 1625 - 91.7, about 1533. On the other screen nothing is hidden and
    // it is the full 1334.
    float topLine = screen.visibleHeight - screen.clearTop;
    ASSERT_FALSE(h->lives.empty());
    for (cPicture* p : {h->score, h->skull, static_cast<cPicture*>(h->pauseButton), h->stage, h->lives.front()})
        EXPECT_LE(p->sprite->cascadeBoundingBox().maxY(), topLine) << p->Texture;
    EXPECT_LE(h->progress->cascadeBoundingBox().maxY(), topLine);
    // The upper bound alone would also pass for a button far down the screen, so this one holds it
    // within 8 units of the line.
    EXPECT_NEAR(h->pauseButton->sprite->cascadeBoundingBox().maxY(), topLine, 8) << "still at the top";
    for (cPicture* p : {h->superweapon, h->superweaponSlow, h->coinsText, h->diamondsText})
        EXPECT_GE(p->sprite->cascadeBoundingBox().minY(), screen.clearBottom) << p->Texture;
    EXPECT_NEAR(h->superweapon->sprite->cascadeBoundingBox().minY(), screen.clearBottom, 25) << "still at the bottom";

    // Just inside the strips, which reach past what the edges hide.
    int supply = board()->m_swordSupply;
    // Each strip reaches 100 units beyond the hidden part, and the taps land 4 units inside its
    // inner edge: about y 1437 and 167 on the tall phone, 1238 and 96 on the other.
    for (float y : {screen.visibleHeight - 100 - screen.clearTop + 4, 100 + screen.clearBottom - 4}) {
        frames(30);
        tap(375, y);
    }
    EXPECT_EQ(board()->m_swordSupply, supply) << "the strips do not throw";
    frames(30);
    // This tap proves that input was live, since an unchanged supply above could also mean that no
    // tap arrived at all.
    tap(375, screen.visibleHeight / 2);
    EXPECT_EQ(board()->m_swordSupply, supply - 1) << "the field between them does";
}

INSTANTIATE_TEST_SUITE_P(Screens, PhoneHudTest,
                         ::testing::Values(sPhoneScreen{360, 780, 1625, 44 * 750.0f / 360, 34 * 750.0f / 360},
                                           sPhoneScreen{375, 667, 1334, 0, 0}),
                         [](const auto& info) {
                             // The size becomes the test's name, such as 360x780. GoogleTest
                             // accepts only letters, digits and underscores there.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// A HUD file without the optional extras, and one with nothing at all: loading keeps going and
// every operation is harmless.
TEST_F(HudTest, MissingElementsAreHarmless) {
    const char* bare = "<main><Stage><Picture><Text Ttf=\"fonts/main.ttf\" Text=\"\"/></Picture></Stage></main>";
    // The bare file is written to the fixture's data folder and loaded as xml/hud_bare.xml. The
    // second name is never created, so it covers a load that finds nothing.
    std::FILE* f = std::fopen((dataDir + "/hud_bare.xml").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(bare, f);
    std::fclose(f);

    for (const char* file : {"xml/hud_bare.xml", "xml/no_such_hud.xml"}) {
        cGameMenu* h = eng::make<cGameMenu>();
        // The test's own reference keeps the HUD usable after removeFromParent, until the release
        // at the end.
        h->retain();
        h->loadFromXML(file);
        EXPECT_EQ(h->swordCount, nullptr) << file;
        EXPECT_EQ(h->coinsText, nullptr) << file;
        // The water rows do not depend on the file: all 26 are built at their usual heights even
        // when it is missing.
        EXPECT_EQ(h->waterRows.size(), 26u) << file;
        EXPECT_EQ(h->waterRows[3]->Pos.y, 907) << file;

        h->showBattle();
        h->ShowMenu();
        h->setLife(3);
        h->minuslife();
        h->addVideolife();
        h->setTorpedos(20);
        h->showTorpedos();
        h->updateTorpedos(3);
        h->updateSw(0, 5, 10);
        h->updateSw(1, 10, 10);
        h->updateSwCount(4);
        h->updateStage(4);
        h->bossName("kraken");
        h->updateScore(10);
        h->setLevelProgress(5);
        h->updateLevelProgress(2);
        h->showFlash(eng::Vec2(100, 600));
        h->showExplos(eng::Vec2(100, 600), 500);
        h->PlusCoints(3);
        h->updateDiamond(2);
        h->ShowPause();
        h->HidePause();
        h->showTapToStart();
        h->hideTapToStart();
        // An unknown clip name gives an animation with no position keys rather than a failure.
        EXPECT_EQ(h->findAnimate("none").tracks.pos.size(), 0u);
        frames(40);
        h->HideInfoMenu();
        h->ShowInfoMenu();
        h->HideMenu();
        frames(5);
        // Three lives, less one, plus a video life make three, so the row still counts properly
        // without its pictures from the file.
        EXPECT_EQ(h->lives.size(), 3u) << file;
        h->removeFromParent();
        // These pictures and the sword icons are removed one by one, because taking the HUD off
        // its parent does not take them along. Left behind, they would remain in the running
        // game's scene.
        cPicture* outside[] = {h->tapToStart, h->pauseButton, h->continueButton,
                               h->txtPause,   h->superweapon, h->superweaponSlow};
        for (cPicture* p : outside) p->removeFromParent();
        for (cPicture* icon : h->swordIcons) icon->removeFromParent();
        h->release();
    }
    // Searching back from position 0 can only match at the start, so this asks whether the caption
    // begins with STAGE.
    EXPECT_EQ(std::string(textOf(hud()->stage)).rfind("STAGE", 0), 0u) << "the game's own HUD is untouched";
}
