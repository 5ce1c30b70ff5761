// Show and hide transitions, the post-show wobble, the waiting show and the bust animation.
#include <cmath>
#include <cstdlib>
#include <string>

#include "game/widgets/picture.h"
#include "picture_fixture.h"

namespace {

// Wraps the attributes around a fixed texture and a 10 by 10 region; inner holds child elements
// such as PostShow or Pictures.
std::string picture(const std::string& attributes, const std::string& inner = "") {
    return "<Picture Texture='images/none.png' Rect='0 0 10 10' " + attributes + ">" + inner + "</Picture>";
}

}  // namespace

// With no transition configured, showPicture completes within the call, unless a PostShow element
// adds a wobble first.
TEST_F(PictureTest, ShowWithoutStepsIsShownAtOnceOrWobbles) {
    cPicture* plain = load(picture(""));
    // Hiding first makes sure the visibility checked below comes from showPicture.
    plain->hideNowPicture();
    plain->showPicture();
    EXPECT_EQ(plain->showState, psShown);
    EXPECT_TRUE(plain->isVisible());
    EXPECT_TRUE(plain->sprite->isVisible());

    cPicture* jelly = load(picture("Scale='2 3'", "<PostShow PostShow='1' MaxTimePostShow='0.3' Jelly_radius='0.5'/>"));
    jelly->showPicture();
    EXPECT_EQ(jelly->showState, psWobble);
    jelly->processShowHide(0.1f);
    EXPECT_EQ(jelly->showState, psWobble);
    // The wobble adds radius * sin(20t) to x and radius * cos(20t) to y. At 0.1 s that is about 2
    // + 0.455 and 3 - 0.208.
    EXPECT_NEAR(jelly->sprite->scaleX(), 2 + 0.5f * std::sin(0.1f * 20), 1e-5f);
    EXPECT_NEAR(jelly->sprite->scaleY(), 3 + 0.5f * std::cos(0.1f * 20), 1e-5f);
    // The total of 0.35 s passes the 0.3 s limit, so the wobble ends and the scale returns to
    // exactly 2 and 3.
    jelly->processShowHide(0.25f);
    EXPECT_EQ(jelly->showState, psShown);
    EXPECT_FLOAT_EQ(jelly->sprite->scaleX(), 2);
    EXPECT_FLOAT_EQ(jelly->sprite->scaleY(), 3);
}

// Runs each kind of show step to a midpoint and to its end. Speeds are distance over duration plus
// 0.001, so a midpoint falls slightly short of the ideal value, while the end is set to the
// configured value exactly.
TEST_F(PictureTest, ShowSteps) {
    // NaN in x, scale or rotation, and -1 in opacity, mean that the case does not check that
    // value.
    struct Case {
        const char* what;
        std::string attributes;
        float at;
        float x, scale, rotation;
        int opacity;
        int state;
    };
    // At 0.5 s the slide stands at 50 / 1.001, about 49.95, not 50.
    const std::string pos = "ChangeShowPos='1' ShowBeginPos='0 0' ShowEndPos='100 0' ShowLenghtTimePos='1'";
    // The turn adds the size of the difference whatever its sign. From 45 towards 0 it therefore
    // climbs to about 67.5 at half time, and then jumps to 0 at the end.
    const std::string turn = "ChangeShowRotate='1' ShowBeginRotate='45' ShowEndRotate='0' ShowLenghtTimeRotate='1'";
    // At half time the opacity is 0.4995 * 255, about 127.4, truncated to 127.
    const std::string fade =
        "ChangeShowTransporent='1' ShowBeginTransporent='0' ShowEndTransporent='1' "
        "ShowLenghtTimeTransporent='1'";
    // The second phase's clock runs from the start of the show, not from the end of the first
    // phase. At 0.75 s the scale is 2 - 0.75 / 1.001, about 1.25.
    const std::string grow =
        "ChangeShowScale='1' ShowBeginScale='0.5 0.5' ShowEndScale='1.5 1.5' ShowLenghtTimeScale='0.5' "
        "ChangeShowScale2='1' ShowBeginScale2='2 2' ShowEndScale2='1 1' ShowLenghtTimeScale2='1'";
    const float nan = NAN;
    const Case cases[] = {
        {"slide halfway", pos, 0.5f, 100 * 0.5f / 1.001f, nan, nan, -1, 0},
        {"slide ends exactly", pos, 1.0f, 100, nan, nan, -1, 2},
        {"turn always rises", turn, 0.5f, nan, nan, 45 + 0.5f * 45 / 1.001f, -1, 0},
        {"turn ends on its end value", turn, 1.0f, nan, nan, 0, -1, 2},
        {"fade in", fade, 0.5f, nan, nan, nan, int(0.5f / 1.001f * 255), 0},
        {"fade ends opaque", fade, 1.0f, nan, nan, nan, 255, 2},
        {"first scale phase", grow, 0.25f, nan, 0.5f + 0.25f / 0.501f, nan, -1, 0},
        {"second phase counts from the show's start", grow, 0.75f, nan, 2 - 0.75f / 1.001f, nan, -1, 0},
        {"second phase ends the scale", grow, 1.0f, nan, 1, nan, -1, 2},
    };
    for (const Case& c : cases) {
        cPicture* p = load(picture(c.attributes));
        p->showPicture();
        // Two steps, as frames deliver them.
        p->processShowHide(c.at / 2);
        p->processShowHide(c.at / 2);
        if (!std::isnan(c.x)) {
            EXPECT_NEAR(p->sprite->position().x, c.x, 1e-3f) << c.what;
            // The slide moves the picture's own Pos along with the sprite, so the two must agree.
            EXPECT_NEAR(p->Pos.x, c.x, 1e-3f) << c.what;
        }
        if (!std::isnan(c.scale)) {
            EXPECT_NEAR(p->sprite->scaleX(), c.scale, 1e-4f) << c.what;
        }
        if (!std::isnan(c.rotation)) {
            EXPECT_NEAR(p->sprite->rotation(), c.rotation, 1e-3f) << c.what;
        }
        if (c.opacity >= 0) {
            EXPECT_EQ(int(p->sprite->opacity()), c.opacity) << c.what;
        }
        EXPECT_EQ(p->showState, c.state) << c.what;
    }
}

// A second scale phase with no first phase does not count towards the end of the show.
TEST_F(PictureTest, SecondScalePhaseAloneDoesNotHoldTheShow) {
    cPicture* p = load(
        picture("ChangeShowScale2='1' ShowBeginScale2='1 1' ShowEndScale2='3 3' ShowLenghtTimeScale2='1' "
                "ChangeShowTransporent='1' ShowBeginTransporent='0' ShowLenghtTimeTransporent='0.2'"));
    p->showPicture();
    p->processShowHide(0.2f);
    // The 0.2 s fade is over, so the picture counts as shown, although the scale has reached only
    // about 1.4 of its 3.
    EXPECT_EQ(p->showState, psShown);
    EXPECT_NEAR(p->sprite->scaleX(), 1 + 0.2f * 2 / 1.001f, 1e-4f);
}

TEST_F(PictureTest, ShowBeginsAtItsBeginValues) {
    cPicture* p = load(
        picture("ChangeShowPos='1' ShowBeginPos='-50 7' ShowEndPos='0 7' ShowLenghtTimePos='1' "
                "ChangeHidePos='1' ChangeShowTransporent='1' ShowBeginTransporent='0' "
                "ShowLenghtTimeTransporent='1'"));
    p->showPicture();
    // The begin values are applied by showPicture itself, before any step runs.
    EXPECT_EQ(p->sprite->position(), eng::Vec2(-50, 7));
    EXPECT_EQ(p->sprite->opacity(), 0);
    p->processShowHide(0.4f);
    // A hide interrupts the show: the timer starts again from the show's end values.
    p->hidePicture();
    EXPECT_EQ(p->showState, psHiding);
    EXPECT_FLOAT_EQ(p->showTimer, 0);
    // The slide had reached only about x = -30 after 0.4 s, so the hide jumps to the show's end
    // position instead of going on from there.
    EXPECT_EQ(p->sprite->position(), eng::Vec2(0, 7));
}

// The hide reuses the show's path and duration in reverse. HideEndPos is set far away at (500,
// 500) to show that it plays no part.
TEST_F(PictureTest, HidePlaysTheShowBackwards) {
    cPicture* p = load(
        picture("ChangeShowPos='1' ShowBeginPos='0 0' ShowEndPos='100 0' ShowLenghtTimePos='1' "
                "ChangeHidePos='1' HideEndPos='500 500'"));
    p->showPicture();
    p->processShowHide(1);
    p->hidePicture();
    EXPECT_EQ(p->sprite->position(), eng::Vec2(100, 0));
    p->processShowHide(0.5f);
    // Half a second back from 100 leaves about 50.05.
    EXPECT_NEAR(p->sprite->position().x, 100 - 0.5f * 100 / 1.001f, 1e-3f);
    EXPECT_TRUE(p->isVisible());  // still visible, and still touchable, while hiding
    p->processShowHide(0.5f);
    // The last step lands exactly on the show's begin position, and only then does the picture
    // turn invisible.
    EXPECT_EQ(p->sprite->position(), eng::Vec2(0, 0));
    EXPECT_EQ(p->showState, psHidden);
    EXPECT_FALSE(p->isVisible());
    EXPECT_FALSE(p->sprite->isVisible());
}

// The hide fades at the show's speed, as if heading for zero, and HideEndTransporent is applied
// when the time is up.
TEST_F(PictureTest, HideFadeEndsAtItsEndTransparency) {
    cPicture* p = load(
        picture("ChangeShowTransporent='1' ShowBeginTransporent='0' ShowEndTransporent='1' "
                "ShowLenghtTimeTransporent='1' ChangeHideTransporent='1' HideEndTransporent='0.5'"));
    p->showPicture();
    p->processShowHide(1);
    p->hidePicture();
    EXPECT_EQ(p->sprite->opacity(), 255);
    p->processShowHide(0.5f);
    // (1 - 0.4995) * 255 is about 127.6, truncated to 127.
    EXPECT_EQ(int(p->sprite->opacity()), int((1 - 0.5f / 1.001f) * 255));
    p->processShowHide(0.5f);
    // The end value is 0.5 * 255 = 127.5, truncated to 127. Without that final assignment the
    // opacity would be close to 0.
    EXPECT_EQ(p->sprite->opacity(), 127);
    EXPECT_EQ(p->showState, psHidden);
}

// The turn runs back at the show's speed, about 45.04 at half time, and ends on the begin angle.
TEST_F(PictureTest, HideRotateReversesTheShowTurn) {
    cPicture* p = load(
        picture("ChangeShowRotate='1' ShowBeginRotate='0' ShowEndRotate='90' ShowLenghtTimeRotate='1' "
                "ChangeHideRotate='1'"));
    p->showPicture();
    p->processShowHide(1);
    p->hidePicture();
    p->processShowHide(0.5f);
    EXPECT_NEAR(p->sprite->rotation(), 90 - 0.5f * 90 / 1.001f, 1e-3f);
    EXPECT_EQ(p->showState, psHiding);
    p->processShowHide(0.5f);
    EXPECT_FLOAT_EQ(p->sprite->rotation(), 0);
    EXPECT_EQ(p->showState, psHidden);
}

// Both ways of hiding finish within the call when no hide step is configured, and both take the
// child pictures along.
TEST_F(PictureTest, HideWithoutStepsAndHideNow) {
    cPicture* p = load(picture("", "<Pictures><c><Picture Texture='images/none.png'/></c></Pictures>"));
    p->showPicture();
    // The child became visible through its parent's showPicture; ASSERT stops the test if it did
    // not.
    ASSERT_TRUE(p->pictures[0]->isVisible());
    p->hidePicture();
    EXPECT_EQ(p->showState, psHidden);
    EXPECT_FALSE(p->isVisible());
    EXPECT_FALSE(p->pictures[0]->isVisible());

    p->showPicture();
    p->hideNowPicture();
    EXPECT_EQ(p->showState, psHidden);
    EXPECT_FALSE(p->isVisible());
    EXPECT_FALSE(p->sprite->isVisible());
    EXPECT_EQ(p->pictures[0]->showState, psHidden);
}

// The delay of a waiting picture starts to count only once the other one is shown.
TEST_F(PictureTest, WaitingPictureStartsAfterTheOtherHasShown) {
    cPicture* a = load(picture("ChangeShowPos='1' ShowEndPos='10 0' ShowLenghtTimePos='1'"));
    cPicture* b = load(picture(""));
    a->showPicture();
    b->showPictureAfterAnotherPicture(a, 0.3f);
    EXPECT_EQ(b->showState, psWaiting);
    EXPECT_FALSE(b->isVisible());
    // Twenty steps of 0.04 s make 0.8 s, short of the 1 s slide.
    for (int i = 0; i < 20; ++i) {  // a is still showing: the delay does not run
        a->update(0.04f);
        b->update(0.04f);
    }
    EXPECT_EQ(b->showState, psWaiting);
    EXPECT_FLOAT_EQ(b->waitDelay, 0.3f);
    // Brings the awaited picture past its 1 s. The waiting one gets no update here, so its full
    // 0.3 s delay is still ahead.
    run(a, 0.3f, 0.05f);
    ASSERT_EQ(a->showState, psShown);
    b->update(0.2f);  // the wait uses the unclamped frame time
    EXPECT_EQ(b->showState, psWaiting);
    // 0.2 + 0.2 passes 0.3. With frames cut to 0.05 s, the two updates would have counted only
    // 0.1.
    b->update(0.2f);
    EXPECT_EQ(b->showState, psShown);
    EXPECT_TRUE(b->isVisible());
}

namespace {

// A picture that notes when it is destroyed.
struct Watched : cPicture {
    // Must be set before the object can die, because the destructor writes through it
    // unconditionally.
    bool* freed = nullptr;
    ~Watched() override { *freed = true; }
};

}  // namespace

// The waiting picture keeps a reference to the awaited one, and gives it up either when the wait
// ends or when it is destroyed itself.
TEST_F(PictureTest, WaitingPictureHoldsTheOtherUntilItIsDone) {
    pugi::xml_document doc;
    doc.load_string(
        ("<Item>" + picture("ChangeShowPos='1' ShowEndPos='10 0' ShowLenghtTimePos='0.2'") + "</Item>").c_str());
    cXmlNode node(doc.first_child());
    for (bool waiterGoesFirst : {false, true}) {
        SCOPED_TRACE(waiterGoesFirst ? "the waiting picture is dropped" : "the awaited picture is dropped");
        bool freed = false;
        // Made with new instead of create(), so the test holds the first reference and decides
        // when to release it.
        auto* a = new Watched();
        a->freed = &freed;
        a->loadXML(&node, false);
        cPicture* b = load(picture(""));
        // Drops the pool's reference to b, which leaves root as its owner. Otherwise
        // removeFromParent below would not destroy it.
        eng::AutoreleasePool::current().drain();
        a->showPicture();
        b->showPictureAfterAnotherPicture(a, 0.1f);
        a->release();  // b is its only owner now
        EXPECT_FALSE(freed);
        if (waiterGoesFirst) {
            b->removeFromParent();  // the root held b's only reference
            // Destroying the waiting picture must release the awaited one, even though the wait
            // never ended.
            EXPECT_TRUE(freed);
            continue;
        }
        // The 0.2 s show finishes within these 0.3 s, so the delay can run in the next updates.
        run(a, 0.3f, 0.05f);
        b->update(0.05f);
        EXPECT_EQ(b->showState, psWaiting);
        // 0.05 + 0.1 passes the 0.1 s delay. From here on a may be gone, and the test does not
        // touch it again.
        b->update(0.1f);
        EXPECT_EQ(b->showState, psShown);
        EXPECT_TRUE(freed) << "still held after the wait ended";
    }
}

// update() cuts a long frame to 0.05 s for transitions, so a 0.3 s hitch moves the slide by about
// 5 units, not 30.
TEST_F(PictureTest, TransitionsStepAtMost50msPerFrame) {
    cPicture* p = load(picture("ChangeShowPos='1' ShowEndPos='100 0' ShowLenghtTimePos='1'"));
    p->showPicture();
    p->update(0.3f);
    EXPECT_FLOAT_EQ(p->showTimer, 0.05f);
    EXPECT_NEAR(p->sprite->position().x, 0.05f * 100 / 1.001f, 1e-3f);
}

// The extra 0.001 in the divisor turns a zero duration into a large finite speed: a change of 1
// gives 1 / 0.001 = 1000. Equal begin and end positions give a zero direction instead of a
// division by zero length.
TEST_F(PictureTest, DerivedSpeedsKeepZeroDurationsFinite) {
    cPicture* p = load(
        picture("ChangeShowPos='1' ShowBeginPos='3 4' ShowEndPos='3 4' ChangeShowScale='1' "
                "ShowEndScale='2 2' ChangeShowTransporent='1' ShowBeginTransporent='0'"));
    EXPECT_EQ(p->showPosDirection, eng::Vec2(0, 0));
    EXPECT_FLOAT_EQ(p->showPosSpeed, 0);
    EXPECT_NEAR(p->showScaleSpeed.x, 1000, 0.01f);
    EXPECT_NEAR(p->showAlphaSpeed, 1000, 0.01f);
    p->showPicture();
    // With durations of zero the show completes inside showPicture, with its end values set.
    EXPECT_EQ(p->showState, psShown);
    EXPECT_EQ(p->sprite->opacity(), 255);
    // Owners that change a show after loading recompute its speeds.
    p->ShowEndPos = eng::Vec2(3, 14);
    p->ShowLenghtTimePos = 1;
    p->calcShowSpeeds();
    // From (3, 4) to (3, 14) is a distance of 10, giving a speed of about 9.99 along the unit
    // vector (0, 1).
    EXPECT_NEAR(p->showPosSpeed, 10 / 1.001f, 1e-4f);
    EXPECT_EQ(p->showPosDirection, eng::Vec2(0, 1));
}

// Candidate looks are registered with a chance, and one may replace the picture's look when an
// animation cycle ends.
TEST_F(PictureTest, BustAnimationRedressesAtTheEndOfACycle) {
    cPicture* plain = load(picture("Rect='0 0 10 10' Scale='1 1'"));
    cPicture* big = load("<Picture Texture='images/none.png' Rect='0 0 40 40' Scale='3 3' ZSort='50'/>");
    cPicture* p = load(
        picture("ZSort='5' Pos='7 8' Animation_count='2' PlayAnimation='1' Animation_length='0.1' "
                "Animation_loop='1'"));
    p->setPictureAnimateBust(plain, 100);
    p->setPictureAnimateBust(big, 101);  // above 100: always chosen
    EXPECT_TRUE(p->animateBust);
    // Three steps of 0.05 s run past the animation's 0.1 s length.
    run(p, 0.15f, 0.05f);
    EXPECT_FLOAT_EQ(p->Scale.x, 3);
    // The scale comes from the chosen look, while position and ZSort stay the picture's own; the
    // look's ZSort of 50 is not taken over.
    EXPECT_EQ(p->sprite->position(), eng::Vec2(7, 8));
    EXPECT_EQ(p->ZSort, 5);
    EXPECT_EQ(p->localZOrder(), 5);

    // Clearing matters before the second half, because the entry with chance 101 would otherwise
    // still win.
    p->clearPictureAnimateBust();
    EXPECT_FALSE(p->animateBust);
    p->setPictureAnimateBust(plain, 100);
    p->setPictureAnimateBust(big, 0);  // never chosen
    // A fixed seed makes the random draws the same on each run.
    srand48(3);
    for (int i = 0; i < 10; ++i) {
        // Called directly, so each pass is one draw without waiting for a cycle. The first must
        // bring the scale back from 3 to 1.
        p->mathAnimateBust();
        EXPECT_FLOAT_EQ(p->Scale.x, 1);
    }
}
