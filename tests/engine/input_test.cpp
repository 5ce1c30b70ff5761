// The event dispatcher: scene-graph priority, stopping, swallowing, touch tracking, and listeners
// or nodes that go away while an event is delivered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/node.h"
#include "engine/ref.h"
#include "engine/renderer.h"

using namespace eng;

namespace {

std::vector<std::string> g_heard;

struct InputTest : ::testing::Test {
    void SetUp() override {
        g_heard.clear();
        scene = Node::create();
        scene->retain();
        scene->onEnter();
    }
    void TearDown() override {
        EventDispatcher::instance().removeAll();
        scene->onExit();
        scene->release();
        AutoreleasePool::current().drain();
    }

    Node* child(Node* parent, int z = 0) {
        Node* n = Node::create();
        parent->addChild(n, z);
        return n;
    }
    // A multi-touch listener that logs "name:phase:ids".
    MultiTouchListener* multi(Node* node, std::string name) {
        auto* l = new MultiTouchListener();
        auto log = [name](const char* phase) {
            return [name, phase](const std::vector<Touch*>& ts, Event*) {
                std::string s = name + ":" + phase + ":";
                for (Touch* t : ts) s += std::to_string(t->id());
                g_heard.push_back(s);
            };
        };
        l->onBegan = log("began");
        l->onMoved = log("moved");
        l->onEnded = log("ended");
        l->onCancelled = log("cancelled");
        EventDispatcher::instance().addListener(l, node);
        return l;
    }
    // A single-touch listener that claims what onBegan allows and logs each touch it hears.
    SingleTouchListener* single(Node* node, std::string name, bool claim, bool swallow) {
        auto* l = new SingleTouchListener();
        l->swallow = swallow;
        l->onBegan = [name, claim](Touch* t, Event*) {
            g_heard.push_back(name + ":began:" + std::to_string(t->id()));
            return claim;
        };
        l->onMoved = [name](Touch* t, Event*) { g_heard.push_back(name + ":moved:" + std::to_string(t->id())); };
        l->onEnded = [name](Touch* t, Event*) { g_heard.push_back(name + ":ended:" + std::to_string(t->id())); };
        EventDispatcher::instance().addListener(l, node);
        return l;
    }
    void draw() {
        Renderer r(makeNullBackend());
        scene->visit(r, Affine());
    }
    void touch(TouchPhase phase, std::vector<std::pair<int, Vec2>> touches) {
        EventDispatcher::instance().dispatchTouches(phase, touches);
    }

    Node* scene = nullptr;
};

}  // namespace

TEST_F(InputTest, WhatIsDrawnOnTopHearsFirst) {
    Node* back = child(scene, 1);
    Node* front = child(scene, 2);
    Node* frontKid = child(front, -1);  // drawn before its parent, so below it
    Node* above = child(scene, 0);
    above->setGlobalZOrder(5);  // drawn after everything of global z 0
    multi(nullptr, "free");
    multi(back, "back");
    multi(frontKid, "frontKid");
    multi(front, "front");
    multi(above, "above");

    // Before any frame the tree order decides; after one, the frame's order (the same here).
    for (bool drawn : {false, true}) {
        if (drawn) draw();
        g_heard.clear();
        touch(TouchPhase::Began, {{0, {1, 1}}});
        EXPECT_EQ(g_heard, (std::vector<std::string>{"above:began:0", "front:began:0", "frontKid:began:0",
                                                     "back:began:0", "free:began:0"}))
            << (drawn ? "drawn" : "never drawn");
        touch(TouchPhase::Ended, {{0, {1, 1}}});
    }
}

TEST_F(InputTest, OnlyRunningEnabledNodesHear) {
    Node* shown = child(scene);
    Node* hidden = child(scene, 5);
    hidden->setVisible(false);
    Node* offstage = Node::create();  // never added to the running tree
    Node* disabled = child(scene);
    multi(shown, "shown");
    multi(hidden, "hidden");
    multi(offstage, "offstage");
    multi(disabled, "disabled")->enabled = false;
    draw();
    touch(TouchPhase::Began, {{0, {1, 1}}});
    // An invisible node still hears (its widget judges visibility), but after what was drawn.
    EXPECT_EQ(g_heard, (std::vector<std::string>{"shown:began:0", "hidden:began:0"}));
}

TEST_F(InputTest, StopPropagationEndsTheEvent) {
    Node* lower = child(scene, 1);
    Node* upper = child(scene, 2);
    multi(lower, "lower");
    MultiTouchListener* top = multi(upper, "upper");
    auto log = top->onBegan;
    top->onBegan = [log](const std::vector<Touch*>& ts, Event* e) {
        log(ts, e);
        e->stopPropagation();
    };
    draw();
    touch(TouchPhase::Began, {{0, {1, 1}}});
    touch(TouchPhase::Ended, {{0, {1, 1}}});
    EXPECT_EQ(g_heard, (std::vector<std::string>{"upper:began:0", "upper:ended:0", "lower:ended:0"}));
}

TEST_F(InputTest, SingleTouchClaimsAndSwallows) {
    Node* bottom = child(scene, 1);
    Node* middle = child(scene, 2);
    Node* top = child(scene, 3);
    multi(bottom, "multi");
    single(middle, "swallower", true, true);
    single(top, "looker", false, false);
    draw();

    // Two fingers: the looker sees each begin but follows neither; the swallower claims both,
    // so the multi-touch listener below never hears them.
    touch(TouchPhase::Began, {{1, {1, 1}}, {2, {2, 2}}});
    touch(TouchPhase::Moved, {{1, {3, 3}}});
    touch(TouchPhase::Ended, {{1, {3, 3}}, {2, {2, 2}}});
    EXPECT_EQ(g_heard,
              (std::vector<std::string>{"looker:began:1", "looker:began:2", "swallower:began:1", "swallower:began:2",
                                        "swallower:moved:1", "swallower:ended:1", "swallower:ended:2"}));
}

TEST_F(InputTest, TouchesAreTrackedById) {
    Node* n = child(scene);
    auto* l = new MultiTouchListener();
    std::vector<Vec2> seen;
    Touch* first = nullptr;
    l->onBegan = [&](const std::vector<Touch*>& ts, Event*) { first = ts[0]; };
    l->onMoved = [&](const std::vector<Touch*>& ts, Event*) {
        EXPECT_EQ(ts[0], first);  // the same touch object from begin to end
        seen = {ts[0]->location(), ts[0]->previousLocation(), ts[0]->startLocation()};
    };
    EventDispatcher::instance().addListener(l, n);
    touch(TouchPhase::Began, {{4, {10, 10}}});
    touch(TouchPhase::Moved, {{4, {20, 20}}});
    touch(TouchPhase::Moved, {{4, {30, 25}}});
    EXPECT_EQ(seen, (std::vector<Vec2>{{30, 25}, {20, 20}, {10, 10}}));
    touch(TouchPhase::Ended, {{4, {30, 25}}});
    seen.clear();
    touch(TouchPhase::Moved, {{4, {40, 40}}});  // it ended: nothing to move
    EXPECT_TRUE(seen.empty());
}

TEST_F(InputTest, RemovalDuringDispatch) {
    Node* keeper = child(scene, 1);
    Node* doomed = child(scene, 2);
    Node* killer = child(scene, 3);
    multi(keeper, "keeper");
    multi(doomed, "doomed");
    MultiTouchListener* k = multi(killer, "killer");
    draw();
    AutoreleasePool::current().drain();  // the scene alone holds the nodes: removal destroys them

    // The top listener destroys a node below it and removes its own listener while running.
    k->onBegan = [doomed, k](const std::vector<Touch*>&, Event*) {
        g_heard.push_back("killer");
        doomed->removeFromParent();
        EventDispatcher::instance().removeListener(k);
    };
    size_t before = EventDispatcher::instance().listenerCount();
    touch(TouchPhase::Began, {{0, {1, 1}}});
    EXPECT_EQ(g_heard, (std::vector<std::string>{"killer", "keeper:began:0"}));
    EXPECT_EQ(EventDispatcher::instance().listenerCount(), before - 2);

    // A listener whose node destroys itself from its own handler.
    Node* self = child(scene, 4);
    MultiTouchListener* s = multi(self, "self");
    s->onEnded = [self](const std::vector<Touch*>&, Event*) { self->removeFromParent(); };
    draw();
    AutoreleasePool::current().drain();
    g_heard.clear();
    touch(TouchPhase::Ended, {{0, {1, 1}}});
    EXPECT_EQ(g_heard, (std::vector<std::string>{"keeper:ended:0"}));
}

TEST_F(InputTest, AccelerationReachesItsListeners) {
    Node* n = child(scene);
    auto* l = new AccelerometerListener();
    double x = 0;
    l->onAcceleration = [&](const Acceleration& a, Event*) { x = a.x; };
    EventDispatcher::instance().addListener(l, n);
    multi(n, "touch only");
    Acceleration a;
    a.x = 0.5;
    EventDispatcher::instance().dispatchAcceleration(a);
    EXPECT_EQ(x, 0.5);
    EXPECT_TRUE(g_heard.empty());
}
