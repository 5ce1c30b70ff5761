// The progress bar: targets from values (empty, full, beyond either end, no maximum), the back
// bar running first and the front bar catching up, the percentage text, and jumps down.
#include <cmath>
#include <limits>
#include <string>

#include "game/widgets/progress_bar.h"
#include "game/widgets/text.h"
#include "picture_fixture.h"

namespace {

// A 108-unit background with a percentage text and two bars growing from its left edge.
std::string barXml(const std::string& max, bool percent = true) {
    // Speed and SpeedTmp are rates in bar lengths per second, so the back bar `tmp` needs 2 s from
    // empty to full and the front bar `up` 1 s. The step counts below depend on both numbers.
    return "<Bar Animate='0' Speed='1' SpeedTmp='0.5' ShowPercent='" + std::string(percent ? "1" : "0") + "' Max='" +
           max +
           "'>"
           "<dwn><Picture Texture='game/lifebar_back.png' Rect='0 0 108 20' Pos='375 600'>"
           "<Text Ttf='fonts/main.ttf' Size='16' Text='' Pos='54 10'/></Picture></dwn>"
           "<up><Picture Texture='game/lifebar.png' Rect='0 0 100 12' Anchor='0 0.5' Pos='321 600'/></up>"
           "<tmp><Picture Texture='game/lifebar_back.png' Rect='0 0 108 20' Anchor='0 0.5' Pos='321 600'/></tmp>"
           "</Bar>";
}

class ProgressBarTest : public PictureTest {
protected:
    // Parses fresh XML for each call and hangs the loaded bar under the fixture's root. The new
    // bar is still hidden, so a test that wants movement has to call showPicture first.
    cProgressBar* bar(const std::string& max = "100", bool percent = true) {
        doc.reset();
        EXPECT_TRUE(doc.load_string(barXml(max, percent).c_str()));
        cXmlNode node(doc.first_child());
        cProgressBar* b = cProgressBar::create();
        EXPECT_TRUE(b->loadXML(&node, false));
        root->addChild(b);
        return b;
    }
    // Quarter-second steps keep the sums exact.
    static void run(cProgressBar* b, float seconds, float dt = 0.25f) {
        // The small margin stops a rounded sum from adding a step: 1 s at 0.25 gives t = 0, 0.25,
        // 0.5 and 0.75, which is four updates.
        for (float t = 0; t < seconds - 1e-4f; t += dt) b->update(dt);
    }
    // The fill is measured on the texture rectangle, because a bar is cut to length rather than
    // scaled.
    static float width(cPicture* p) { return p->sprite->textureRect().size.width; }

    pugi::xml_document doc;
};

}  // namespace

TEST_F(ProgressBarTest, ValuesBecomeTargetsWithTheirPercentage) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::string max;
        float value;
        float target;
        const char* shown;
    } cases[] = {
        {"100", 0, 0, "0%"},     {"100", 100, 1, "100%"}, {"100", 25, 0.25f, "25%"},    {"100", 29, 0.29f, "29%"},
        {"100", 150, 1, "100%"}, {"100", -20, 0, "0%"},   {"1", 0.333f, 0.333f, "33%"}, {"0", 5, 0, "0%"},
        {"-10", 5, 0, "0%"},     {"100", nan, 0, "0%"},
    };
    // The target is value / Max held within 0 to 1: 150 of 100 gives 1 and -20 gives 0. A Max of
    // zero or below, or a NaN value, gives 0. 0.29 has no exact binary form, so cutting the scaled
    // value down could show 28%.
    for (const Case& c : cases) {
        SCOPED_TRACE("Max " + c.max + " value " + std::to_string(c.value));
        cProgressBar* b = bar(c.max);
        b->setVal(c.value);
        EXPECT_NEAR(b->target, c.target, 1e-6f);
        ASSERT_TRUE(b->dwn->text);
        EXPECT_EQ(b->dwn->text->getText(), c.shown);
        // Unlike setVal, this sizes both bars without an update. Full length is 108 for the front
        // bar too, although its own Rect is 100 wide, so 25 of 100 gives 27.
        b->setInitVal(c.value);
        EXPECT_NEAR(width(b->tmp), 108 * c.target, 1e-3f) << "sized at once";
        EXPECT_NEAR(width(b->up), 108 * c.target, 1e-3f);
        b->removeFromParent();
    }
}

TEST_F(ProgressBarTest, BackBarRunsFirstThenTheFrontCatchesUp) {
    cProgressBar* b = bar();
    b->setVal(100);
    run(b, 1);
    EXPECT_EQ(b->tmpValue, 0) << "a hidden bar does not move";
    b->showPicture();
    EXPECT_TRUE(b->Animate && b->isVisible());

    run(b, 1);  // SpeedTmp 0.5: half way
    EXPECT_NEAR(b->tmpValue, 0.5f, 1e-4f);
    EXPECT_NEAR(width(b->tmp), 54, 0.01f);
    EXPECT_EQ(b->upValue, 0) << "the front bar waits for the back bar";
    EXPECT_EQ(b->dwn->text->getText(), "50%") << "the text counts up with the back bar";

    run(b, 1);
    EXPECT_EQ(b->tmpValue, 1.0f) << "full after 2 s, never beyond";
    EXPECT_EQ(b->dwn->text->getText(), "100%");
    EXPECT_EQ(b->upValue, 0.25f) << "it started in the step the back bar arrived";
    run(b, 0.5f);  // Speed 1
    EXPECT_EQ(b->upValue, 0.75f);
    // Four more steps would carry 0.75 to 1.75, so the value has to stop at its target.
    run(b, 1);
    EXPECT_EQ(b->upValue, 1.0f);
    EXPECT_NEAR(width(b->up), 108, 0.01f);

    // A lower value is a jump, for both bars, at the next step.
    b->setVal(25);
    // At their normal rates this step would move the bars by 0.016 and 0.008 at most, so landing
    // on 0.25 shows that a fall is not animated.
    b->update(0.016f);
    EXPECT_EQ(b->tmpValue, 0.25f);
    EXPECT_EQ(b->upValue, 0.25f);
    EXPECT_NEAR(width(b->up), 27, 0.01f);

    b->hidePicture();
    b->setVal(100);
    run(b, 1);
    EXPECT_EQ(b->tmpValue, 0.25f) << "hidden again: still";
}

TEST_F(ProgressBarTest, WithoutPercentTheTextIsLeftAlone) {
    // Half of Max 10 would replace the text with a percentage if ShowPercent were on.
    cProgressBar* b = bar("10", false);
    b->dwn->text->setText("Stage 3");
    b->setVal(5);
    b->showPicture();
    run(b, 0.5f);
    EXPECT_EQ(b->dwn->text->getText(), "Stage 3");
}
