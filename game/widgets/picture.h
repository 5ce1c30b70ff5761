#pragma once
// The picture: the XML-described widget every screen is built from. A layer that owns one
// scrolling-texture sprite and, optionally, a text, child pictures, particle systems, a keyframe
// timeline and a touch sound. It animates frames, scrolls its texture, runs its show and hide
// transitions and reports taps to registered callbacks.
#include <memory>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/layer.h"
#include "engine/particles.h"
#include "game/widgets/sprite_uv.h"
#include "game/widgets/timeline.h"

// Where a picture is in its show and hide transitions. The values are in order: everything
// before psHiding is on its way in or in.
enum ePictureShow {
    psShowing = 0,
    psWobble = 1,  // shown, with the post-show jelly wobble still running
    psShown = 2,
    psHiding = 3,
    psHidden = 4,
    psWaiting = 5,  // shows once another picture is shown and a delay has passed
};

class cMusic;
class cPicture;
class cText;
class cXmlNode;

// The status handed to click callbacks, and the callback slot it selects.
enum ePictureClickStatus {
    pcsDown = 0,
    pcsUp = 1,
    pcsMove = 2,
    pcsCancel = 3,
};

// (status, the picture that reports, the touch, the touch event).
typedef void (*PictureClickCallback)(int status, void* picture, eng::Touch* touch, eng::Event* event);

// One particle system of a picture, with the description it was built from.
struct sParticle {
    eng::ParticleSystem* system = nullptr;
    std::string Name;
    std::string File;
    int ZSort = 0;
    eng::Vec2 Pos;
    float Angle = -90;
};

// One look of the bust animation: a template picture and its chance in percent.
struct sPictureAnimateBust {
    cPicture* picture = nullptr;
    int weight = 0;
};

// The show/hide description and the post-show wobble, read from the "Picture" element; owners set
// these directly too (then call calcShowSpeeds), so they are public and named as in the XML.
struct sPictureShowHide {
    bool ChangeShowPos = false;
    bool ChangeShowScale = false;
    bool ChangeShowRotate = false;
    bool ChangeShowTransporent = false;
    bool ChangeShowScale2 = false;
    eng::Vec2 ShowBeginPos;
    eng::Vec2 ShowBeginScale{1, 1};
    float ShowBeginRotate = 0;
    float ShowBeginTransporent = 1;
    eng::Vec2 ShowBeginScale2{1, 1};
    eng::Vec2 ShowEndPos;
    eng::Vec2 ShowEndScale;
    float ShowEndRotate = 0;
    float ShowEndTransporent = 1;
    eng::Vec2 ShowEndScale2;
    float ShowLenghtTimePos = 0;
    float ShowLenghtTimeScale = 0;
    float ShowLenghtTimeRotate = 0;
    float ShowLenghtTimeTransporent = 0;
    float ShowLenghtTimeScale2 = 0;

    bool ChangeHidePos = false;
    bool ChangeHideScale = false;
    bool ChangeHideRotate = false;
    bool ChangeHideTransporent = false;
    // Only HideEndTransporent takes part in a hide; the others are kept and copied.
    eng::Vec2 HideEndPos;
    eng::Vec2 HideEndScale;
    float HideEndRotate = 0;
    float HideEndTransporent = 1;
    float HideLenghtTimePos = 0;
    float HideLenghtTimeScale = 0;
    float HideLenghtTimeRotate = 0;
    float HideLenghtTimeTransporent = 1;

    // Derived from the values above by calcShowSpeeds.
    eng::Vec2 showPosDirection;
    float showPosSpeed = 0;
    eng::Vec2 showScaleSpeed;
    eng::Vec2 showScale2Speed;
    float showRotateSpeed = 0;
    float showAlphaSpeed = 1;

    // Post-show jelly wobble.
    bool PostShow = false;
    float MaxTimePostShow = 0.25f;
    float Jelly_radius = 0.2f;
    float Jelly_speed = 20;

    // Recomputes the derived speeds of every enabled show step.
    void calcShowSpeeds();
};

class cPicture : public eng::Layer, public sPictureShowHide {
public:
    cPicture();
    ~cPicture() override;
    // A new, autoreleased picture.
    static cPicture* create();

    // Reads the "Picture" child of the element; false, with nothing created, without one.
    virtual bool loadXML(cXmlNode* element, bool delayed);
    virtual void activate_action(bool on);
    virtual void setTouchEnabled(bool on);

    // Creates the sprite of a picture loaded with the delayed flag.
    void load_from_preload();
    // Makes this picture a copy of the template.
    void setPicture(cPicture* tmpl);
    // Replaces the particle systems by new ones built from the records.
    void SetParticles(const std::vector<sParticle>& list);
    void SetTimeLine(cTimeLine line);

    void setPlayAnimation(bool on);
    bool isPlayAnimation() const { return PlayAnimation; }
    void setTimeControlPlayAnimation(bool on) { timeControlled = on; }
    void setPictureFrame(int frame);
    void setRandomFrame();
    void setFlipX(bool on);
    void setFlipY(bool on);

    // Show and hide transitions (picture_show.cpp).
    void showPicture();
    void hidePicture();
    void hideNowPicture();
    void showPictureAfterAnotherPicture(cPicture* other, float delay);
    void processShowHide(float dt);
    void setPictureAnimateBust(cPicture* tmpl, int weight);
    void clearPictureAnimateBust();
    void mathAnimateBust();

    // Touch handling (picture_touch.cpp).
    void setClickUpDownMoveCancell(PictureClickCallback callback, int status);
    virtual void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event);
    virtual void onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event);
    virtual void onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event* event);
    // Whether the first touch is over a visible, active picture whose parent is visible.
    bool isTouchOver(const std::vector<eng::Touch*>& touches) const;
    // Calls the callback of that status when there is one (stopping the event when asked); true
    // when one was called.
    bool reportClick(int status, eng::Touch* touch, eng::Event* event);

    void update(float dt) override;

    // Sprite.
    SpriteUV* sprite = nullptr;
    std::string Texture;
    eng::Vec2 Pos;
    eng::Vec2 Scale{1, 1};
    int ZSort = 0;
    float Rotate = 0;
    eng::Vec2 Anchor{0.5f, 0.5f};
    eng::Rect Rect;
    bool FlipX = false;
    bool FlipY = false;

    // Frame animation.
    bool PlayAnimation = false;
    bool timeControlled = false;
    int Animation_count = 0;
    float Animation_length = 0;
    bool Animation_loop = false;
    eng::Vec2 Animation_columns_rows;
    bool Animation_reverse = false;
    float frameTimer = 0;
    bool manualFrameOn = false;
    int manualFrame = 0;
    eng::Rect frameRect;

    // Texture scrolling.
    bool AnimateUV = false;
    eng::Vec2 DirectUV;
    float SpeedUV = 0;

    // Blending: graphics-library factors.
    bool Blend = false;
    int BlendSrc = 1;
    int BlendDst = 1;

    // Children: the tree owns the nodes; the lists refer to them.
    cText* text = nullptr;
    std::vector<cPicture*> pictures;
    std::vector<sParticle> particles;
    // Shared with every clone made from this picture.
    std::shared_ptr<cMusic> sound;
    cTimeLine timeline;

    bool delayedLoad = false;

    ePictureShow showState = psShown;
    float showTimer = 0;
    float currentAlpha = 1;
    float jellyTimer = 0;
    // Held while waiting, so its owner may drop it meanwhile (setWaitPicture).
    cPicture* waitPicture = nullptr;
    float waitDelay = 0;
    bool animateBust = false;
    std::vector<sPictureAnimateBust> animateBustList;

    // Touch.
    PictureClickCallback clickCallbacks[4] = {nullptr, nullptr, nullptr, nullptr};
    bool touchListenerRegistered = false;
    bool inactive = false;
    bool stopTouchPropagation = false;

protected:
    // Steps of the per-frame update.
    void checkWaitingShow(float dt);
    void setWaitPicture(cPicture* other);
    void stepTextureScroll(float dt);
    void stepFrameAnimation(float dt);
    // The frame the timer selects, and a frame index kept within the sheet (never negative).
    int timedFrame() const;
    int limitFrame(int frame) const;
    void showFrame(int frame);
    // Sprite built from the stored fields; the delayed path sets fewer of them.
    SpriteUV* buildSprite(bool delayed);
    // Where children go: the sprite when there is one, else the picture itself.
    eng::Node* childParent();
    void applyOpacity(float alpha);

    eng::MultiTouchListener* m_listener = nullptr;
};

// Blend factor for one of the five names content may use; `current` for any other name.
int pictureBlendFactor(const std::string& name, int current);
