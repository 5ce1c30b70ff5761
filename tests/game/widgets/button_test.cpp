// Buttons under real touches: the four regions a press, a slide and a release show, which
// callbacks fire and where the touch stops.
#include <string>
#include <utility>
#include <vector>

#include "engine/renderer.h"
#include "game/widgets/button.h"
#include "picture_fixture.h"

namespace {

// The callback is a plain function with no test object to write to, so it logs here. Entries stand
// in the order the callbacks fired, and SetUp clears the log left by the previous test.
std::vector<std::pair<int, void*>> g_clicks;

// Keeps the status and the sender; the touch and the event are ignored.
void record(int status, void* picture, eng::Touch*, eng::Event*) { g_clicks.emplace_back(status, picture); }

// Four 96 x 64 looks side by side in one sheet; the button is centred on (300, 300).
const char* kButton =
    "<Item NormalRect='0 0 96 64' HightRect='96 0 96 64' SelectedRect='192 0 96 64' DisableRect='288 0 96 64'>"
    "<Picture Texture='menus/button_more.png' Pos='300 300' ZSort='5'/></Item>";

// These match the regions in kButton, so a sprite's texture rectangle tells which look is on
// screen.
const eng::Rect kNormal(0, 0, 96, 64), kHigh(96, 0, 96, 64), kSelected(192, 0, 96, 64), kDisabled(288, 0, 96, 64);
// kOn is the button's centre. kOff lies outside both the button and the wider picture made by
// underneath().
const eng::Vec2 kOn(300, 300), kOff(600, 900);

// Touches go through the real dispatcher to widgets under root, and record() logs what they
// report. The tests compare that log with the button's status and texture region.
class ButtonTest : public PictureTest {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        g_clicks.clear();
        root->onEnter();  // listeners hear only nodes in the running scene
    }
    // onExit comes first because the base TearDown releases root.
    void TearDown() override {
        root->onExit();
        PictureTest::TearDown();
    }

    // Loads a button, registers record() for every status from pcsDown to pcsMove, then adds and
    // shows it. The document is local and dies on return, so nothing may read the XML later.
    cButton* button(const char* xml = kButton) {
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_string(xml));
        cXmlNode node(doc.first_child());
        cButton* b = cButton::create();
        EXPECT_TRUE(b->loadXML(&node));
        for (int s = pcsDown; s <= pcsMove; ++s) b->setClickUpDownMoveCancell(record, s);
        root->addChild(b);
        b->showPicture();
        return b;
    }

    // A picture under the button that hears whatever the button lets through.
    cPicture* underneath() {
        // Its ZSort of 1 against the button's 5 puts it below, and it shares the button's centre,
        // so a touch at kOn hits both.
        cPicture* p = load("<Picture Texture='menus/button_more.png' Rect='0 0 300 128' Pos='300 300' ZSort='1'/>");
        p->showPicture();
        for (int s = pcsDown; s <= pcsMove; ++s) p->setClickUpDownMoveCancell(record, s);
        return p;
    }

    // Draws the tree into a null backend before dispatching, so the nodes have been through a
    // drawing pass. The touch id is always 0, which makes successive calls one finger's gesture.
    void touch(eng::TouchPhase phase, eng::Vec2 at) {
        eng::Renderer renderer(eng::makeNullBackend());
        root->visit(renderer, eng::Affine());
        eng::EventDispatcher::instance().dispatchTouches(phase, {{0, at}});
    }
};

using Phase = eng::TouchPhase;

}  // namespace

TEST_F(ButtonTest, TouchesWalkThroughTheStatuses) {
    // What one event sends in, and what the button must look like and report right after it.
    struct Step {
        Phase phase;
        eng::Vec2 at;
        eButtonStatus status;
        eng::Rect shown;
        std::vector<int> calls;  // callback statuses this event fires
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    // Pressed comes from a touch that begins on the button and survives dragging off, but a
    // release outside is silent. A touch that began elsewhere can only highlight, yet its release
    // on the button still reports pcsUp. A cancelled press reports pcsUp too.
    const Case cases[] = {
        {"a tap",
         {{Phase::Began, kOn, butPressed, kSelected, {pcsDown}},
          {Phase::Moved, kOn, butPressed, kSelected, {pcsMove}},
          {Phase::Ended, kOn, butNormal, kNormal, {pcsUp}}}},
        {"pressed, dragged off, released outside",
         {{Phase::Began, kOn, butPressed, kSelected, {pcsDown}},
          {Phase::Moved, kOff, butPressed, kSelected, {}},
          {Phase::Ended, kOff, butNormal, kNormal, {}}}},
        {"a touch from elsewhere slides over and away",
         {{Phase::Began, kOff, butNormal, kNormal, {}},
          {Phase::Moved, kOn, butHighlighted, kHigh, {pcsMove}},
          {Phase::Moved, kOff, butNormal, kNormal, {}},
          {Phase::Ended, kOff, butNormal, kNormal, {}}}},
        {"a touch from elsewhere released on it",
         {{Phase::Began, kOff, butNormal, kNormal, {}},
          {Phase::Moved, kOn, butHighlighted, kHigh, {pcsMove}},
          {Phase::Ended, kOn, butNormal, kNormal, {pcsUp}}}},
        {"a cancelled press",
         {{Phase::Began, kOn, butPressed, kSelected, {pcsDown}}, {Phase::Cancelled, kOn, butNormal, kNormal, {pcsUp}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cButton* b = button();
        for (const Step& s : c.steps) {
            // Cleared per event, so the calls collected below belong to this step alone.
            g_clicks.clear();
            touch(s.phase, s.at);
            EXPECT_EQ(b->getStatus(), s.status);
            EXPECT_EQ(b->sprite->textureRect(), s.shown);
            std::vector<int> calls;
            for (auto [status, who] : g_clicks) {
                EXPECT_EQ(who, b);
                calls.push_back(status);
            }
            EXPECT_EQ(calls, s.calls);
        }
        // The next case puts a new button in the same place, and this one would otherwise hear the
        // same touches.
        b->removeFromParent();
    }
}

TEST_F(ButtonTest, DisabledButtonIgnoresTouchesAndShowsItsRegion) {
    cButton* b = button();
    b->setStatus(butDisabled);
    EXPECT_EQ(b->sprite->textureRect(), kDisabled);
    // A whole gesture on the button must neither change its status nor reach the callbacks.
    for (Phase p : {Phase::Began, Phase::Moved, Phase::Ended}) {
        touch(p, kOn);
        EXPECT_EQ(b->getStatus(), butDisabled);
    }
    EXPECT_TRUE(g_clicks.empty());

    // Codes 0, 1 and 2 select normal, highlighted and pressed; unknown ones such as 7 and -1 fall
    // back to normal. The first case also shows that setStatus can leave the disabled state.
    struct Case {
        int status;
        eButtonStatus becomes;
        eng::Rect shown;
    } cases[] = {{1, butHighlighted, kHigh},
                 {2, butPressed, kSelected},
                 {0, butNormal, kNormal},
                 {7, butNormal, kNormal},
                 {-1, butNormal, kNormal}};
    for (const Case& c : cases) {
        b->setStatus(c.status);
        EXPECT_EQ(b->getStatus(), c.becomes) << c.status;
        EXPECT_EQ(b->sprite->textureRect(), c.shown) << c.status;
    }

    // Without a disabled region the disabled button shows nothing.
    cButton* bare = button(
        "<Item NormalRect='0 0 96 64'><Picture Texture='menus/button_more.png' Pos='100 100'/></Item>");
    bare->setStatus(butDisabled);
    EXPECT_EQ(bare->sprite->textureRect(), eng::Rect());
}

TEST_F(ButtonTest, PressAndReleaseStopTheTouchButASlideGoesOn) {
    cPicture* below = underneath();
    cButton* b = button();
    touch(Phase::Began, kOn);
    touch(Phase::Moved, kOn);
    touch(Phase::Ended, kOn);
    // Three events give four entries: the press and the release stop at the button, while the move
    // reaches the button first and then the picture below.
    std::vector<std::pair<int, void*>> expected = {{pcsDown, b}, {pcsMove, b}, {pcsMove, below}, {pcsUp, b}};
    EXPECT_EQ(g_clicks, expected);

    // A button whose callbacks are not registered reports nothing and stops nothing.
    g_clicks.clear();
    for (int s = pcsDown; s <= pcsMove; ++s) b->setClickUpDownMoveCancell(nullptr, s);
    touch(Phase::Began, kOn);
    // The button still changes its own status without callbacks; it just no longer stops the
    // touch.
    EXPECT_EQ(b->getStatus(), butPressed);
    touch(Phase::Ended, kOn);
    expected = {{pcsDown, below}, {pcsUp, below}};
    EXPECT_EQ(g_clicks, expected);
}

// A button made by create() with no XML of its own takes regions and sprite from another through
// setButton.
TEST_F(ButtonTest, CopyTakesTheTemplatesRegionsAndLook) {
    cButton* tmpl = button();
    cButton* copy = cButton::create();
    // The root keeps the copy alive for the test and drops it in TearDown.
    root->addChild(copy);
    copy->setButton(tmpl);
    EXPECT_EQ(copy->HightRect, kHigh);
    EXPECT_EQ(copy->DisableRect, kDisabled);
    ASSERT_TRUE(copy->sprite);
    EXPECT_EQ(copy->sprite->texture(), tmpl->sprite->texture());
    // The copied region must also drive the copy's own sprite when its status changes.
    copy->setStatus(butPressed);
    EXPECT_EQ(copy->sprite->textureRect(), kSelected);
}
