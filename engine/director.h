#pragma once
// The director: design resolution and view, the running scene, the frame loop and screenshots.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math.h"
#include "engine/renderer.h"

namespace eng {

class Node;
class Scene;

enum class ResolutionPolicy { FixedWidth, FixedHeight, ShowAll };

class Director {
public:
    static Director& instance();

    // Frame (window) size in pixels and the design resolution mapped onto it.
    void setFrameSize(Size pixels);
    Size frameSize() const { return frame_; }
    void setDesignResolution(Size design, ResolutionPolicy policy);
    Size designSize() const { return design_; }
    // The design-space area that is on screen (fixed width: width 750, height follows the screen).
    Size visibleSize() const;
    Vec2 visibleOrigin() const;
    void setContentScaleFactor(float f) { contentScale_ = f; }
    float contentScaleFactor() const { return contentScale_; }
    // View pixels (origin top-left) to design space (origin bottom-left).
    Vec2 viewToDesign(Vec2 pixel) const;

    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double animationInterval() const { return interval_; }
    void setClearColor(Color4F c) { clear_ = c; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    void runScene(Scene* scene);
    Scene* runningScene() const { return scene_; }

    void setRenderer(std::unique_ptr<Renderer> r);
    Renderer* renderer() { return renderer_.get(); }

    // One frame: per-frame steps, audio clock, drawing, then the autorelease pool is drained.
    // Does nothing but drain while animation is stopped. Without a renderer set, the null one is
    // installed on the first frame.
    void drawFrame(float dt);
    unsigned frameCount() const { return frames_; }
    double totalTime() const { return total_; }

    // Pixels of the last frame (RGBA, top row first); false without a GL backend.
    bool screenshot(int& width, int& height, std::vector<uint8_t>& rgba);
    bool saveScreenshotPNG(const std::string& path);

    // Per-frame steps, in the order in which they were switched on.
    void schedule(Node* n);
    void unschedule(Node* n);
    size_t scheduledCount() const;

    // Drops the scene and every scheduled step (tests start from a clean director).
    void reset();

    // Work handed over from any thread (a host's callback): run on the main thread at the start
    // of the next frame, before the steps, in the order it was handed over.
    void runOnNextFrame(std::function<void()> work);

private:
    Director() = default;
    void runSteps(float dt);
    void runHandedOver();

    Size frame_{750, 1334};
    Size design_{750, 1334};
    ResolutionPolicy policy_ = ResolutionPolicy::FixedWidth;
    float contentScale_ = 1;
    double interval_ = 1.0 / 60;
    Color4F clear_{0, 0, 0, 1};
    bool animating_ = true;
    Scene* scene_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    // Steps in switch-on order; a switched-off step leaves a hole until the list is compacted,
    // so unscheduling is cheap even during the steps.
    std::vector<Node*> steps_;
    std::unordered_map<Node*, size_t> stepIndex_;
    size_t stepHoles_ = 0;
    bool stepping_ = false;
    unsigned frames_ = 0;
    std::mutex handedOverLock_;
    std::vector<std::function<void()>> handedOver_;
    double total_ = 0;
};

}  // namespace eng
