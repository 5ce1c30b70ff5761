/*
 * Keeps the scene graph: ownership and order of children, cached local transforms, entering and
 * leaving the running scene, and the recursive drawing walk. Adding a child retains it, gives it
 * an arrival number and, under a running parent, enters it; removal exits it before the release.
 * Drawing passes world transforms down from parent to child, while the point and box queries climb
 * the parent links instead.
 */
#include "engine/node.h"

#include <algorithm>

#include "engine/director.h"
#include "engine/input.h"

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979f;

// Ties in local z-order keep the order of insertion across the whole program.
unsigned nextArrival() {
    static unsigned counter = 0;
    return ++counter;
}

bool lowerZ(const Node* a, const Node* b) {
    if (a->localZOrder() != b->localZOrder()) return a->localZOrder() < b->localZOrder();
    return false;
}

}  // namespace

namespace {
unsigned visitCounter = 0;
}

unsigned nextVisitOrder() { return ++visitCounter; }

Node* Node::create() {
    Node* n = new Node();
    n->autorelease();
    return n;
}

Node::~Node() {
    Director::instance().unschedule(this);
    EventDispatcher::instance().removeListenersFor(this);
    std::vector<Node*> kids;
    kids.swap(children_);
    for (Node* child : kids) {
        // A child retained elsewhere outlives this node, so its parent link must not be left
        // dangling.
        child->parent_ = nullptr;
        child->release();
    }
}

// ---- children ----------------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->localZ_ : 0); }

void Node::addChild(Node* child, int localZ) {
    if (!child || child == this) return;
    // A node cannot become a child of its own descendant: the tree would turn into a loop.
    for (Node* up = parent_; up; up = up->parent_)
        if (up == child) return;
    // Retained before it leaves its old parent, whose release could otherwise destroy it. This
    // reference is the one the new parent then holds.
    child->retain();
    if (child->parent_) child->removeFromParent();
    child->parent_ = this;
    child->localZ_ = localZ;
    child->arrival_ = nextArrival();
    // The newest arrival goes after every sibling of the same z, so sorted stays sorted.
    if (childrenDirty_) {
        // A binary search needs a sorted list; while the order is stale the child just goes last
        // and the pending sort places it.
        children_.push_back(child);
    } else {
        auto at = std::upper_bound(children_.begin(), children_.end(), child, lowerZ);
        children_.insert(at, child);
    }
    if (running_) child->onEnter();
}

void Node::removeChild(Node* child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    // The child leaves the list first but still sees its parent during onExit. The release comes
    // last because it may destroy the child.
    if (child->running_) child->onExit();
    child->parent_ = nullptr;
    child->release();
}

void Node::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

void Node::removeAllChildren() {
    std::vector<Node*> kids;
    // Emptying the list first means an onExit override that adds or removes children here cannot
    // disturb the loop.
    kids.swap(children_);
    for (Node* child : kids) {
        if (child->running_) child->onExit();
        child->parent_ = nullptr;
        child->release();
    }
}

const std::vector<Node*>& Node::children() {
    sortChildren();
    return children_;
}

void Node::sortChildren() {
    if (!childrenDirty_) return;
    // std::sort is not stable, so the arrival number has to settle ties in z.
    std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZ_ != b->localZ_) return a->localZ_ < b->localZ_;
        return a->arrival_ < b->arrival_;
    });
    childrenDirty_ = false;
}

void Node::setLocalZOrder(int z) {
    if (z == localZ_) return;
    localZ_ = z;
    // Only marks the order as stale, so several z changes cost a single sort at the next
    // children() or visit. The arrival number stays, so among equals the node is placed by when it
    // was added, not by when its z changed.
    if (parent_) parent_->childrenDirty_ = true;
}

void Node::setName(const std::string& n) {
    if (n.empty())
        name_.reset();
    else
        name_ = std::make_unique<std::string>(n);
}

const std::string& Node::name() const {
    static const std::string none;
    return name_ ? *name_ : none;
}

// ---- colour ------------------------------------------------------------------------------------

// A parent that cascades hands its displayed opacity down; one that does not stops the chain.
uint8_t Node::cascadedOpacity() const {
    // Own opacity 200 under a cascading parent of 128 gives 200 * 128 / 255 = 100; a cascading
    // grandparent of 128 brings that to 50. Each step rounds down.
    unsigned o = opacity_;
    for (const Node* up = parent_; up && up->cascadeOpacity_; up = up->parent_) o = o * up->opacity_ / 255;
    return uint8_t(o);
}

// ---- transforms --------------------------------------------------------------------------------

// translate(position) * rotate(clockwise) * scale * translate(-anchor in points).
void Node::updateTransform() const {
    float c = 1, s = 0;
    if (rotation_ != 0) {
        float rad = rotation_ * (kPi / 180.0f);
        c = std::cos(rad);
        s = std::sin(rad);
    }
    Affine& t = transform_;
    // At 90 degrees and unit scale the local x axis maps to (a, b) = (0, -1), which points down
    // with y up: a clockwise turn.
    t.a = c * scaleX_;
    t.b = -s * scaleX_;
    t.c = s * scaleY_;
    t.d = c * scaleY_;
    float ax = anchor_.x * contentSize_.width, ay = anchor_.y * contentSize_.height;
    // Chooses the translation that puts the anchor on the position. Size 100 x 50, anchor (0.5,
    // 0.5), no rotation and position (10, 20) give tx = -40 and ty = -5.
    t.tx = position_.x - (t.a * ax + t.c * ay);
    t.ty = position_.y - (t.b * ax + t.d * ay);
    dirty_ = false;
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    for (const Node* up = parent_; up; up = up->parent_) t = up->nodeToParentTransform() * t;
    return t;
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

namespace {

// One non-zero side is enough, so a flat strip still counts towards the box.
bool hasArea(Size s) { return s.width != 0 || s.height != 0; }

void encloseVisible(Node* n, const Affine& world, bool& found, Rect& box) {
    Size s = n->contentSize();
    if (hasArea(s)) {
        Rect r = world.applyToRect(Rect(0, 0, s.width, s.height));
        // The first box is taken as it is; a union with the empty starting box would pull in the
        // point (0, 0).
        box = found ? box.unionWith(r) : r;
        found = true;
    }
    for (Node* child : n->children())
        if (child->isVisible()) encloseVisible(child, world * child->nodeToParentTransform(), found, box);
}

}  // namespace

Rect Node::cascadeBoundingBox() const {
    Affine world = nodeToWorldTransform();
    bool found = false;
    Rect box;
    // The walk sorts children on the way, which changes no observable state of this node.
    encloseVisible(const_cast<Node*>(this), world, found, box);
    if (found) return box;
    return Rect(world.tx, world.ty, 0, 0);
}

// ---- steps and life in the running scene -------------------------------------------------------

void Node::scheduleUpdate() {
    if (scheduled_) return;
    scheduled_ = true;
    Director::instance().schedule(this);
}

void Node::unscheduleUpdate() {
    if (!scheduled_) return;
    scheduled_ = false;
    Director::instance().unschedule(this);
}

// Children may be added or removed by an onEnter/onExit override: walk a retained copy.
namespace {

template <class Fn>
void forEachChildSafely(const std::vector<Node*>& kids, Fn fn) {
    std::vector<Node*> copy(kids);
    for (Node* c : copy) c->retain();
    for (Node* c : copy) fn(c);
    for (Node* c : copy) c->release();
}

}  // namespace

void Node::onEnter() {
    // Set before the walk, so a child that an override adds here enters through addChild; the
    // running test below then keeps it from entering twice.
    running_ = true;
    forEachChildSafely(children_, [this](Node* c) {
        if (c->parent_ == this && !c->running_) c->onEnter();
    });
}

void Node::onExit() {
    forEachChildSafely(children_, [this](Node* c) {
        if (c->parent_ == this && c->running_) c->onExit();
    });
    running_ = false;
}

// ---- drawing -----------------------------------------------------------------------------------

void Node::visit(Renderer& r, const Affine& parentToWorld) {
    if (!visible_) return;
    Affine world = parentToWorld * nodeToParentTransform();
    // Most nodes of a busy frame are leaves: they skip the child walk.
    if (children_.empty()) {
        visitOrder_ = ++visitCounter;
        draw(r, world);
        return;
    }
    sortChildren();
    size_t i = 0, n = children_.size();
    for (; i < n && children_[i]->localZ_ < 0; ++i) children_[i]->visit(r, world);
    // Numbered after the children of negative z and before the rest, so the numbers follow the
    // walk: a child at -1 might get 1, this node 2 and a child at 0 gets 3.
    visitOrder_ = ++visitCounter;
    draw(r, world);
    for (; i < children_.size(); ++i) children_[i]->visit(r, world);
}

}  // namespace eng
