// Touches over pictures: the hit test, the callback slots, stopping propagation between
// overlapping pictures, the first-touch rule, and callbacks that drop the picture.
#include <string>
#include <utility>
#include <vector>

#include "engine/renderer.h"
#include "game/widgets/button.h"
#include "game/widgets/picture.h"
#include "picture_fixture.h"

namespace {

// One callback call: the status it was given and the picture it was called for, kept as a bare
// pointer for comparison only.
struct Click {
    int status;
    void* picture;
};
std::vector<Click> g_clicks;

// The touch and event pointers are not stored, since tests read g_clicks after the dispatch that
// supplied them is over.
void record(int status, void* picture, eng::Touch*, eng::Event*) { g_clicks.push_back({status, picture}); }

class PictureTouchTest : public PictureTest {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        g_clicks.clear();
        // Listeners hear only nodes in the running scene.
        root->onEnter();
    }
    void TearDown() override {
        // The root leaves the scene before the base fixture tears down, mirroring SetUp, where the
        // base goes first.
        root->onExit();
        PictureTest::TearDown();
    }

    // A 100 x 100 picture centred on (x, y), with every callback slot recording.
    cPicture* button(float x, float y, int z = 0) {
        std::string xml = "<Picture Texture='images/none.png' Rect='0 0 100 100' ZSort='" + std::to_string(z) +
                          "' Pos='" + std::to_string(x) + " " + std::to_string(y) + "'/>";
        cPicture* p = load(xml);
        // Slots 0 to 2 cover pcsDown, pcsMove and pcsUp. Tests that need a silent slot load their
        // own picture instead of calling this.
        for (int s = 0; s < 3; ++s) p->setClickUpDownMoveCancell(record, s);
        return p;
    }

    // Draws once so the dispatcher knows what is on top, then sends one touch event.
    void touch(eng::TouchPhase phase, std::vector<std::pair<int, eng::Vec2>> touches) {
        eng::Renderer renderer(eng::makeNullBackend());
        // The visit must come before every dispatch, because tests move, show and remove pictures
        // between touches and the draw order would otherwise be stale.
        root->visit(renderer, eng::Affine());
        eng::EventDispatcher::instance().dispatchTouches(phase, touches);
    }
    void tap(eng::Vec2 at) {
        touch(eng::TouchPhase::Began, {{0, at}});
        touch(eng::TouchPhase::Ended, {{0, at}});
    }
};

}  // namespace

TEST_F(PictureTouchTest, HitTest) {
    struct Case {
        const char* what;
        eng::Vec2 at;
        bool hide, hideParent, hideGrandparent, inactive;
        // A hit gives 2, one for the begin and one for the end; a miss gives 0.
        size_t clicks;
    };
    // The picture covers 150 to 250 on both axes. The point 150, 250 is a corner and counts as
    // inside, while 251 is one unit beyond the edge.
    const Case cases[] = {
        {"inside", {200, 200}, false, false, false, false, 2},
        {"on the edge", {150, 250}, false, false, false, false, 2},
        {"outside", {251, 200}, false, false, false, false, 0},
        {"invisible picture", {200, 200}, true, false, false, false, 0},
        {"invisible parent", {200, 200}, false, true, false, false, 0},
        {"only the direct parent counts", {200, 200}, false, false, true, false, 2},
        {"inactive", {200, 200}, false, false, false, true, 0},
    };
    for (const Case& c : cases) {
        eng::Node* grandparent = eng::Node::create();
        eng::Node* parent = eng::Node::create();
        root->addChild(grandparent);
        grandparent->addChild(parent);
        cPicture* p = button(200, 200);
        // The extra reference keeps the picture alive between parents. Without it,
        // removeFromParent could drop the last reference and free the picture before addChild
        // takes a new one.
        p->retain();
        p->removeFromParent();
        parent->addChild(p);
        p->release();
        p->setVisible(!c.hide);
        parent->setVisible(!c.hideParent);
        // Hiding the grandparent does not stop the clicks in this test: the handlers look at the
        // picture's own flag and that of its direct parent, and no further up.
        grandparent->setVisible(!c.hideGrandparent);
        p->activate_action(!c.inactive);
        g_clicks.clear();
        // The handlers judge on their own; the dispatcher is not asked here.
        eng::Touch t(0, c.at);
        eng::Event e;
        p->onTouchesBegan({&t}, &e);
        p->onTouchesEnded({&t}, &e);
        EXPECT_EQ(g_clicks.size(), c.clicks) << c.what;
        // Removing the top node takes the whole branch away, so the next case starts without this
        // picture.
        root->removeChild(grandparent);
    }
}

TEST_F(PictureTouchTest, StatusesAndSlots) {
    cPicture* p = button(200, 200);
    touch(eng::TouchPhase::Began, {{0, {180, 180}}});
    touch(eng::TouchPhase::Moved, {{0, {190, 190}}});
    touch(eng::TouchPhase::Ended, {{0, {195, 195}}});
    ASSERT_EQ(g_clicks.size(), 3u);
    EXPECT_EQ(g_clicks[0].status, pcsDown);
    EXPECT_EQ(g_clicks[1].status, pcsMove);
    EXPECT_EQ(g_clicks[2].status, pcsUp);
    EXPECT_EQ(g_clicks[0].picture, p);

    // Began over it, ended outside: no click. Began elsewhere, ended over it: a click.
    g_clicks.clear();
    touch(eng::TouchPhase::Began, {{1, {200, 200}}});
    touch(eng::TouchPhase::Ended, {{1, {400, 400}}});
    touch(eng::TouchPhase::Began, {{2, {400, 400}}});
    touch(eng::TouchPhase::Ended, {{2, {200, 200}}});
    ASSERT_EQ(g_clicks.size(), 2u);
    EXPECT_EQ(g_clicks[0].status, pcsDown);
    EXPECT_EQ(g_clicks[1].status, pcsUp);

    // A cancelled touch ends like a lifted one.
    g_clicks.clear();
    touch(eng::TouchPhase::Began, {{3, {200, 200}}});
    touch(eng::TouchPhase::Cancelled, {{3, {200, 200}}});
    ASSERT_EQ(g_clicks.size(), 2u);
    EXPECT_EQ(g_clicks[1].status, pcsUp);

    // A status above 3 stores nothing; one listener however often it is asked for.
    size_t listeners = eng::EventDispatcher::instance().listenerCount();
    p->setClickUpDownMoveCancell(nullptr, 7);
    // Passing null empties one slot and leaves the others as they were, which the checks on
    // pcsMove and pcsUp below confirm.
    p->setClickUpDownMoveCancell(nullptr, pcsMove);
    EXPECT_EQ(eng::EventDispatcher::instance().listenerCount(), listeners);
    EXPECT_EQ(p->clickCallbacks[pcsMove], nullptr);
    EXPECT_EQ(p->clickCallbacks[pcsUp], &record);
}

TEST_F(PictureTouchTest, StopPropagationBetweenOverlappingPictures) {
    for (bool stop : {false, true}) {
        // The pictures of the previous round have to go first, or they would add their own records
        // to this one.
        root->removeAllChildren();
        g_clicks.clear();
        cPicture* lower = button(200, 200, 1);
        cPicture* upper = button(220, 220, 2);
        upper->stopTouchPropagation = stop;
        // The point lies in both pictures: the lower covers 150 to 250 and the upper 170 to 270.
        tap({210, 210});
        std::vector<void*> order;
        for (const Click& c : g_clicks) order.push_back(c.picture);
        // Each phase goes to the higher ZSort first. Without stopping, the begin visits upper then
        // lower, and the end does the same, giving four records. With stopping, only the upper
        // picture's two remain.
        std::vector<void*> expect = stop ? std::vector<void*>{upper, upper}
                                         : std::vector<void*>{upper, lower, upper, lower};
        EXPECT_EQ(order, expect) << "stop " << stop;
    }
}

TEST_F(PictureTouchTest, UpOnlyCallbackDoesNotStopTheBegin) {
    cPicture* lower = button(200, 200, 1);
    cPicture* upper = load("<Picture Texture='images/none.png' Rect='0 0 100 100' ZSort='2' Pos='200 200'/>");
    // The stop flag takes effect only in a phase for which the picture has a callback. The upper
    // one has none for the begin, so that touch passes through to the lower picture although the
    // flag is set.
    upper->setClickUpDownMoveCancell(record, pcsUp);
    upper->stopTouchPropagation = true;
    touch(eng::TouchPhase::Began, {{0, {200, 200}}});
    ASSERT_EQ(g_clicks.size(), 1u);
    EXPECT_EQ(g_clicks[0].picture, lower);
    EXPECT_EQ(g_clicks[0].status, pcsDown);
    touch(eng::TouchPhase::Ended, {{0, {200, 200}}});
    ASSERT_EQ(g_clicks.size(), 2u);
    EXPECT_EQ(g_clicks[1].picture, upper);  // the up callback stops the lift
}

TEST_F(PictureTouchTest, OnlyTheFirstTouchCounts) {
    button(200, 200);
    // Only the first touch in the list is judged. Here it is the one at 600, 600, so the second is
    // ignored although it lies on the picture.
    touch(eng::TouchPhase::Began, {{0, {600, 600}}, {1, {200, 200}}});
    EXPECT_TRUE(g_clicks.empty());
    touch(eng::TouchPhase::Began, {{2, {200, 200}}, {3, {600, 600}}});
    EXPECT_EQ(g_clicks.size(), 1u);
}

TEST_F(PictureTouchTest, TouchesFollowTheSpriteAndItsVisibleChildren) {
    // The child's Pos is measured from the sprite's lower left corner at 150, 150, so its centre
    // is at 300, 200. It covers 290 to 310 in x, clear of the parent's own edge at 250.
    cPicture* p = load(
        "<Picture Texture='images/none.png' Rect='0 0 100 100' Pos='200 200'>"
        "<Pictures><c><Picture Texture='images/none.png' Rect='0 0 20 20' Pos='150 50'/></c></Pictures></Picture>");
    // Only the up slot is set, so a tap that hits gives one record and not two.
    p->setClickUpDownMoveCancell(record, pcsUp);
    tap({300, 200});  // over the hidden child: not part of the picture yet
    EXPECT_TRUE(g_clicks.empty());
    p->showPicture();
    tap({300, 200});
    EXPECT_EQ(g_clicks.size(), 1u);
}

namespace {

// A widget that notes when it is destroyed, and a callback that drops its last reference.
bool g_freed = false;
// Written inside the callback, right after the picture is dropped; g_freed is read again once the
// handler has returned. The two together tell when destruction took place.
bool g_aliveAfterDrop = false;

template <class Widget>
struct Doomed : Widget {
    // Runs when the last reference goes, even though the object is released through a cPicture
    // pointer, because the base destructor is virtual.
    ~Doomed() override { g_freed = true; }
};

void dropSelf(int, void* picture, eng::Touch*, eng::Event*) {
    // This gives up the root's reference, the last one the test leaves. The picture survives the
    // next line only if the running handler holds a reference of its own.
    static_cast<cPicture*>(picture)->removeFromParent();
    g_aliveAfterDrop = !g_freed;
}

}  // namespace

TEST_F(PictureTouchTest, CallbackMayDropTheLastReference) {
    // The node refers into this document, so the document has to outlive all six rounds below.
    pugi::xml_document doc;
    doc.load_string("<Item><Picture Texture='images/none.png' Rect='0 0 100 100' Pos='200 200'/></Item>");
    cXmlNode node(doc.first_child());
    using Handler = void (cPicture::*)(const std::vector<eng::Touch*>&, eng::Event*);
    // Each status is paired with the handler that fires its slot, so each phase is tested with the
    // callback that drops the picture.
    const std::pair<int, Handler> phases[] = {
        {pcsDown, &cPicture::onTouchesBegan},
        {pcsMove, &cPicture::onTouchesMoved},
        {pcsUp, &cPicture::onTouchesEnded},
    };
    // Buttons are run as well as plain pictures. The handlers are called through cPicture member
    // pointers, so any override in the button is the one that runs.
    for (bool isButton : {false, true}) {
        for (auto [status, handler] : phases) {
            SCOPED_TRACE(testing::Message() << (isButton ? "button" : "picture") << " status " << status);
            cPicture* p = nullptr;
            if (isButton) {
                auto* b = new Doomed<cButton>();
                b->loadXML(&node);
                p = b;
            } else {
                p = new Doomed<cPicture>();
                p->loadXML(&node, false);
            }
            p->stopTouchPropagation = true;  // read after the callback returns
            p->setClickUpDownMoveCancell(dropSelf, status);
            root->addChild(p);
            p->release();  // the root holds the only reference now
            // Both flags are cleared just before the call, so nothing from an earlier round can
            // satisfy the checks.
            g_freed = g_aliveAfterDrop = false;
            eng::Touch t(0, {200, 200});
            eng::Event e;
            (p->*handler)({&t}, &e);
            // The two checks fence in the moment of destruction: not before the callback returns,
            // since the handler still reads members such as stopTouchPropagation, and not later
            // than the handler's own return, since a reference left behind would leak the picture.
            EXPECT_TRUE(g_aliveAfterDrop) << "freed while its own handler still runs";
            EXPECT_TRUE(g_freed) << "kept alive after the handler returned";
        }
    }
}
