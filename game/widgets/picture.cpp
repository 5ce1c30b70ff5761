/*
 * Builds a picture from XML or from a template picture and animates it. loadXML reads the settings
 * and, unless loading is delayed, creates the sprite; load_from_preload creates it later, and
 * setPicture copies another picture's look, children and particles. Once there is a sprite, newly
 * added text, child pictures and particle systems hang under it and move with it. update runs
 * pending shows, then transitions, texture scrolling and frame animation, these last three only
 * while the sprite is visible.
 */
#include "game/widgets/picture.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/director.h"
#include "engine/texture.h"
#include "game/widgets/hold.h"
#include "game/audio/music.h"
#include "game/widgets/text.h"
#include "game/xml/xml_node.h"

namespace {

// Frame times above this are cut, so a stall does not make animations jump.
constexpr float kMaxFrameTime = 0.05f;

struct BlendName {
    const char* name;
    int factor;
};
const BlendName kBlendNames[] = {
    {"GL_ONE", 1},
    {"GL_ZERO", 0},
    {"GL_DST_COLOR", 0x0306},
    {"GL_DST_ALPHA", 0x0304},
    {"GL_ONE_MINUS_SRC_ALPHA", 0x0303},
};

// Whole part of a float, limited to the int range (out-of-range conversions are undefined).
int clampToInt(float v) {
    if (!(v == v)) return 0;
    // As a float, INT_MAX rounds up to 2147483648, which no longer fits an int, hence >= rather
    // than >.
    if (v >= float(INT_MAX)) return INT_MAX;
    if (v <= float(INT_MIN)) return INT_MIN;
    return int(v);
}

}  // namespace

// A name outside the table keeps current, so callers pass the value they already have as the
// fallback. GL_DST_COLOR gives 0x0306 whatever current is.
int pictureBlendFactor(const std::string& name, int current) {
    for (const BlendName& b : kBlendNames)
        if (name == b.name) return b.factor;
    return current;
}

// Speeds are per second and computed only for the changes switched on. Position splits into a
// positive speed and a direction: (0, 0) to (30, 40) in 0.5 s gives 50 / 0.501, about 99.8, along
// (0.6, 0.8). Scale and transparency speeds keep their sign, so a shrinking value gets a negative
// one, while rotation keeps only the magnitude.
void sPictureShowHide::calcShowSpeeds() {
    // The 0.001 keeps a zero duration from dividing by zero.
    if (ChangeShowPos) {
        eng::Vec2 d = ShowEndPos - ShowBeginPos;
        showPosSpeed = d.length() / (ShowLenghtTimePos + 0.001f);
        showPosDirection = d.normalized();
    }
    if (ChangeShowScale) showScaleSpeed = (ShowEndScale - ShowBeginScale) * (1.0f / (ShowLenghtTimeScale + 0.001f));
    if (ChangeShowScale2)
        showScale2Speed = (ShowEndScale2 - ShowBeginScale2) * (1.0f / (ShowLenghtTimeScale2 + 0.001f));
    if (ChangeShowRotate)
        showRotateSpeed = std::fabs(ShowBeginRotate - ShowEndRotate) / (ShowLenghtTimeRotate + 0.001f);
    if (ChangeShowTransporent)
        showAlphaSpeed = (ShowEndTransporent - ShowBeginTransporent) / (ShowLenghtTimeTransporent + 0.001f);
}

cPicture::cPicture() {
    // A picture is as big as what it draws: the layer's own screen-sized area would make every
    // parent's cascade box (the touch area) cover the whole screen.
    setContentSize(eng::Size());
    scheduleUpdate();
}

cPicture::~cPicture() { setWaitPicture(nullptr); }

cPicture* cPicture::create() { return eng::make<cPicture>(); }

// Under the sprite, children follow its position, scale and rotation. A delayed picture has no
// sprite yet, so they are added to the picture itself and stay there when the sprite is built.
eng::Node* cPicture::childParent() { return sprite ? static_cast<eng::Node*>(sprite) : static_cast<eng::Node*>(this); }

// ---- loading ----------------------------------------------------------------------------------

namespace {

void readShowHide(cXmlNode& n, sPictureShowHide& s) {
    n.getAtribute(s.ChangeShowPos, "ChangeShowPos");
    n.getAtribute(s.ChangeShowScale, "ChangeShowScale");
    n.getAtribute(s.ChangeShowRotate, "ChangeShowRotate");
    n.getAtribute(s.ChangeShowTransporent, "ChangeShowTransporent");
    n.getAtribute(s.ChangeShowScale2, "ChangeShowScale2");
    n.getAtribute(s.ShowBeginPos, "ShowBeginPos");
    n.getAtribute(s.ShowBeginScale, "ShowBeginScale");
    n.getAtribute(s.ShowBeginRotate, "ShowBeginRotate");
    n.getAtribute(s.ShowBeginTransporent, "ShowBeginTransporent");
    n.getAtribute(s.ShowBeginScale2, "ShowBeginScale2");
    n.getAtribute(s.ShowEndPos, "ShowEndPos");
    n.getAtribute(s.ShowEndScale, "ShowEndScale");
    n.getAtribute(s.ShowEndRotate, "ShowEndRotate");
    n.getAtribute(s.ShowEndTransporent, "ShowEndTransporent");
    n.getAtribute(s.ShowEndScale2, "ShowEndScale2");
    n.getAtribute(s.ShowLenghtTimePos, "ShowLenghtTimePos");
    n.getAtribute(s.ShowLenghtTimeScale, "ShowLenghtTimeScale");
    n.getAtribute(s.ShowLenghtTimeRotate, "ShowLenghtTimeRotate");
    n.getAtribute(s.ShowLenghtTimeTransporent, "ShowLenghtTimeTransporent");
    n.getAtribute(s.ShowLenghtTimeScale2, "ShowLenghtTimeScale2");
    n.getAtribute(s.ChangeHidePos, "ChangeHidePos");
    n.getAtribute(s.ChangeHideScale, "ChangeHideScale");
    n.getAtribute(s.ChangeHideRotate, "ChangeHideRotate");
    n.getAtribute(s.ChangeHideTransporent, "ChangeHideTransporent");
    n.getAtribute(s.HideEndPos, "HideEndPos");
    n.getAtribute(s.HideEndScale, "HideEndScale");
    n.getAtribute(s.HideEndRotate, "HideEndRotate");
    n.getAtribute(s.HideEndTransporent, "HideEndTransporent");
    n.getAtribute(s.HideLenghtTimePos, "HideLenghtTimePos");
    n.getAtribute(s.HideLenghtTimeScale, "HideLenghtTimeScale");
    n.getAtribute(s.HideLenghtTimeRotate, "HideLenghtTimeRotate");
    n.getAtribute(s.HideLenghtTimeTransporent, "HideLenghtTimeTransporent");
    s.calcShowSpeeds();
}

}  // namespace

// False, with nothing but delayedLoad changed, when there is no element or no Picture child. The
// sprite is made before the text, child pictures and particles, because childParent and the
// particle block look for it.
bool cPicture::loadXML(cXmlNode* element, bool delayed) {
    delayedLoad = delayed;
    if (!element) return false;
    std::unique_ptr<cXmlNode> pic(element->getElem("Picture"));
    if (!pic) return false;

    if (std::unique_ptr<cXmlNode> music{pic->getElem("Music")}) {
        sound = std::make_shared<cMusic>();
        sound->loadXML(music.get());
    }
    pic->getAtribute(Texture, "Texture");
    pic->getAtribute(Scale, "Scale");
    pic->getAtribute(Pos, "Pos");
    pic->getAtribute(ZSort, "ZSort");
    pic->getAtribute(Rect, "Rect");
    pic->getAtribute(Rotate, "Rotate");
    pic->getAtribute(Anchor, "Anchor");
    pic->getAtribute(FlipX, "FlipX");
    pic->getAtribute(FlipY, "FlipY");
    pic->getAtribute(Rect, "RRect");
    eng::Vec2 rpos;
    // Replaces Pos when present: with a scale factor of 2, RPos (100, 60) becomes (50, 30).
    if (pic->getAtribute(rpos, "RPos")) {
        // Given in device pixels: back to design points.
        float scale = eng::Director::instance().contentScaleFactor();
        Pos = eng::Vec2(rpos.x / scale, rpos.y / scale);
    }
    if (pic->getAtribute(Animation_count, "Animation_count")) {
        pic->getAtribute(PlayAnimation, "PlayAnimation");
        pic->getAtribute(Animation_length, "Animation_length");
        pic->getAtribute(Animation_loop, "Animation_loop");
        pic->getAtribute(Animation_columns_rows, "Animation_columns_rows");
        pic->getAtribute(Animation_reverse, "Animation_reverse");
    }
    if (std::unique_ptr<cXmlNode> post{pic->getElem("PostShow")}) {
        post->getAtribute(PostShow, "PostShow");
        post->getAtribute(MaxTimePostShow, "MaxTimePostShow");
        post->getAtribute(Jelly_radius, "Jelly_radius");
        post->getAtribute(Jelly_speed, "Jelly_speed");
    }
    if (std::unique_ptr<cXmlNode> uv{pic->getElem("AnimateUV")}) {
        uv->getAtribute(AnimateUV, "AnimateUV");
        uv->getAtribute(DirectUV, "DirectUV");
        uv->getAtribute(SpeedUV, "SpeedUV");
    }
    readShowHide(*pic, *this);
    pic->getAtribute(Blend, "Blend");

    if (!delayedLoad) {
        sprite = buildSprite(false);
        addChild(sprite);
    }
    if (Blend) {
        std::string src, dst;
        pic->getAtribute(src, "BlendSrc");
        pic->getAtribute(dst, "BlendDst");
        BlendSrc = pictureBlendFactor(src, BlendSrc);
        BlendDst = pictureBlendFactor(dst, BlendDst);
        if (sprite) sprite->setBlendFunc(eng::BlendFunc{uint32_t(BlendSrc), uint32_t(BlendDst)});
    }

    if (timeline.loadFromXml(pic.get())) timeline.owner = this;

    if (std::unique_ptr<cXmlNode> t{pic->getElem("Text")}) {
        text = eng::make<cText>();
        text->loadXML(t.get());
        childParent()->addChild(text);
    }

    if (std::unique_ptr<cXmlNode> list{pic->getElem("Pictures")}) {
        for (pugi::xml_node n : list->getXmlNode().children()) {
            if (n.type() != pugi::node_element) continue;
            cXmlNode childNode(n);
            cPicture* child = create();
            child->loadXML(&childNode, delayedLoad);
            child->setVisible(false);
            childParent()->addChild(child);
            pictures.push_back(child);
        }
    }

    if (std::unique_ptr<cXmlNode> list{pic->getElem("Particles")}) {
        for (pugi::xml_node n : list->getXmlNode().children()) {
            if (n.type() != pugi::node_element) continue;
            cXmlNode node(n);
            sParticle p;
            node.getAtribute(p.Name, "Name");
            node.getAtribute(p.File, "File");
            node.getAtribute(p.ZSort, "ZSort");
            node.getAtribute(p.Pos, "Pos");
            node.getAtribute(p.Angle, "Angle");
            if (sprite) {
                p.system = eng::ParticleSystem::createFromFile(p.File);
                if (p.system) {
                    p.system->setVisible(false);
                    sprite->addChild(p.system);
                    p.system->setPosition(p.Pos);
                    // Otherwise a finished system would remove itself from the tree and could
                    // leave the record's pointer dangling.
                    p.system->setAutoRemoveOnFinish(false);
                }
            }
            // Stored even without a system: SetParticles builds a clone's systems from File, not
            // from these ones.
            particles.push_back(p);
        }
    }
    return true;
}

// The caller adds the sprite to the tree. A late build, with delayed true, leaves the sprite's own
// z-orders and anchor at their defaults.
SpriteUV* cPicture::buildSprite(bool delayed) {
    SpriteUV* s = SpriteUV::CreateUV();
    if (Texture.empty()) {
        // No texture: an invisible container for the text and the child pictures.
        s->setVisible(false);
        return s;
    }
    // A missing file leaves a sprite without texture; loading goes on.
    s->initWithFile(Texture.c_str());
    // Saved before the rectangle is set: a scrolling picture slides the whole texture.
    if (AnimateUV) s->setupTexParameters();
    s->setPosition(Pos);
    s->setTextureRect(Rect);
    setLocalZOrder(ZSort);
    if (!delayed) {
        s->setLocalZOrder(ZSort);
        s->setGlobalZOrder(float(ZSort));
    }
    s->setRotation(Rotate);
    s->setScaleX(Scale.x);
    s->setScaleY(Scale.y);
    if (!delayed) s->setAnchorPoint(Anchor);
    return s;
}

// Clearing the flag first makes a second call return at once instead of adding another sprite.
// Children that were delayed too follow in turn.
void cPicture::load_from_preload() {
    if (!delayedLoad) return;
    delayedLoad = false;
    sprite = buildSprite(true);
    addChild(sprite);
    for (cPicture* child : pictures) child->load_from_preload();
}

// ---- cloning ----------------------------------------------------------------------------------

void cPicture::setPicture(cPicture* tmpl) {
    // Copying from itself would clear the child list it is about to read.
    if (!tmpl || tmpl == this) return;
    if (!sprite) {
        sprite = SpriteUV::CreateUV();
        sprite->setVisible(false);
        addChild(sprite);
    }
    if (!sound) sound = tmpl->sound;
    // This changes the template: its sprite has to exist before the texture is read below, and it
    // is hidden at once so that building it does not show it.
    if (tmpl->delayedLoad) {
        tmpl->load_from_preload();
        tmpl->hideNowPicture();
    }
    // The copy may still name the template as owner; SetParticles at the end makes this picture
    // the owner.
    timeline = tmpl->timeline;

    Blend = tmpl->Blend;
    if (Blend) {
        BlendSrc = tmpl->BlendSrc;
        BlendDst = tmpl->BlendDst;
        sprite->setBlendFunc(eng::BlendFunc{uint32_t(BlendSrc), uint32_t(BlendDst)});
    }
    // A template without a bust list leaves this picture's own in place, so re-dressing does not
    // switch it off.
    if (tmpl->animateBust) {
        animateBust = true;
        animateBustList = tmpl->animateBustList;
    }

    sprite->setOpacityModifyRGB(false);
    sprite->setOpacity(255);

    // Pos is not copied: a clone takes the template's look but stays where it is, which is why the
    // child copies below are given theirs separately.
    Scale = tmpl->Scale;
    Rotate = tmpl->Rotate;
    Anchor = tmpl->Anchor;
    if (tmpl->sprite) {
        eng::Texture* tex = tmpl->sprite->texture();
        sprite->setTexture(tex);
        // A scrolling clone slides the whole texture, as a loaded picture does.
        if (tmpl->AnimateUV && tex) {
            // setupTexParameters has to see the full texture; the template's visible region is set
            // right after.
            sprite->setTextureRect(eng::Rect(0, 0, tex->size().width, tex->size().height));
            sprite->setupTexParameters();
        }
        sprite->setTextureRect(tmpl->sprite->textureRect());
    }

    PlayAnimation = tmpl->PlayAnimation;
    Animation_count = tmpl->Animation_count;
    Animation_length = tmpl->Animation_length;
    Animation_columns_rows = tmpl->Animation_columns_rows;
    Animation_reverse = tmpl->Animation_reverse;
    Animation_loop = tmpl->Animation_loop;
    Rect = tmpl->Rect;
    manualFrameOn = tmpl->manualFrameOn;
    manualFrame = tmpl->manualFrame;
    sprite->setAnchorPoint(Anchor);
    AnimateUV = tmpl->AnimateUV;
    DirectUV = tmpl->DirectUV;
    SpeedUV = tmpl->SpeedUV;
    FlipX = tmpl->FlipX;
    FlipY = tmpl->FlipY;
    // Copies only the show and hide part of the template, with its speeds already computed, so
    // calcShowSpeeds is not needed.
    static_cast<sPictureShowHide&>(*this) = *tmpl;

    sprite->setScaleX(Scale.x);
    sprite->setScaleY(Scale.y);
    sprite->setPosition(Pos);

    ZSort = tmpl->ZSort;
    setLocalZOrder(ZSort);
    sprite->setLocalZOrder(ZSort);
    sprite->setGlobalZOrder(float(ZSort));

    if (tmpl->text && !text) {
        text = eng::make<cText>();
        text->createFromCText(tmpl->text);
        sprite->addChild(text);
    }

    // A copy has the template's children only: clearing the old ones keeps repeated re-dressing
    // (the bust animation, sword looks) from piling up pictures.
    for (cPicture* old : pictures) old->removeFromParent();
    pictures.clear();
    for (cPicture* tmplChild : tmpl->pictures) {
        cPicture* child = create();
        child->Pos = tmplChild->Pos;
        child->setPicture(tmplChild);
        pictures.push_back(child);
        childParent()->addChild(child);
    }

    SetParticles(tmpl->particles);
    frameTimer = 0;
}

// Each record gets a new system from its File, since the copied pointer still belongs to the
// source; if the file gives none, the record stays with a null system. The timeline's owner is set
// here too, so setPicture has to assign the timeline before this call.
void cPicture::SetParticles(const std::vector<sParticle>& list) {
    // Copied first: the list may be this picture's own.
    std::vector<sParticle> records = list;
    for (sParticle& p : particles)
        if (p.system) p.system->removeFromParent();
    particles.clear();
    for (sParticle p : records) {
        p.system = eng::ParticleSystem::createFromFile(p.File);
        if (p.system) {
            p.system->setVisible(false);
            p.system->setGlobalZOrder(float(p.ZSort));
            childParent()->addChild(p.system);
            p.system->setPosition(p.Pos);
            p.system->setAngle(p.Angle);
            p.system->setAutoRemoveOnFinish(false);
        }
        particles.push_back(p);
    }
    timeline.owner = this;
    timeline.Optimize();
}

// Replaces everything in the timeline, owner included, so the caller sets the owner afterwards, as
// cAnimateClip::startstep does.
void cPicture::SetTimeLine(cTimeLine line) { timeline = line; }

// ---- frames, flips, scrolling -----------------------------------------------------------------

void cPicture::setPlayAnimation(bool on) {
    if (on) frameTimer = 0;
    PlayAnimation = on;
}

// Shown from the next update on, and only while PlayAnimation is off; a frame outside the
// animation is limited there, not here.
void cPicture::setPictureFrame(int frame) {
    manualFrame = frame;
    manualFrameOn = true;
}

// Puts the timer at the start of a random frame: with 4 frames in 1.2 s it becomes 0, 0.3, 0.6 or
// 0.9. Without the count check, the modulo could divide by zero.
void cPicture::setRandomFrame() {
    if (Animation_count > 0)
        frameTimer = (Animation_length / float(Animation_count)) * float(lrand48() % Animation_count);
}

void cPicture::setFlipX(bool on) {
    if (!sprite) return;
    FlipX = on;
    sprite->setFlippedX(on);
}

void cPicture::setFlipY(bool on) {
    if (!sprite) return;
    FlipY = on;
    sprite->setFlippedY(on);
}

void cPicture::update(float dt) {
    if (hold::covers(this)) return;
    // Runs before the visibility test, as a picture waiting to be shown may still be hidden, and
    // gets the uncut time: in a 0.2 s stall the wait is given 0.2, the animations 0.05.
    checkWaitingShow(dt);
    dt = std::min(dt, kMaxFrameTime);
    eng::Layer::update(dt);
    if (!sprite || !sprite->isVisible()) return;
    processShowHide(dt);
    stepTextureScroll(dt);
    stepFrameAnimation(dt);
}

// Passes this frame's step, not a running total: direction (1, 0) at speed 3 over 0.02 s gives
// (0.06, 0).
void cPicture::stepTextureScroll(float dt) {
    if (AnimateUV) sprite->setTextureOffset(eng::Vec2(dt * DirectUV.x * SpeedUV, dt * DirectUV.y * SpeedUV));
}

// With timeControlled set, the timer is not advanced here. A looping animation restarts from 0 and
// drops the overshoot. A manual frame gets its turn only when PlayAnimation is off.
void cPicture::stepFrameAnimation(float dt) {
    if (PlayAnimation) {
        if (!timeControlled) frameTimer += dt;
        if (frameTimer > Animation_length) {
            if (Animation_loop) {
                frameTimer = 0;
                if (animateBust) mathAnimateBust();
            } else if (animateBust) {
                mathAnimateBust();
            } else {
                // The timer stays past the end, so the last frame stays on.
                PlayAnimation = false;
            }
        }
        showFrame(timedFrame());
    } else if (manualFrameOn) {
        showFrame(limitFrame(manualFrame));
    }
}

int cPicture::limitFrame(int frame) const {
    if (Animation_count >= 1 && frame >= Animation_count) frame = Animation_count - 1;
    return std::max(frame, 0);
}

// With 8 frames in 0.8 s, a timer of 0.35 gives 3.5, so frame 3, or 4 when reversed. A timer just
// past the end gives 8, which limitFrame brings back to 7.
int cPicture::timedFrame() const {
    // A zero (or broken) cycle length shows the first frame instead of dividing by zero.
    int frame = 0;
    if (Animation_length > 0) frame = limitFrame(clampToInt(frameTimer / Animation_length * float(Animation_count)));
    if (Animation_reverse) frame = std::max(0, Animation_count - 1 - frame);
    return frame;
}

// Cells run left to right, then down, from the texture's origin; Rect gives only their size. With
// 4 columns of 64 by 32 cells, frame 6 is column 2, row 1, at (128, 32). At least one column
// avoids dividing by zero, and callers must pass a frame that is not negative.
void cPicture::showFrame(int frame) {
    int columns = std::max(1, clampToInt(Animation_columns_rows.x));
    float w = Rect.size.width, h = Rect.size.height;
    frameRect = eng::Rect(w * float(frame % columns), h * float(frame / columns), w, h);
    sprite->setTextureRect(frameRect);
}
