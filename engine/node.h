#pragma once
// The scene-graph node: transform, visibility, colour and opacity, children, per-frame step.
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/ref.h"

namespace eng {

class Renderer;

class Node : public Ref {
public:
    static Node* create();
    ~Node() override;

    // Children: kept sorted by local z-order, then by order of insertion. A node retains its children.
    virtual void addChild(Node* child, int localZ);
    void addChild(Node* child);
    void removeChild(Node* child);
    void removeFromParent();
    void removeAllChildren();
    const std::vector<Node*>& children();
    Node* parent() const { return parent_; }

    void setLocalZOrder(int z);
    int localZOrder() const { return localZ_; }
    void setGlobalZOrder(float z) { globalZ_ = z; }
    float globalZOrder() const { return globalZ_; }

    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }

    void setPosition(Vec2 p) {
        position_ = p;
        dirty_ = true;
    }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    Vec2 position() const { return position_; }
    void setScale(float s) {
        scaleX_ = scaleY_ = s;
        dirty_ = true;
    }
    void setScaleX(float s) {
        scaleX_ = s;
        dirty_ = true;
    }
    void setScaleY(float s) {
        scaleY_ = s;
        dirty_ = true;
    }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    // Degrees, clockwise on screen.
    void setRotation(float deg) {
        rotation_ = deg;
        dirty_ = true;
    }
    float rotation() const { return rotation_; }
    virtual void setAnchorPoint(Vec2 a) {
        anchor_ = a;
        dirty_ = true;
    }
    Vec2 anchorPoint() const { return anchor_; }
    virtual void setContentSize(Size s) {
        contentSize_ = s;
        dirty_ = true;
    }
    Size contentSize() const { return contentSize_; }

    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t opacity() const { return opacity_; }
    // Opacity as drawn: multiplied by the displayed opacity of a parent that cascades
    // (setCascadeOpacity on the parent hands its opacity down to its children).
    uint8_t displayedOpacity() const { return parent_ && parent_->cascadeOpacity_ ? cascadedOpacity() : opacity_; }
    void setCascadeOpacity(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacity() const { return cascadeOpacity_; }
    virtual void setColor(Color3B c) { color_ = c; }
    Color3B color() const { return color_; }
    // When on, opacity also scales the colour (the look of premultiplied textures fading out).
    virtual void setOpacityModifyRGB(bool on) { opacityModifyRGB_ = on; }
    bool isOpacityModifyRGB() const { return opacityModifyRGB_; }

    void setName(const std::string& n);
    const std::string& name() const;
    void setTag(int t) { tag_ = t; }
    int tag() const { return tag_; }

    const Affine& nodeToParentTransform() const {
        if (dirty_) updateTransform();
        return transform_;
    }
    Affine nodeToWorldTransform() const;
    Affine worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }
    Vec2 convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }
    // Box of the content rectangle in the parent's space.
    Rect boundingBox() const;
    // Box in scene space enclosing this node's content and that of every visible descendant.
    Rect cascadeBoundingBox() const;

    // Per-frame step: steps run in the order in which they were switched on.
    void scheduleUpdate();
    void unscheduleUpdate();
    bool isUpdateScheduled() const { return scheduled_; }
    virtual void update(float dt) {}

    // True while the node is part of the running scene.
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onExit();

    // Drawing: visit walks the tree (children with negative local z first), draw emits this node's commands.
    virtual void visit(Renderer& r, const Affine& parentToWorld);
    virtual void draw(Renderer& r, const Affine& toWorld) {}

    // Order in which the last visit reached this node (what is drawn later is on top).
    unsigned visitOrder() const { return visitOrder_; }

protected:
    Node() = default;
    void sortChildren();
    void updateTransform() const;
    uint8_t cascadedOpacity() const;

    // What a frame reads of every node comes first and fits in two cache lines; the rest follows.
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    int localZ_ = 0;
    float globalZ_ = 0;
    Vec2 position_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    Vec2 anchor_;
    Size contentSize_;
    // The local transform is cached; setters mark it stale.
    mutable Affine transform_;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool visible_ = true;
    mutable bool dirty_ = true;
    bool cascadeOpacity_ = false;
    bool opacityModifyRGB_ = false;
    bool childrenDirty_ = false;
    bool scheduled_ = false;
    bool running_ = false;
    unsigned visitOrder_ = 0;
    unsigned arrival_ = 0;
    int tag_ = -1;
    // Few nodes are named: the name lives apart, so a subclass's drawing fields start sooner.
    std::unique_ptr<std::string> name_;
};

// Counter advanced by every visit; the input dispatcher uses it for scene-graph priority.
unsigned nextVisitOrder();

}  // namespace eng
