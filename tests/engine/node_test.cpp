// Nodes: child order and ownership, transforms, bounding boxes, opacity, life in the running tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/ref.h"
#include "engine/renderer.h"

using namespace eng;

namespace {

// Records the order in which a visit draws the nodes.
class Marked : public Node {
public:
    // Hands back a node whose first reference belongs to the autorelease pool, as Node::create()
    // does, so a test may add it to a parent or drop it without releasing. The log is borrowed and
    // must outlive the last visit.
    static Marked* create(std::string name, std::vector<std::string>* log) {
        auto* m = new Marked();
        m->setName(std::move(name));
        m->log_ = log;
        m->autorelease();
        return m;
    }
    // Queues nothing on the renderer; the log records the moment visit() reaches this node,
    // between its negative-z children and the rest.
    void draw(Renderer&, const Affine&) override { log_->push_back(name()); }

private:
    // Null until create() sets it, and draw() uses it unchecked, so a Marked has to come from
    // create().
    std::vector<std::string>* log_ = nullptr;
};

struct NodeTest : ::testing::Test {
    // Nodes from create() die here unless a test retained them. TearDown also runs after a failed
    // ASSERT, so nodes of one test don't linger in the pool into the next.
    void TearDown() override { AutoreleasePool::current().drain(); }

    // Reads children() as stored, so a comparison with a list checks the sort order as well as the
    // membership.
    std::vector<std::string> names(Node* parent) {
        std::vector<std::string> out;
        for (Node* c : parent->children()) out.push_back(c->name());
        return out;
    }
    Node* named(const char* name) {
        Node* n = Node::create();
        n->setName(name);
        return n;
    }
    // The tolerance is needed because sine and cosine of a quarter turn in float do not give an
    // exact 0 and 1.
    void expectNear(Vec2 got, Vec2 want, const std::string& what) {
        EXPECT_NEAR(got.x, want.x, 1e-3) << what;
        EXPECT_NEAR(got.y, want.y, 1e-3) << what;
    }
    // Compares the four edges instead of origin and size, so a message shows which side moved.
    void expectRect(Rect got, Rect want, const std::string& what) {
        EXPECT_NEAR(got.minX(), want.minX(), 1e-3) << what;
        EXPECT_NEAR(got.minY(), want.minY(), 1e-3) << what;
        EXPECT_NEAR(got.maxX(), want.maxX(), 1e-3) << what;
        EXPECT_NEAR(got.maxY(), want.maxY(), 1e-3) << what;
    }
};

}  // namespace

TEST_F(NodeTest, ChildrenSortByZThenInsertion) {
    Node* parent = Node::create();
    parent->addChild(named("b"), 1);
    parent->addChild(named("a"), 0);
    parent->addChild(named("c"), 1);
    parent->addChild(named("neg"), -5);
    parent->addChild(named("d"), 1);
    EXPECT_EQ(names(parent), (std::vector<std::string>{"neg", "a", "b", "c", "d"}));

    // A new z re-sorts; equal z still keeps the order of insertion, not of the change.
    parent->children()[1]->setLocalZOrder(2);  // "a"
    // After "a" went to 2 the first child is still "neg". At z 1 it ties with b, c and d; it was
    // added fourth, after c and before d, so it lands between those two.
    parent->children()[0]->setLocalZOrder(1);  // "neg"
    EXPECT_EQ(names(parent), (std::vector<std::string>{"b", "c", "neg", "d", "a"}));
}

TEST_F(NodeTest, ParentOwnsItsChildren) {
    Node* parent = Node::create();
    // Without this hold the drain below would destroy the parent.
    parent->retain();
    Node* child = Node::create();
    child->retain();  // the test's own hold, to watch the count
    parent->addChild(child);
    // The drain drops the reference create() left in the pool: 1 from create, 1 from the test, 1
    // from the parent, less 1, leaves 2.
    AutoreleasePool::current().drain();
    EXPECT_EQ(child->refCount(), 2);
    EXPECT_EQ(child->parent(), parent);

    child->removeFromParent();
    EXPECT_EQ(child->refCount(), 1);
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_TRUE(parent->children().empty());

    // Moving to another parent leaves the first one; destroying a parent frees the child's link.
    Node* other = Node::create();
    other->retain();
    AutoreleasePool::current().drain();
    parent->addChild(child);
    // No removeFromParent() first: addChild itself detaches the child from its old parent, so it
    // is not listed in two places.
    other->addChild(child);
    EXPECT_TRUE(parent->children().empty());
    EXPECT_EQ(child->parent(), other);
    // The drain left this hold as the last one, so the release destroys the node. The child
    // survives on the test's reference and its parent pointer has to be cleared, or it would
    // dangle.
    other->release();
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(child->refCount(), 1);

    // A node cannot be put under its own descendant.
    parent->addChild(child);
    // Accepting this would close a ring in which parent and child hold each other and neither
    // count reaches zero.
    child->addChild(parent);
    EXPECT_EQ(parent->parent(), nullptr);
    child->release();
    parent->release();
}

TEST_F(NodeTest, LocalTransforms) {
    struct Case {
        const char* what;
        Vec2 pos;
        float rotation, sx, sy;
        Vec2 anchor;
        Vec2 local, parent;
    };
    // With a size of 10 x 20, an anchor of 0.5, 0.5 is the local point (5, 10). It is subtracted
    // first, then come scale, rotation and position: (10, 20) less (5, 10) is (5, 10), scaled by 2
    // and 3 gives (10, 30); turned by 180 degrees it is (-5, -10), which at (100, 100) gives (95,
    // 90).
    const Case cases[] = {
        {"translate", {10, 20}, 0, 1, 1, {0, 0}, {1, 2}, {11, 22}},
        {"clockwise quarter turn: right becomes down", {0, 0}, 90, 1, 1, {0, 0}, {1, 0}, {0, -1}},
        {"clockwise quarter turn: up becomes right", {0, 0}, 90, 1, 1, {0, 0}, {0, 1}, {1, 0}},
        {"anchor at the centre sits on the position", {50, 50}, 0, 1, 1, {0.5f, 0.5f}, {5, 10}, {50, 50}},
        {"scale about the anchor", {0, 0}, 0, 2, 3, {0.5f, 0.5f}, {10, 20}, {10, 30}},
        {"rotate about the anchor", {100, 100}, 180, 1, 1, {0.5f, 0.5f}, {10, 20}, {95, 90}},
    };
    for (const Case& c : cases) {
        Node* n = Node::create();
        n->setContentSize(Size(10, 20));
        n->setPosition(c.pos);
        n->setRotation(c.rotation);
        n->setScaleX(c.sx);
        n->setScaleY(c.sy);
        n->setAnchorPoint(c.anchor);
        expectNear(n->nodeToParentTransform().apply(c.local), c.parent, c.what);
    }
}

TEST_F(NodeTest, WorldTransformAndItsInverse) {
    Node* root = Node::create();
    Node* mid = Node::create();
    Node* leaf = Node::create();
    root->setPosition(100, 0);
    mid->setScale(2);
    mid->setRotation(90);
    leaf->setPosition(5, 0);
    root->addChild(mid);
    mid->addChild(leaf);
    // Traced from the leaf up: (1, 0) moves to (6, 0), doubles to (12, 0), turns clockwise to (0,
    // -12) and shifts by the root's 100 to (100, -12).
    expectNear(leaf->convertToWorldSpace({1, 0}), {100, -12}, "scaled, turned and moved");
    expectNear(leaf->convertToNodeSpace({100, -12}), {1, 0}, "and back");

    // A cached transform follows later changes.
    mid->setRotation(0);
    // The leaf was not touched itself, so the change has to reach it from its parent. The
    // conversions above have already given a cache the chance to fill; unturned, 12 + 100 makes
    // 112.
    expectNear(leaf->convertToWorldSpace({1, 0}), {112, 0}, "after turning back");
}

TEST_F(NodeTest, BoundingBoxes) {
    Node* root = Node::create();
    root->setPosition(1000, 0);
    Node* box = Node::create();
    box->setContentSize(Size(100, 50));
    box->setAnchorPoint({0.5f, 0.5f});
    box->setPosition(200, 100);
    box->setRotation(90);
    root->addChild(box);
    // The 100 x 50 box turns about its centre at (200, 100) and becomes 50 wide and 100 high, so
    // it starts at (175, 50). The cascade version adds the root's 1000 to x.
    expectRect(box->boundingBox(), Rect(175, 50, 50, 100), "turned box in parent space");
    expectRect(box->cascadeBoundingBox(), Rect(1175, 50, 50, 100), "in scene space");

    Node* child = Node::create();
    child->setContentSize(Size(10, 10));
    child->setPosition(150, 0);  // sticks out past the box's right edge (in its own space)
    box->addChild(child);
    Node* hidden = Node::create();
    hidden->setContentSize(Size(1000, 1000));
    hidden->setVisible(false);
    box->addChild(hidden);
    // The child spans 150 to 160 along the box's own x axis, 100 to 110 past the anchor. The
    // clockwise turn points that axis down, so the child reaches y = 100 - 110 = -10 and the
    // height grows from 100 to 160.
    expectRect(box->cascadeBoundingBox(), Rect(1175, -10, 50, 160), "visible child joins, hidden one does not");

    // No content of its own: only the descendants count, and with none, the world position.
    Node* empty = Node::create();
    empty->setPosition(7, 8);
    root->addChild(empty);
    expectRect(empty->cascadeBoundingBox(), Rect(1007, 8, 0, 0), "empty node");
    Node* grandchild = Node::create();
    grandchild->setContentSize(Size(4, 4));
    grandchild->setPosition(10, 10);
    // The holder has no size either. If it counted as a point at (1007, 8), the box below would
    // stretch to there instead of starting at the grandchild's (1017, 18).
    Node* holder = Node::create();
    empty->addChild(holder);
    holder->addChild(grandchild);
    expectRect(empty->cascadeBoundingBox(), Rect(1017, 18, 4, 4), "through an empty child");
}

TEST_F(NodeTest, DisplayedOpacityCascadesFromParentsThatCascade) {
    Node* top = Node::create();
    Node* mid = Node::create();
    Node* leaf = Node::create();
    top->addChild(mid);
    mid->addChild(leaf);
    top->setOpacity(128);
    mid->setOpacity(255);
    leaf->setOpacity(200);
    // Neither ancestor cascades yet, so the leaf shows its own value although top is at 128.
    EXPECT_EQ(leaf->displayedOpacity(), 200);
    mid->setCascadeOpacity(true);
    EXPECT_EQ(leaf->displayedOpacity(), 200);  // mid is opaque and top does not cascade
    top->setCascadeOpacity(true);
    // The 128 of top passes through the opaque mid unchanged; in whole numbers 25600 / 255 gives
    // 100.
    EXPECT_EQ(leaf->displayedOpacity(), 200 * 128 / 255);
}

TEST_F(NodeTest, RunningFollowsTheTree) {
    Node* scene = Node::create();
    scene->retain();
    // The scene is entered by hand, as no director runs here; onExit() below has to match it
    // before the release.
    scene->onEnter();
    Node* branch = Node::create();
    Node* leaf = Node::create();
    branch->addChild(leaf);
    EXPECT_FALSE(leaf->isRunning());
    // Adding to a running parent enters the whole subtree, so the leaf, joined earlier to a branch
    // at rest, starts too.
    scene->addChild(branch);
    EXPECT_TRUE(branch->isRunning());
    EXPECT_TRUE(leaf->isRunning());
    // Keeps the branch and its leaf readable after the scene drops its own reference.
    branch->retain();
    branch->removeFromParent();
    EXPECT_FALSE(branch->isRunning());
    EXPECT_FALSE(leaf->isRunning());
    branch->release();
    scene->onExit();
    scene->release();
}

TEST_F(NodeTest, VisitDrawsNegativeZFirstAndSkipsInvisible) {
    std::vector<std::string> log;
    Marked* root = Marked::create("root", &log);
    Marked* behind = Marked::create("behind", &log);
    Marked* front = Marked::create("front", &log);
    Marked* hidden = Marked::create("hidden", &log);
    Marked* under = Marked::create("underHidden", &log);
    root->addChild(front, 1);
    root->addChild(behind, -1);
    root->addChild(hidden, 0);
    hidden->addChild(under);
    // At z 0 this node would draw between root and front. Hiding it cuts off its subtree as well,
    // so "underHidden", visible in itself, stays out of the log.
    hidden->setVisible(false);
    Renderer r(makeNullBackend());
    root->visit(r, Affine());
    EXPECT_EQ(log, (std::vector<std::string>{"behind", "root", "front"}));
    // The order stamp follows the drawing order, not the tree depth: a child behind its parent
    // gets the lower number.
    EXPECT_LT(behind->visitOrder(), root->visitOrder());
    EXPECT_LT(root->visitOrder(), front->visitOrder());
}
