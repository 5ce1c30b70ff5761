#pragma once
// The desktop's stand-in for a rewarded video: a dark overlay on top of the running scene with a
// countdown and a progress bar. It swallows every touch while it plays, then reports that the
// video has been watched and takes itself off the scene.
#include <functional>

#include "engine/node.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

class VideoOverlay : public eng::Node {
public:
    static constexpr float kZ = 100000;  // above every picture's "ZSort"

    // None when there is no running scene to play on.
    static VideoOverlay* play(float seconds, std::function<void()> watched);
    // Stops without reporting (the host that asked is going away).
    void cancel();

    void update(float dt) override;

private:
    VideoOverlay() = default;
    void build();
    void showTime();

    float length_ = 0, remaining_ = 0;
    std::function<void()> watched_;
    eng::Label* countdown_ = nullptr;
    eng::Sprite* bar_ = nullptr;
    float barWidth_ = 0;
};
