// Show and hide transitions of a picture, the post-show wobble, the waiting show and the bust
// animation.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/widgets/path_label_ttf.h"
#include "game/widgets/picture.h"
#include "game/widgets/text.h"

namespace {

// Whole part of alpha x 255, kept within a byte.
uint8_t opacityOf(float alpha) {
    float v = alpha * 255.0f;
    // The negated test sends NaN to 0 along with negative values, and the upper limit matters
    // because converting a float outside the byte's range is undefined. An alpha of 0.5 gives
    // 127.5, cut to 127.
    if (!(v > 0)) return 0;
    return v >= 255.0f ? 255 : uint8_t(v);
}

}  // namespace

void cPicture::applyOpacity(float alpha) {
    uint8_t o = opacityOf(alpha);
    if (sprite) {
        sprite->setOpacityModifyRGB(true);
        sprite->setOpacity(o);
    }
    if (text && text->labelTTF) text->labelTTF->setOpacity(o);
}

// State and timer are set before processShowHide(0), which puts the begin values of the enabled
// steps in place at once. With no step enabled, or only zero-length ones, that same call already
// ends the show.
void cPicture::showPicture() {
    setWaitPicture(nullptr);
    showState = psShowing;
    showTimer = 0;
    setVisible(true);
    if (timeline.AutoPlay) timeline.startPlay();
    if (sprite) {
        sprite->setVisible(true);
        sprite->setFlippedX(FlipX);
        sprite->setFlippedY(FlipY);
        if (Blend) sprite->setBlendFunc(eng::BlendFunc{uint32_t(BlendSrc), uint32_t(BlendDst)});
    }
    processShowHide(0);
    if (text) text->setVisible(true);
    for (cPicture* child : pictures) child->showPicture();
}

// Children run their own hides, from their own flags and lengths, so they may finish earlier or
// later than this picture. Without an enabled hide step the processShowHide call hides the picture
// immediately.
void cPicture::hidePicture() {
    setWaitPicture(nullptr);
    showState = psHiding;
    showTimer = 0;
    processShowHide(0);
    for (cPicture* child : pictures) child->hidePicture();
}

void cPicture::hideNowPicture() {
    setWaitPicture(nullptr);
    showState = psHidden;
    showTimer = 0;
    // As the state is already psHidden, this takes no show or hide step; it only applies a
    // timeline that is still playing.
    processShowHide(0);
    setVisible(false);
    if (sprite) sprite->setVisible(false);
    for (cPicture* child : pictures) child->hideNowPicture();
}

// Stays invisible until checkWaitingShow calls showPicture. A null picture gives that check
// nothing to wait for, so the show then has to be started by another call.
void cPicture::showPictureAfterAnotherPicture(cPicture* other, float delay) {
    showState = psWaiting;
    showTimer = 0;
    waitDelay = delay;
    setVisible(false);
    if (sprite) sprite->setVisible(false);
    if (text) text->setVisible(false);
    setWaitPicture(other);
}

void cPicture::setWaitPicture(cPicture* other) {
    // Waiting on itself would keep it alive forever, and could never end.
    if (other == this) other = nullptr;
    // Retained before the old one is released, so that passing the picture already held cannot
    // destroy it in between.
    if (other) other->retain();
    if (waitPicture) waitPicture->release();
    waitPicture = other;
}

void cPicture::checkWaitingShow(float dt) {
    // The delay runs only once the other picture has finished showing.
    if (showState != psWaiting || !waitPicture) return;
    if (waitPicture->showState != psWobble && waitPicture->showState != psShown) return;
    waitDelay -= dt;
    // showPicture also releases waitPicture, so it must not be used after this call. With a delay
    // of 0.1 and steps of 0.04 the rest goes 0.06, 0.02, -0.02, and the third step starts the
    // show.
    if (waitDelay < 0) showPicture();
}

void cPicture::processShowHide(float dt) {
    // The timeline plays in whatever show state the picture is. It comes first, so a wobble, show
    // or hide step below that sets the same sprite property in this call overrides it.
    if (timeline.isPlaying()) {
        timeline.math(dt);
        uint8_t o = opacityOf(timeline.curTransporent);
        if (sprite) {
            // Position and rotation are offsets added to the stored Pos and Rotate, which stay
            // unchanged, so nothing accumulates from step to step. The scale, in contrast,
            // replaces the stored Scale.
            sprite->setPosition(Pos + timeline.clipOffset + timeline.curPos);
            sprite->setRotation(Rotate + timeline.curRotate);
            sprite->setScaleX(timeline.curScale.x * timeline.clipScale);
            sprite->setScaleY(timeline.curScale.y * timeline.clipScale);
            sprite->setOpacityModifyRGB(true);
            sprite->setOpacity(o);
        }
        if (text) {
            eng::Node* labels[2] = {text->labelTTF, text->labelBMF};
            for (eng::Node* label : labels) {
                if (!label) continue;
                label->setOpacityModifyRGB(true);
                label->setOpacity(o);
            }
        }
        timeline.chkFinish();
        // Only the rotation goes back to its stored value when the timeline ends; position, scale
        // and opacity keep what the timeline set last.
        if (!timeline.isPlaying() && sprite) sprite->setRotation(Rotate);
    }

    if (showState == psWobble && sprite) {
        float t = jellyTimer + dt;
        jellyTimer = t;
        // Sine and cosine keep the two axes a quarter turn apart, so width and height swell at
        // different moments. With the defaults, 0.25 s at speed 20 is 5 radians, just under one
        // full swing. Scale itself is untouched, which lets the end restore it exactly.
        sprite->setScaleX(Scale.x + Jelly_radius * std::sin(t * Jelly_speed));
        sprite->setScaleY(Scale.y + Jelly_radius * std::cos(t * Jelly_speed));
        if (jellyTimer > MaxTimePostShow) {
            showState = psShown;
            sprite->setScaleX(Scale.x);
            sprite->setScaleY(Scale.y);
        }
    }

    // A waiting picture gets past this test but matches neither branch below; the time it adds to
    // showTimer is dropped when showPicture resets it.
    if (showState == psWobble || showState == psShown || showState == psHidden) return;
    showTimer += dt;
    float t = showTimer;

    if (showState == psShowing) {
        // A step that is not enabled counts as done, so the show lasts as long as its longest
        // enabled step.
        bool posDone = true, scaleDone = true, rotateDone = true, alphaDone = true;
        if (ChangeShowPos) {
            // Computed from the total elapsed time, not added up per step, so rounding does not
            // build up. From (0, 0) with direction (1, 0) and speed 200, t = 0.25 gives (50, 0);
            // once the time is up, the exact end position replaces any overshoot.
            Pos = ShowBeginPos + showPosDirection * (t * showPosSpeed);
            posDone = t >= ShowLenghtTimePos;
            if (posDone) Pos = ShowEndPos;
            if (sprite) sprite->setPosition(Pos);
        }
        if (ChangeShowScale) {
            Scale = ShowBeginScale + showScaleSpeed * t;
            scaleDone = false;
            if (t >= ShowLenghtTimeScale) {
                Scale = ShowEndScale;
                // When a second scale phase follows, the end of the first must not finish the
                // show; the second phase sets this flag instead.
                scaleDone = !ChangeShowScale2;
            }
            if (sprite) {
                sprite->setScaleX(Scale.x);
                sprite->setScaleY(Scale.y);
            }
        }
        if (ChangeShowRotate) {
            Rotate = ShowBeginRotate + t * showRotateSpeed;
            rotateDone = t >= ShowLenghtTimeRotate;
            if (rotateDone) Rotate = ShowEndRotate;
            if (sprite) sprite->setRotation(Rotate);
        }
        if (ChangeShowTransporent) {
            currentAlpha = ShowBeginTransporent + t * showAlphaSpeed;
            alphaDone = t >= ShowLenghtTimeTransporent;
            if (alphaDone) currentAlpha = ShowEndTransporent;
            applyOpacity(currentAlpha);
        }
        // The second phase's end time counts from the start of the show, like its speed.
        if (ChangeShowScale2 && t >= ShowLenghtTimeScale) {
            Scale = ShowBeginScale2 + showScale2Speed * t;
            if (t >= ShowLenghtTimeScale2) {
                Scale = ShowEndScale2;
                scaleDone = true;
            }
            if (sprite) {
                sprite->setScaleX(Scale.x);
                sprite->setScaleY(Scale.y);
            }
        }
        if (posDone && scaleDone && rotateDone && alphaDone) {
            // Reset here because the timer still holds the time of the previous wobble when a
            // picture is shown again.
            jellyTimer = 0;
            showState = PostShow ? psWobble : psShown;
        }
        return;
    }

    if (showState == psHiding) {
        // The show's moves, backwards, with the show's speeds and durations.
        bool running = false;
        if (ChangeHidePos) {
            // The hide starts from the show's end position even if the show was cut short. With an
            // end of (100, 0), direction (1, 0) and speed 200, t = 0.25 gives (50, 0).
            Pos = ShowEndPos - showPosDirection * (t * showPosSpeed);
            if (t >= ShowLenghtTimePos)
                Pos = ShowBeginPos;
            else
                running = true;
            if (sprite) sprite->setPosition(Pos);
        }
        if (ChangeHideScale) {
            Scale = ShowEndScale - showScaleSpeed * t;
            if (t >= ShowLenghtTimeScale)
                Scale = ShowBeginScale;
            else
                running = true;
            if (sprite) {
                sprite->setScaleX(Scale.x);
                sprite->setScaleY(Scale.y);
            }
        }
        if (ChangeHideRotate) {
            Rotate = ShowEndRotate - t * showRotateSpeed;
            if (t >= ShowLenghtTimeRotate)
                Rotate = ShowBeginRotate;
            else
                running = true;
            if (sprite) sprite->setRotation(Rotate);
        }
        if (ChangeHideTransporent) {
            currentAlpha = ShowEndTransporent - t * showAlphaSpeed;
            if (t >= ShowLenghtTimeTransporent)
                currentAlpha = HideEndTransporent;
            else
                running = true;
            applyOpacity(currentAlpha);
        }
        // Reached in the first call when no hide step is enabled, and otherwise once the longest
        // one has run out.
        if (!running) {
            showState = psHidden;
            setVisible(false);
            if (sprite) sprite->setVisible(false);
            if (text) text->setVisible(false);
        }
    }
}

// The template is stored as a plain pointer and not retained, so it must outlive its entry in the
// list. The first entry added is the default look, and its weight is not read.
void cPicture::setPictureAnimateBust(cPicture* tmpl, int weight) {
    animateBustList.push_back(sPictureAnimateBust{tmpl, weight});
    animateBust = true;
}

void cPicture::clearPictureAnimateBust() {
    animateBust = false;
    animateBustList.clear();
}

// Dresses the picture as the first entry, then rolls for the others in list order; the first that
// wins replaces it.
void cPicture::mathAnimateBust() {
    if (animateBustList.empty()) return;
    // Copied: re-dressing copies the template's own list into this picture.
    std::vector<sPictureAnimateBust> list = animateBustList;
    // Read before setPicture, which would otherwise leave the picture with the template's place
    // and depth.
    eng::Vec2 pos = sprite ? sprite->position() : Pos;
    int z = ZSort;
    setPicture(list[0].picture);
    for (size_t i = 1; i < list.size(); ++i) {
        // Each entry has its own roll, so the weights need not add up to 100 and order matters: of
        // two entries with weight 50, the second is chosen only about one time in four. A weight
        // of 0 never wins.
        if (lrand48() % 100 > 100 - list[i].weight) {
            setPicture(list[i].picture);
            break;
        }
    }
    if (sprite) sprite->setPosition(pos);
    ZSort = z;
    setLocalZOrder(z);
    if (sprite) sprite->setLocalZOrder(z);
}
