// The edit box: focus by taps, typing through the host's static entry points, the maximum length,
// UTF-8 backspace, what the delegate hears and when, and the nine-slice background.
#include <gtest/gtest.h>

#include "engine/director.h"
#include "engine/edit_box.h"
#include "engine/files.h"
#include "engine/input.h"
#include "engine/layer.h"
#include "engine/nine_slice.h"
#include "engine/png.h"
#include "engine/renderer.h"
#include "engine/texture.h"

#include "engine/content_fixture.h"
#include "engine/recording_backend.h"

using namespace eng;
using namespace enginefixture;

namespace {

// Everything goes into one list in order of arrival, so a test can check the sequence as well as
// the calls. A text change carries the text the delegate was given, as in "changed:ab".
struct Recorder : EditBoxDelegate {
    std::vector<std::string> calls;
    void editBoxEditingDidBegin(EditBox*) override { calls.push_back("begin"); }
    void editBoxEditingDidEnd(EditBox*) override { calls.push_back("end"); }
    void editBoxTextChanged(EditBox*, const std::string& text) override { calls.push_back("changed:" + text); }
    void editBoxReturn(EditBox*) override { calls.push_back("return"); }
};

// The delegate is a member, so it still exists when TearDown takes away a scene whose box may be
// in the middle of editing.
struct EditBoxTest : ContentTest {
    Scene* scene = nullptr;
    EditBox* box = nullptr;
    Recorder rec;

    void SetUp() override {
        // A failed ASSERT in the base SetUp only returns from that function; this wrapper stops
        // here too instead of going on without the content directory.
        ASSERT_NO_FATAL_FAILURE(ContentTest::SetUp());
        // Four bytes per pixel. The side of 30 divides evenly by three, which gives the nine-slice
        // test its corners of 10.
        std::vector<uint8_t> px(30 * 30 * 4, 200);
        ASSERT_TRUE(writePNG(dir + "/field.png", 30, 30, px));

        scene = Scene::create();
        // The scene runs before the box joins it, since touches reach only nodes in a running
        // tree.
        Director::instance().runScene(scene);
        box = EditBox::create(Size(300, 60), dir + "/field.png");
        box->setFontName("fonts/main.ttf");
        box->setFontSize(24);
        box->setPosition(375, 600);  // centred: spans x 225..525, y 570..630
        box->setDelegate(&rec);
        scene->addChild(box);
    }
    void TearDown() override {
        // The director and the dispatcher are shared by all tests in the process, so the scene and
        // the listeners must be gone before the next one starts.
        Director::instance().reset();
        EventDispatcher::instance().removeAll();
        ContentTest::TearDown();
    }
    // Both phases use touch id 0, because an ending touch is matched to its beginning by id.
    static void tap(Vec2 p) {
        EventDispatcher::instance().dispatchTouches(TouchPhase::Began, {{0, p}});
        EventDispatcher::instance().dispatchTouches(TouchPhase::Ended, {{0, p}});
    }
};

TEST_F(EditBoxTest, TapsGiveAndTakeFocus) {
    EXPECT_FALSE(EditBox::wantsTextInput());
    // (100, 100) lies outside the box on both axes, while (400, 610) lies within 225..525 and
    // 570..630.
    tap(Vec2(100, 100));
    EXPECT_FALSE(box->hasFocus());
    tap(Vec2(400, 610));
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(EditBox::focused(), box);
    EXPECT_TRUE(EditBox::wantsTextInput());
    tap(Vec2(100, 100));
    EXPECT_FALSE(EditBox::wantsTextInput());
    // The first tap outside reported nothing, because a box without focus has no editing to end.
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"begin", "end"}));

    // Disabled or hidden boxes ignore taps.
    box->setEnabled(false);
    // This point is inside the box, so only the disabled state can keep the focus away.
    tap(Vec2(400, 610));
    EXPECT_FALSE(box->hasFocus());
    // Asking for focus directly is refused as well, not just the tap.
    box->focus();
    EXPECT_FALSE(box->hasFocus());
    box->setEnabled(true);
    // The parent is hidden, not the box: a box must look at its ancestors to know whether it can
    // be seen.
    scene->setVisible(false);
    tap(Vec2(400, 610));
    EXPECT_FALSE(box->hasFocus());
}

TEST_F(EditBoxTest, TypingGoesToTheFocusedBoxOnly) {
    // The entry points are static and find the focused box themselves; with none, the text is
    // dropped.
    EditBox::textInput("lost");
    EXPECT_EQ(box->text(), "");
    box->focus();
    EditBox::textInput("ab");
    EditBox::textInput("c\n\x01\t");  // control characters are not text
    // The literal is in two pieces because a hex escape takes in every hex digit that follows, and
    // "d" is one.
    EditBox::textInput(
        "\xff\xfe"
        "d");  // nor are malformed bytes
    EXPECT_EQ(box->text(), "abcd");
    EditBox::keyBackspace();
    EditBox::keyReturn();
    EXPECT_EQ(box->text(), "abc");
    EXPECT_FALSE(box->hasFocus());
    // One entry for each accepted input, the backspace included. The return key ends editing first
    // and reports the return afterwards.
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"begin", "changed:ab", "changed:abc", "changed:abcd", "changed:abc",
                                                   "end", "return"}));
    EditBox::keyBackspace();
    EXPECT_EQ(box->text(), "abc");

    // Focus moves: the first box ends before the second begins.
    Recorder other;
    EditBox* second = EditBox::create(Size(100, 40), "");
    second->setDelegate(&other);
    scene->addChild(second);
    box->focus();
    rec.calls.clear();
    // Nobody calls unfocus on the first box: giving focus to another one is enough to end its
    // editing.
    second->focus();
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"end"}));
    EXPECT_EQ(other.calls, (std::vector<std::string>{"begin"}));
    // Leaving the scene ends editing.
    second->removeFromParent();
    // The delegate of this box is a local variable, so the box has to stop editing before the test
    // returns.
    EXPECT_FALSE(EditBox::wantsTextInput());
    EXPECT_EQ(other.calls.back(), "end");
}

TEST_F(EditBoxTest, MaximumLengthCountsCharactersNotBytes) {
    struct Case {
        int max;
        std::vector<std::string> typed;
        std::string text;
        // How many times the delegate hears of a change. In the second row "hel" and "lo" fill all
        // five places, so "!" changes nothing and the count stays at 2. A maximum of 0 means no
        // limit.
        size_t changes;
    } cases[] = {
        {5, {"hello world"}, "hello", 1},
        {5, {"hel", "lo", "!"}, "hello", 2},
        {3, {"\xc3\xa4\xc3\xb6\xc3\xbc\xc3\x9f"}, "\xc3\xa4\xc3\xb6\xc3\xbc", 1},  // äöüß -> äöü
        {0, {std::string(200, 'w')}, std::string(200, 'w'), 1},
    };
    for (const Case& c : cases) {
        box->setText("");
        box->setMaxLength(c.max);
        box->focus();
        // Cleared after focusing, so that "begin" is not counted among the changes.
        rec.calls.clear();
        for (const std::string& t : c.typed) EditBox::textInput(t);
        EXPECT_EQ(box->text(), c.text) << c.max;
        EXPECT_EQ(rec.calls.size(), c.changes) << c.max;
        box->unfocus();
    }
    // The last row left 200 letters in the box; a lower limit cuts text that is already there.
    box->setMaxLength(2);
    EXPECT_EQ(box->text(), std::string(2, 'w'));
}

TEST_F(EditBoxTest, BackspaceRemovesWholeCharacters) {
    // The characters take 1, 2, 3 and 4 bytes, so each step back has to remove a different number
    // of bytes.
    box->setText("a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80");  // a é € 😀
    box->focus();
    const char* expected[] = {"a\xc3\xa9\xe2\x82\xac", "a\xc3\xa9", "a", ""};
    for (const char* e : expected) {
        EditBox::keyBackspace();
        EXPECT_EQ(box->text(), e);
    }
    rec.calls.clear();
    EditBox::keyBackspace();
    EXPECT_TRUE(rec.calls.empty());  // nothing changed, nothing said
}

TEST_F(EditBoxTest, NineSliceKeepsCornersAtTheirSize) {
    std::vector<DrawCall> calls;
    Renderer r(std::make_unique<RecordingBackend>(&calls));
    NineSlice* n = NineSlice::create(dir + "/field.png");
    ASSERT_NE(n, nullptr);
    n->setContentSize(Size(300, 60));
    // Visiting only queues the quads; the backend receives them in render.
    n->visit(r, Affine());
    r.render(750, 1334, Affine(), Color4F());
    std::vector<Vertex> vs = allVertices(calls);
    ASSERT_EQ(vs.size(), 9u * 4);
    // First quad: the top-left corner, 10 x 10 (a third of the 30-pixel image), texture 0..1/3.
    const Vertex &tl = vs[0], &br = vs[3];
    EXPECT_FLOAT_EQ(tl.pos.x, 0);
    EXPECT_FLOAT_EQ(tl.pos.y, 60);
    EXPECT_FLOAT_EQ(br.pos.x, 10);
    EXPECT_FLOAT_EQ(br.pos.y, 50);
    EXPECT_FLOAT_EQ(br.u, 1.f / 3);
    // The middle quad stretches over the rest.
    const Vertex &mtl = vs[16], &mbr = vs[19];
    EXPECT_FLOAT_EQ(mbr.pos.x - mtl.pos.x, 280);
    EXPECT_FLOAT_EQ(mtl.pos.y - mbr.pos.y, 40);

    // Smaller than its corners: they shrink together and nothing turns inside out.
    n->setContentSize(Size(12, 12));
    n->visit(r, Affine());
    r.render(750, 1334, Affine(), Color4F());
    vs = allVertices(calls);
    // Two corners of 10 would need 20, but only 12 are there, so every x has to stay within 0..12.
    for (const Vertex& v : vs) {
        EXPECT_GE(v.pos.x, 0);
        EXPECT_LE(v.pos.x, 12);
    }
    EXPECT_EQ(NineSlice::create("images/none.png"), nullptr);
}

}  // namespace
