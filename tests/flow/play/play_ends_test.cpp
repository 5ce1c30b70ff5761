// How a stage ends in play: the last sword spent loses it whatever that sword met, a bonus clip
// first plays to its end, and a boss stage is won over its boss only by sinking the boss ship.
#include <algorithm>

#include "play_fixture.h"

#include "game/menus/continue_menu.h"
#include "game/profile/localize.h"
#include "game/widgets/path_label_ttf.h"
#include "game/widgets/text.h"

namespace {

bool inBonus(int status) { return status == bsBonusSlow || status == bsBonusSword || status == bsBonusLife; }

}  // namespace

// The last sword of the supply, thrown with enemies left: the stage is lost as soon as that sword
// is done, with lives to spare, and the continue is offered as after any loss.
TEST_F(PlayTest, LastSwordSpentLosesTheStageWhateverItMet) {
    struct Case {
        const char* meets;
        int kind, life;  // the ship in its path; kind 0: none
        bool clipFirst;  // a bonus clip plays to its end before the loss
    } cases[] = {
        {"a ship it wounds", 1, 2, false},
        {"a bonus ship", 3, 1, true},
        {"the horizon", 0, 0, false},
    };
    for (const Case& c : cases) {
        startRun(0, 3);
        if (c.kind) placeShip(c.kind, c.life, 375);
        board()->m_swordSupply = 1;
        int lives = board()->m_lives;
        throwAt(375);
        ASSERT_TRUE(framesUntil([&] { return board()->m_swordsInFlight == 0; }, 300)) << c.meets;
        frames(1);
        if (c.clipFirst) {
            EXPECT_TRUE(inBonus(board()->getLevelStatus())) << c.meets << ": its clip plays";
            ASSERT_TRUE(framesUntil([&] { return !inBonus(board()->getLevelStatus()); }, 60 * 20)) << c.meets;
        }
        EXPECT_EQ(board()->getLevelStatus(), bsLost) << c.meets;
        EXPECT_GE(board()->m_lives, lives) << c.meets;
        EXPECT_TRUE(waitStatus(bsContinueOffer, 90)) << c.meets;
        EXPECT_TRUE(root()->continueMenu->isVisible()) << c.meets;
        stopGame();
        startGame();
    }
}

// A miss reported while a clip holds the stage (the slow-motion power taken with the last sword
// in the air) loses the stage when the clip ends, not in the middle of it.
TEST_F(PlayTest, SwordsSpentDuringAClipLoseWhenItEnds) {
    startRun(0, 3);
    board()->m_swordSupply = 1;
    throwAt(375);
    b2Body* sword = board()->m_live.back()->getBody();
    // Just short of touching the horizon with its tip.
    float reach = board()->m_horizont->getBody()->GetPosition().y - 170 * kMetresPerPixel;
    ASSERT_TRUE(framesUntil([&] { return sword->GetPosition().y > reach; }, 300));
    board()->updatesuperweapon(0, 30, true);
    ASSERT_EQ(board()->getLevelStatus(), bsBonusSlow);
    bool missedInClip = false;
    framesUntil(
        [&] {
            missedInClip = missedInClip || (board()->m_swordsInFlight == 0 && board()->getLevelStatus() == bsBonusSlow);
            return board()->getLevelStatus() != bsBonusSlow;
        },
        60 * 20);
    EXPECT_TRUE(missedInClip) << "the sword passed the horizon during the clip";
    EXPECT_EQ(board()->getLevelStatus(), bsLost);
}

// Stage 5 with the boss and one escort to dispose of: the escort gets away first, then the boss
// meets its end, the stage's last enemy either way.
TEST_F(PlayTest, BossStageIsWonOnlyBySinkingTheBoss) {
    struct Case {
        const char* what;
        bool bossSunk;   // else it sails off
        int status;      // the stage's status right after
        int lives;       // lives left
        bool beaten;     // the profile's record of this boss
        int bossLosses;  // losses recorded against it
    } cases[] = {
        {"boss sunk", true, bsStageClear, 3, true, 0},
        {"boss sails off", false, bsLost, 3, false, 1},
    };
    for (const Case& c : cases) {
        root()->startAtStage(4);
        ASSERT_TRUE(waitStatus(bsPlay, 200));
        board()->currentVariant()->m_ships.clear();
        board()->m_targetsLeft = 2;
        cEnShip* escort = placeShip(1, 1, 200, 8);
        cEnShip* boss = placeBoss(8, 450);
        // An escort that gets away costs a life as on any stage, and the stage goes on.
        escort->getBody()->SetTransform(b2Vec2(800 * kMetresPerPixel, escort->getBody()->GetPosition().y), 0);
        frames(1);
        EXPECT_EQ(board()->m_lives, 2) << c.what;
        ASSERT_EQ(board()->getLevelStatus(), bsPlay) << c.what;
        board()->m_lives = 3;
        if (c.bossSunk) {
            kill(boss);
        } else {
            boss->getBody()->SetTransform(b2Vec2(800 * kMetresPerPixel, boss->getBody()->GetPosition().y), 0);
            frames(1);
        }
        EXPECT_EQ(board()->getLevelStatus(), c.status) << c.what;
        EXPECT_EQ(board()->m_lives, c.lives) << c.what;
        EXPECT_EQ(board()->m_targetsLeft, 0) << c.what << ": the boss is disposed of either way";
        EXPECT_EQ(board()->m_giftPending, c.beaten) << c.what;
        const sBossRecord* record = nullptr;
        for (const sBossRecord& r : profile()->bosses)
            if (r.Name == "boss_4") record = &r;
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->Open, c.beaten) << c.what;
        EXPECT_EQ(record->Losing, c.bossLosses) << c.what;
        stopGame();
        startGame();
    }
}

// The boss gone and the stage continued: it sails in again, and only sinking it clears the stage,
// with its prize and gift.
TEST_F(PlayTest, ContinueAfterTheBossSailedOffBringsItBack) {
    root()->startAtStage(4);
    ASSERT_TRUE(waitStatus(bsPlay, 200));
    std::vector<sLevelShip>& lines = board()->currentVariant()->m_ships;
    lines.erase(std::remove_if(lines.begin(), lines.end(), [](const sLevelShip& l) { return !l.m_boss; }), lines.end());
    ASSERT_EQ(lines.size(), 1u) << "the boss stage has its boss line";
    board()->m_targetsLeft = 1;
    cEnShip* boss = placeBoss(8, 450);
    boss->getBody()->SetTransform(b2Vec2(800 * kMetresPerPixel, boss->getBody()->GetPosition().y), 0);
    frames(1);
    ASSERT_TRUE(waitStatus(bsContinueOffer, 90));
    board()->setLevelStatus(bsContinue);
    ASSERT_EQ(board()->getLevelStatus(), bsPlay);
    EXPECT_EQ(board()->m_targetsLeft, 1) << "the boss counts again";
    cEnShip* again = nullptr;
    for (cIdol* idol : board()->m_live)
        if (cEnShip* ship = dynamic_cast<cEnShip*>(idol))
            if (ship->m_boss && !ship->m_deleteMark) again = ship;
    ASSERT_NE(again, nullptr) << "the boss sails in again";
    kill(again);
    EXPECT_EQ(board()->getLevelStatus(), bsStageClear);
    EXPECT_TRUE(board()->m_giftPending);
    EXPECT_TRUE(waitStatus(bsPrize, 200)) << "a sunk boss gives its prize";
}

// The continue offer's ribbon says what ended the stage, in every language and readable on its
// ribbon: the lives, the swords spent with lives to spare, or the boss sailing off.
TEST_F(PlayTest, TheContinueOfferSaysWhatEndedTheStage) {
    enum eEnd { byEscapes, bySwords, byBoss };
    struct Case {
        eEnd end;
        int id;
        const char* english;
    } cases[] = {
        {byEscapes, 17, "OUT OF LIVES"},
        {bySwords, 49, "OUT OF SWORDS"},
        {byBoss, 50, "THE BOSS FLED"},
    };
    auto sailOff = [](cEnShip* ship) {
        ship->getBody()->SetTransform(b2Vec2(800 * kMetresPerPixel, ship->getBody()->GetPosition().y), 0);
    };
    for (int lang : {0, 1, 2, 3, 4, 6}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.english) + " in language " + std::to_string(lang));
            root()->localize->curLang = lang;
            startRun(c.end == byBoss ? 4 : 0, 3);
            if (c.end == byEscapes) {
                board()->m_lives = 1;
                sailOff(placeShip(1, 1, 375));
            } else if (c.end == bySwords) {
                board()->m_swordSupply = 1;
                throwAt(375);
            } else {
                sailOff(placeBoss(8, 450));
            }
            ASSERT_TRUE(waitStatus(bsContinueOffer, 400));
            cText* ribbon = root()->continueMenu->txtContinue->text;
            std::string word = root()->localize->word(c.id, "(none)");
            EXPECT_EQ(ribbon->getText(), lang == 0 ? c.english : word);
            EXPECT_NE(word, lang == 0 ? "(none)" : c.english) << "the language has its own words";
            ASSERT_NE(ribbon->labelTTF, nullptr);
            EXPECT_GE(ribbon->labelTTF->scaleX(), 0.65f) << ribbon->getText() << " is squeezed to fit its ribbon";
            stopGame();
            startGame();
        }
    }
}
