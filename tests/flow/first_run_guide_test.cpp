// The first-run guide as a new player meets it: on the first stage each step stops the stage until
// the player answers (nothing sails on, nothing escapes), the throw step's tap throws, the others'
// taps only go on; it is kept in the save and comes once; "How to play" brings it back; the
// first pickup gets its caption; and the built-in player gets through it by its line.
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "game/app/guide.h"
#include "game/bot/bot.h"
#include "game/entities/en_ship.h"
#include "game/menus/game_menu.h"
#include "game/menus/setting_menu.h"
#include "game/widgets/path_label_ttf.h"
#include "game/widgets/text.h"
#include "tests/support/game_fixture.h"

namespace {

// Bits of the profile's guideSeen mask, a set apart from the gd values that waiting() returns.
// Bits outside these three belong to first-sight captions, so tests mask with kSteps before
// comparing.
constexpr int kSteps = gsThrow | gsSupply | gsPowers;

class FirstRunGuide : public GameFixture {
protected:
    void SetUp() override {
        // The fixture's own flag, not the profile's mask of the same name that seen() reads. It is
        // set before startGame so that it is in place for the launch.
        guideSeen = false;
        startGame();
        ASSERT_TRUE(collectStreak());
    }

    cGuide* guide() const { return root()->guide; }
    int seen() const { return root()->profile->guideSeen; }
    int status() const { return board()->getLevelStatus(); }

    void startRun() {
        tapOn(root()->mainMenu->start);
        ASSERT_EQ(status(), bsPlay);
    }

    // The limit counts frames, 1800 by default. On a timeout it returns false instead of failing,
    // so the caller decides whether a missing step is an error.
    bool stepUp(int step, int limit = 60 * 30) {
        return framesUntil([&] { return guide()->waiting() == step; }, limit);
    }

    // Reads the file on disk, not the profile in memory. A missing file or attribute gives an
    // empty string, on which std::stoi throws.
    std::string savedSeen() const {
        pugi::xml_document save;
        save.load_file((dataDir + "/datag.xml").c_str());
        return save.child("main").child("Setting").attribute("GuideSeen").value();
    }

    // Where every ship stands, to see that nothing moves while a step waits.
    std::vector<float> shipXs() const {
        std::vector<float> xs;
        // Anything that is not a ship, or has no body yet, is left out. A ship that appears or
        // goes changes the length, so comparing two results catches that as well as movement.
        for (cIdol* idol : board()->m_live)
            if (auto* ship = dynamic_cast<cEnShip*>(idol); ship && ship->getBody())
                xs.push_back(ship->getBody()->GetPosition().x);
        return xs;
    }

    // Call it with a step already up. Positions are compared as exact floats, which holds only if
    // no ship moves at all in 300 frames.
    void expectTheStageWaits() {
        std::vector<float> before = shipXs();
        int lives = board()->m_lives, supply = board()->m_swordSupply;
        frames(60 * 5);
        EXPECT_EQ(status(), bsPause);
        EXPECT_EQ(shipXs(), before) << "no ship sails on";
        EXPECT_EQ(board()->m_lives, lives) << "nothing escapes";
        EXPECT_EQ(board()->m_swordSupply, supply);
    }
};

TEST_F(FirstRunGuide, EachStepWaitsForThePlayerAndTheGuideComesOnce) {
    startRun();
    ASSERT_TRUE(stepUp(gdThrow)) << "the throw step comes with the first ship";
    EXPECT_TRUE(guide()->aimLine->isVisible());
    expectTheStageWaits();

    int supply = board()->m_swordSupply;
    tap(guide()->aimX(), 520);
    // Checked before another frame runs: the tap itself must spend the sword. The step is only
    // expected to be gone one frame later.
    EXPECT_EQ(board()->m_swordSupply, supply - 1) << "the answering tap throws";
    frames(1);
    EXPECT_EQ(guide()->waiting(), gdNone);
    EXPECT_EQ(seen() & gsThrow, gsThrow);

    ASSERT_TRUE(stepUp(gdSupply, 60 * 5)) << "the sword number once the sword has landed";
    expectTheStageWaits();
    tap(375, 520);
    EXPECT_EQ(board()->m_swordSupply, supply - 1) << "a tap that answers the step throws nothing";
    EXPECT_EQ(status(), bsPlay);
    // The reverse of expectTheStageWaits: the positions must differ after 30 frames. It needs a
    // ship in play, since two empty lists would be equal.
    std::vector<float> before = shipXs();
    frames(30);
    EXPECT_EQ(status(), bsPlay);
    EXPECT_NE(shipXs(), before) << "play goes on";

    // The charge is filled by hand, so the step is due within ten frames instead of after a long
    // stretch of play.
    board()->m_slowCharge = board()->m_slowCost;
    ASSERT_TRUE(stepUp(gdSlow, 10)) << "the hourglass as it first fills";
    EXPECT_NE(guide()->caption->text->text.find("HOURGLASS"), std::string::npos);
    tap(375, 520);
    EXPECT_EQ(seen() & kSteps, kSteps);
    EXPECT_EQ(std::stoi(savedSeen()) & kSteps, kSteps) << "kept in the save";

    stopGame();
    startGame(true);
    startRun();
    board()->m_superCharge = board()->m_superCost;
    // stepUp lets 600 frames pass while looking for the throw step. One look at the end is enough
    // for the others, because a step stays up until it is answered.
    EXPECT_FALSE(stepUp(gdThrow, 60 * 10) || guide()->waiting() != gdNone) << "shown once";
}

TEST_F(FirstRunGuide, HowToPlayInTheSettingsPlaysItAgain) {
    // Any non-zero mask would do; it lets the check for 0 below show that the button cleared it.
    root()->profile->guideSeen = 127;
    tapOn(root()->mainMenu->setting);
    ASSERT_TRUE(root()->settingMenu->isVisible());
    frames(20);
    tapOn(root()->settingMenu->howToPlay);
    EXPECT_FALSE(root()->settingMenu->isVisible());
    EXPECT_EQ(status(), bsPlay) << "a new run starts";
    EXPECT_EQ(seen(), 0);
    EXPECT_TRUE(stepUp(gdThrow));
}

// What a first sight's caption covers while it is up: the HUD's plates and marks, and the ships on
// the sea; their names, for the message.
bool overlap(const eng::Rect& a, const eng::Rect& b) {
    // Strict comparisons, so boxes that only touch do not overlap: with x from 0 to 10 and from 10
    // to 20, 10 < 10 is false.
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

std::vector<std::string> coveredBy(cText* note, cGameMenu* hud, cBoard* board) {
    std::vector<std::pair<std::string, cPicture*>> shown = {{"score", hud->score},
                                                            {"stage", hud->stage},
                                                            {"boss", hud->boss},
                                                            {"skull", hud->skull},
                                                            {"pause", hud->pauseButton},
                                                            {"tap to throw", hud->tapToStart},
                                                            {"sword count", hud->swordCount},
                                                            {"bomb banner", hud->bombBanner}};
    for (cPicture* heart : hud->lives) shown.emplace_back("a heart", heart);
    for (cPicture* icon : hud->swordIcons) shown.emplace_back("a sword in hand", icon);
    for (cIdol* idol : board->m_live)
        if (auto* ship = dynamic_cast<cEnShip*>(idol); ship && ship->m_picture && !ship->m_deleteMark)
            shown.emplace_back("a ship", ship->m_picture);
    eng::Rect box = note->labelTTF->cascadeBoundingBox();
    std::vector<std::string> out;
    // The picture and its sprite each have their own visibility, and both must be on to count.
    // Null entries are skipped.
    for (const auto& [name, p] : shown)
        if (p && p->sprite && p->isVisible() && p->sprite->isVisible() && overlap(box, p->sprite->cascadeBoundingBox()))
            out.push_back(name);
    return out;
}

// On the design's screen and on a tall phone's.
TEST_F(FirstRunGuide, TheFirstPickupGetsItsCaptionOnceWhereItCoversNothing) {
    for (eng::Size screen : {eng::Size(750, 1334), eng::Size(720, 1560)}) {
        SCOPED_TRACE(screen.height);
        // The launch made by SetUp has to end first, as the new size is set between two launches.
        stopGame();
        width = int(screen.width);
        height = int(screen.height);
        startGame();
        ASSERT_TRUE(collectStreak());
        // With the steps marked as seen, none of them pauses the run and only captions can come
        // up.
        root()->profile->guideSeen = kSteps;
        startRun();
        frames(60 * 3);
        EXPECT_FALSE(guide()->note->isVisible()) << "the tap hint comes first";
        tap(375, 600);
        ASSERT_TRUE(framesUntil([&] { return guide()->note->isVisible(); }, 60 * 20));
        EXPECT_EQ(guide()->waiting(), gdNone) << "a caption does not stop play";
        EXPECT_EQ(status(), bsPlay);
        EXPECT_NE(seen() & ~kSteps, 0);
        std::vector<std::string> covered;
        // Checks each frame while the caption is up and stops at the first overlap, so covered
        // keeps that frame's names for the failure message.
        while (guide()->note->isVisible() && covered.empty() && status() == bsPlay) {
            covered = coveredBy(guide()->note, hud(), board());
            frames(1);
        }
        EXPECT_EQ(covered, std::vector<std::string>{}) << guide()->note->getText();
        EXPECT_TRUE(framesUntil([&] { return !guide()->note->isVisible(); }, 60 * 4)) << "it goes by itself";
    }
}

TEST_F(FirstRunGuide, TheBuiltInPlayerGetsThroughIt) {
    cBot* bot = cBot::create();
    // Holds a reference while the frames run; the release at the end gives it back.
    bot->retain();
    // m_stage counts from zero, so 1 means the first stage is behind the player.
    EXPECT_TRUE(framesUntil([&] { return board()->m_stage >= 1; }, 60 * 60)) << "stage 1 cleared";
    // The powers bit is not required, since nothing here fills a charge by hand.
    EXPECT_EQ(seen() & (gsThrow | gsSupply), gsThrow | gsSupply);
    bot->release();
}

}  // namespace
