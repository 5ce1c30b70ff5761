/*
 * Covers the running scene with a dark backdrop, a countdown and a progress bar, and calls back
 * once the time is up. play() builds the overlay and adds it to the scene, then update() counts
 * down. Both the normal end and an early stop go through cancel(), but an early stop drops the
 * callback, so it runs at most once.
 */
#include "host/services/video_overlay.h"

#include <cmath>

#include "engine/director.h"
#include "engine/input.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "engine/texture.h"

namespace {

const char* const kFont = "fonts/main.ttf";

// A flat-coloured rectangle: a white texel stretched over the size and tinted.
eng::Sprite* flatRect(eng::Size size, eng::Color3B colour, uint8_t opacity) {
    const uint8_t white[4] = {255, 255, 255, 255};
    eng::Texture* texel = eng::Texture::createFromRGBA(1, 1, white);
    eng::Sprite* s = eng::Sprite::createWithTexture(texel);
    // With the anchor at the corner, a change of X scale moves just the far end, which lets the
    // bar grow from the left.
    s->setAnchorPoint(eng::Vec2(0, 0));
    s->setScaleX(size.width);
    s->setScaleY(size.height);
    s->setColor(colour);
    s->setOpacity(opacity);
    s->setGlobalZOrder(VideoOverlay::kZ);
    return s;
}

void addLabel(eng::Node* parent, eng::Label*& out, const char* text, float size, eng::Vec2 at) {
    out = eng::Label::createTTF(text, kFont, size);
    if (!out) return;  // no font: the overlay still darkens the game and counts down
    out->setPosition(at);
    out->setGlobalZOrder(VideoOverlay::kZ + 1);
    parent->addChild(out);
}

}  // namespace

VideoOverlay* VideoOverlay::play(float seconds, std::function<void()> watched) {
    eng::Scene* scene = eng::Director::instance().runningScene();
    // Without a scene the callback is dropped uncalled, and the caller learns of it from the null.
    if (!scene) return nullptr;
    auto* v = new VideoOverlay();
    // The creator's reference is given up here, so a caller that keeps the pointer must retain it,
    // as DesktopHost does.
    v->autorelease();
    v->length_ = v->remaining_ = seconds;
    v->watched_ = std::move(watched);
    v->build();
    scene->addChild(v);
    v->scheduleUpdate();
    return v;
}

void VideoOverlay::build() {
    eng::Director& d = eng::Director::instance();
    eng::Size size = d.visibleSize();
    eng::Vec2 origin = d.visibleOrigin();
    setPosition(origin);

    eng::Sprite* backdrop = flatRect(size, eng::Color3B(8, 12, 24), 240);
    addChild(backdrop);
    // The video covers the game: no tap reaches what is under it.
    auto* swallow = new eng::SingleTouchListener();
    swallow->swallow = true;
    swallow->onBegan = [](eng::Touch*, eng::Event* e) {
        e->stopPropagation();
        return true;
    };
    eng::EventDispatcher::instance().addListener(swallow, backdrop);

    float cx = size.width / 2, cy = size.height / 2;
    eng::Label* title = nullptr;
    eng::Label* note = nullptr;
    addLabel(this, title, "Rewarded video", 56, eng::Vec2(cx, cy + 220));
    addLabel(this, countdown_, "", 200, eng::Vec2(cx, cy + 20));
    addLabel(this, note, "your reward comes when it ends", 30, eng::Vec2(cx, cy - 260));

    barWidth_ = size.width * 0.7f;
    eng::Sprite* track = flatRect(eng::Size(barWidth_, 16), eng::Color3B(60, 70, 90), 255);
    track->setPosition(cx - barWidth_ / 2, cy - 180);
    // flatRect() puts everything at kZ, so the track and the bar are raised one and two steps to
    // lie above the backdrop.
    track->setGlobalZOrder(kZ + 1);
    addChild(track);
    bar_ = flatRect(eng::Size(0, 16), eng::Color3B(250, 200, 60), 255);
    bar_->setPosition(track->position());
    bar_->setGlobalZOrder(kZ + 2);
    addChild(bar_);
    showTime();
}

void VideoOverlay::showTime() {
    // Rounded up, so 2.1 seconds left shows 3 and 0 never shows while time remains.
    if (countdown_) countdown_->setString(std::to_string(int(std::ceil(remaining_))));
    // With 0.75 of 3 seconds left the bar fills three quarters of its width. A length of 0 gives a
    // full bar instead of a division by zero.
    bar_->setScaleX(barWidth_ * (length_ > 0 ? 1 - remaining_ / length_ : 1));
}

void VideoOverlay::update(float dt) {
    remaining_ -= dt;
    if (remaining_ > 0) {
        showTime();
        return;
    }
    // Moved out first because cancel() clears watched_. After cancel() no member is touched, since
    // the callback may release the last reference to this overlay.
    std::function<void()> watched = std::move(watched_);
    cancel();
    if (watched) watched();
}

void VideoOverlay::cancel() {
    watched_ = nullptr;
    unscheduleUpdate();
    removeFromParent();
}
