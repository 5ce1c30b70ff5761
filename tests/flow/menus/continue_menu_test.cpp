// The continue offer: the waiting mark while no video is ready and the late NO THANKS.
#include "game/menus/continue_menu.h"
#include "game/platform/ads_control.h"
#include "game/widgets/button.h"
#include "game/widgets/text.h"
#include "tests/flow/menus/menu_fixture.h"

namespace {

// A platform ads object whose video is ready when the test says so.
class cReadyWhenTold : public cQelads {
public:
    // Readiness is just the flag, so a test can flip it between two frames.
    bool readyRewardsDontStopAd() override { return ready; }
    bool ready = false;
};

class ContinueMenu : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        ads = eng::make<cReadyWhenTold>();
        cAdsControl* control = root()->adsControl;
        control->waitingConsent = false;
        // The control gets the object twice: as the ads it asks, and as a child in its node tree.
        control->ads = ads;
        control->addChild(ads);
    }

    cContinueMenu* menu() const { return root()->continueMenu; }
    // The mark is found by position: it is the first child picture of the continue button.
    cPicture* mark() const { return menu()->continueButton->pictures.front(); }

    cReadyWhenTold* ads = nullptr;
};

TEST_F(ContinueMenu, WaitingMarkShowsUntilTheMomentAVideoIsReady) {
    menu()->setStageScore(3, 800);
    menu()->ShowMenu();
    // Checking after each of the 90 frames catches a mark that blinks or a button that is enabled
    // for a moment.
    for (int i = 0; i < 90; ++i) {
        frames(1);
        ASSERT_TRUE(mark()->isVisible()) << "frame " << i;
        ASSERT_EQ(menu()->continueButton->getStatus(), butDisabled) << "frame " << i;
    }
    ads->ready = true;
    frames(1);
    EXPECT_FALSE(mark()->isVisible());
    EXPECT_EQ(menu()->continueButton->getStatus(), butNormal);
    // One frame is enough in both directions, so readiness has to be looked at again while the
    // offer is open, not only when it opens.
    ads->ready = false;
    frames(1);
    EXPECT_TRUE(mark()->isVisible()) << "a video that goes away brings the mark back";
}

TEST_F(ContinueMenu, CaptionsTakeTheBoardsStageAndTheScore) {
    // Stages count from zero. setStageScore writes the bare number, and ShowMenu then replaces it
    // with the caption, where 6 reads as STAGE 7.
    board()->m_stage = 6;
    menu()->setStageScore(6, 1500);
    EXPECT_EQ(menu()->stage->text->getText(), "6");
    menu()->ShowMenu();
    EXPECT_EQ(menu()->stage->text->getText(), "STAGE 7");
    EXPECT_EQ(menu()->score->text->getText(), "SCORE: 1500");
}

TEST_F(ContinueMenu, NoThanksCannotBePressedInTheFirstMoments) {
    ads->ready = true;
    menu()->ShowMenu();
    // The centre is read while the button is still hidden, so the early tap lands where it will
    // later appear.
    eng::Vec2 at = centreOf(menu()->nothanks);
    for (int i = 0; i < 36; ++i) {
        ASSERT_FALSE(menu()->nothanks->isVisible()) << "frame " << i;
        frames(1);
    }
    tap(at.x, at.y);
    EXPECT_TRUE(menu()->continueButton->isVisible()) << "the offer stays";
    EXPECT_NE(board()->getLevelStatus(), bsDeclineContinue);

    ASSERT_TRUE(framesUntil([&] { return menu()->nothanks->isVisible(); }, 120));
    frames(30);
    tap(at.x, at.y);
    // Hiding or any later state passes, so the check does not depend on how far the offer has got
    // in leaving.
    EXPECT_GE(menu()->continueButton->showState, psHiding) << "NO THANKS declines and the offer goes";
}

}  // namespace
