#pragma once
// Keyframe tracks for one picture: position, scale, rotation and transparency interpolated
// linearly between keys, plus sound and particle keys that fire once when their time comes.
// The timeline only computes values; the owning picture applies them to its sprite.
// A plain value: copies carry settings, tracks, cursors, current values, play state and the
// owner and clip references (the copier then sets the owner it needs).
#include <string>
#include <vector>

#include "engine/math.h"

class cAnimateClip;
class cPicture;
class cXmlNode;

struct sTimeLinePos {
    float Frame = 0;
    eng::Vec2 Pos;
};

struct sTimeLineScale {
    float Frame = 0;
    eng::Vec2 Scale;
};

struct sTimeLineRotate {
    float Frame = 0;
    float Angle = 0;
};

struct sTimeLineTransporent {
    float Frame = 0;
    float Alpha = 1;
};

struct sTimeLineSound {
    float Frame = 0;
    std::string Name;
    int idxSound = -1;  // the clip's sound, resolved by setAnimateClip
};

struct sTimeLineParticle {
    float Frame = 0;
    std::string Name;
    bool Show = false;
    int idxParticle = -1;  // the owner's particle system, resolved by Optimize
};

// The six key lists, each in document order.
struct sTimeLinePlayPos {
    std::vector<sTimeLinePos> pos;
    std::vector<sTimeLineScale> scale;
    std::vector<sTimeLineRotate> rotate;
    std::vector<sTimeLineTransporent> transporent;
    std::vector<sTimeLineSound> sound;
    std::vector<sTimeLineParticle> particle;
};

class cTimeLine {
public:
    // Reads the "TimeLine" child of the element; false (nothing changed) without one.
    // Keys are appended to those already present.
    bool loadFromXml(cXmlNode* element);

    void startPlay();
    void stopPlay() { playing = false; }
    bool isPlaying() const { return playing; }
    // Advances the tracks by dt seconds (scaled by Speed and the speed factor).
    void math(float dt);
    // Stops the timeline once its visual tracks are done, restarting it when it loops.
    void chkFinish();
    // Resolves particle key names against the owner's particle systems.
    void Optimize();
    // The clip whose sounds the sound keys play; resolves their sound indices.
    void setAnimateClip(cAnimateClip* clip);

    // The key after the track's cursor, or the cursor itself on the last key.
    int getNextPointPos() const;
    int getNextPointScale() const;
    int getNextPointRotate() const;
    int getNextPointTransporent() const;
    int getStartNextPointPos() const { return getNextPointPos(); }

    bool optimized = false;
    cAnimateClip* clip = nullptr;
    cPicture* owner = nullptr;
    eng::Vec2 clipOffset;  // added to the position the picture applies

    float elapsed = 0;    // track time
    float loopTimer = 0;  // time since the first start
    bool playing = false;

    bool activePos = false;
    bool activeRotate = false;
    bool activeScale = false;
    bool activeTransporent = false;
    bool activeSound = false;
    bool activeParticle = false;

    sTimeLinePlayPos tracks;

    int cursorPos = 0;
    int cursorScale = 0;
    int cursorRotate = 0;
    int cursorTransporent = 0;
    int cursorSound = 0;
    int cursorParticle = 0;

    eng::Vec2 curPos;          // offset added to the picture's "Pos"
    eng::Vec2 curScale{1, 1};  // replaces the picture's "Scale"
    float curRotate = 0;       // added to the picture's "Rotate"
    float curTransporent = 1;  // opacity factor 0..1

    bool AutoPlay = false;
    bool Loop = false;
    float TimeLoop = 0;
    float Speed = 1;
    float Delay = 0;
    float speedFactor = 1;  // set by clips
    float clipScale = 1;    // set by clips: multiplies every scale the track gives

private:
    void fireSound();
    void fireParticle();
};
