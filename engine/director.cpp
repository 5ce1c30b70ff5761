#include "engine/director.h"

#include <algorithm>

#include "engine/audio.h"
#include "engine/layer.h"
#include "engine/png.h"
#include "engine/ref.h"

namespace eng {

namespace {

// How design units land on the frame: pixels = offset + design * scale (origin bottom-left).
struct Fit {
    float scale = 1;
    Vec2 offset;
};

Fit fitOf(Size frame, Size design, ResolutionPolicy policy) {
    Fit f;
    if (frame.width <= 0 || frame.height <= 0 || design.width <= 0 || design.height <= 0) return f;
    float sx = frame.width / design.width, sy = frame.height / design.height;
    switch (policy) {
    case ResolutionPolicy::FixedWidth: f.scale = sx; break;
    case ResolutionPolicy::FixedHeight: f.scale = sy; break;
    case ResolutionPolicy::ShowAll:
        // The whole design shows, letterboxed in the middle of the frame.
        f.scale = std::min(sx, sy);
        f.offset = Vec2((frame.width - design.width * f.scale) / 2, (frame.height - design.height * f.scale) / 2);
        break;
    }
    return f;
}

// Closes the holes left by switched-off steps; the switch-on order stays, only positions move.
void compactSteps(std::vector<Node*>& steps, std::unordered_map<Node*, size_t>& index, size_t& holes) {
    size_t out = 0;
    for (Node* s : steps) {
        if (!s) continue;
        index[s] = out;
        steps[out++] = s;
    }
    steps.resize(out);
    holes = 0;
}

}  // namespace

// Never destroyed: nodes that die during static destruction still unschedule themselves safely.
Director& Director::instance() {
    static Director* director = new Director();
    return *director;
}

void Director::setFrameSize(Size pixels) { frame_ = pixels; }

void Director::setDesignResolution(Size design, ResolutionPolicy policy) {
    design_ = design;
    policy_ = policy;
}

Size Director::visibleSize() const {
    // Multiplied before dividing: 2340 * 750 / 1080 comes out as exactly 1625.
    bool sized = frame_.width > 0 && frame_.height > 0;
    switch (policy_) {
    case ResolutionPolicy::FixedWidth:
        return sized ? Size(design_.width, frame_.height * design_.width / frame_.width) : design_;
    case ResolutionPolicy::FixedHeight:
        return sized ? Size(frame_.width * design_.height / frame_.height, design_.height) : design_;
    case ResolutionPolicy::ShowAll: break;
    }
    return design_;
}

// The visible area always starts at the design origin: fixed policies grow the design area
// upwards or rightwards instead of centring it.
Vec2 Director::visibleOrigin() const { return Vec2(0, 0); }

Vec2 Director::viewToDesign(Vec2 pixel) const {
    Fit f = fitOf(frame_, design_, policy_);
    float fromBottom = frame_.height - pixel.y;
    return Vec2((pixel.x - f.offset.x) / f.scale, (fromBottom - f.offset.y) / f.scale);
}

void Director::runScene(Scene* scene) {
    if (scene == scene_) return;
    if (scene) scene->retain();
    Scene* old = scene_;
    scene_ = scene;
    if (old) {
        if (old->isRunning()) old->onExit();
        old->release();
    }
    if (scene_) scene_->onEnter();
}

void Director::setRenderer(std::unique_ptr<Renderer> r) { renderer_ = std::move(r); }

void Director::drawFrame(float dt) {
    if (animating_) {
        ++frames_;
        total_ += dt;
        runHandedOver();
        runSteps(dt);
        AudioEngine::update(dt);
        // Headless callers may never set a renderer; the null one still orders and batches.
        if (!renderer_) renderer_ = std::make_unique<Renderer>(makeNullBackend());
        if (scene_) {
            scene_->retain();
            scene_->visit(*renderer_, Affine());
            scene_->release();
        }
        Fit f = fitOf(frame_, design_, policy_);
        Affine toClip;
        float w = frame_.width > 0 ? frame_.width : 1, h = frame_.height > 0 ? frame_.height : 1;
        toClip.a = 2 * f.scale / w;
        toClip.d = 2 * f.scale / h;
        toClip.tx = 2 * f.offset.x / w - 1;
        toClip.ty = 2 * f.offset.y / h - 1;
        renderer_->render(int(frame_.width), int(frame_.height), toClip, clear_);
    }
    AutoreleasePool::current().drain();
}

bool Director::screenshot(int& width, int& height, std::vector<uint8_t>& rgba) {
    return renderer_ && renderer_->backend().readPixels(width, height, rgba);
}

bool Director::saveScreenshotPNG(const std::string& path) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    return screenshot(w, h, rgba) && writePNG(path, w, h, rgba);
}

// ---- per-frame steps ---------------------------------------------------------------------------

void Director::schedule(Node* n) {
    if (!n || stepIndex_.count(n)) return;
    stepIndex_[n] = steps_.size();
    steps_.push_back(n);
}

void Director::unschedule(Node* n) {
    auto it = stepIndex_.find(n);
    if (it == stepIndex_.end()) return;
    steps_[it->second] = nullptr;
    stepIndex_.erase(it);
    ++stepHoles_;
    if (!stepping_ && stepHoles_ * 2 >= steps_.size()) compactSteps(steps_, stepIndex_, stepHoles_);
}

size_t Director::scheduledCount() const { return stepIndex_.size(); }

void Director::runSteps(float dt) {
    // Steps switched on during this pass start with the next frame; one switched off (or whose
    // node died) is skipped from then on.
    stepping_ = true;
    size_t count = steps_.size();
    // The size is checked again because a step may reset the director.
    for (size_t i = 0; i < count && i < steps_.size(); ++i) {
        Node* n = steps_[i];
        if (!n) continue;
        // Held for the call, so a node that removes itself finishes its step before it goes.
        n->retain();
        n->update(dt);
        n->release();
    }
    stepping_ = false;
    if (stepHoles_ > 0 && stepHoles_ * 2 >= steps_.size()) compactSteps(steps_, stepIndex_, stepHoles_);
}

void Director::runOnNextFrame(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(handedOverLock_);
    handedOver_.push_back(std::move(work));
}

void Director::runHandedOver() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(handedOverLock_);
        work.swap(handedOver_);
    }
    // What the work hands over in turn waits for the frame after.
    for (std::function<void()>& w : work) w();
}

void Director::reset() {
    {
        std::lock_guard<std::mutex> lock(handedOverLock_);
        handedOver_.clear();
    }
    runScene(nullptr);
    std::vector<Node*> left;
    for (Node* n : steps_)
        if (n) left.push_back(n);
    for (Node* n : left) n->unscheduleUpdate();
    steps_.clear();
    stepIndex_.clear();
    stepHoles_ = 0;
    frame_ = Size(750, 1334);
    design_ = Size(750, 1334);
    policy_ = ResolutionPolicy::FixedWidth;
    contentScale_ = 1;
    interval_ = 1.0 / 60;
    clear_ = Color4F(0, 0, 0, 1);
    animating_ = true;
    frames_ = 0;
    total_ = 0;
}

}  // namespace eng
