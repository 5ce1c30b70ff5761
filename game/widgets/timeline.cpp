#include "game/widgets/timeline.h"

#include <memory>

#include "game/widgets/animate_clip.h"
#include "game/widgets/picture.h"
#include "game/xml/xml_node.h"

namespace {

// Each key element of a track is read through the typed getters, so vectors split like every
// other attribute of the game.
template <class Key, class Read>
void readTrack(pugi::xml_node timeline, const char* trackName, std::vector<Key>& keys, Read read) {
    for (pugi::xml_node k = timeline.child(trackName).first_child(); k; k = k.next_sibling()) {
        if (k.type() != pugi::node_element) continue;
        cXmlNode node(k);
        Key key;
        read(node, key);
        node.getAtribute(key.Frame, "Frame");
        keys.push_back(key);
    }
}

template <class T>
T lerp(T a, T b, float f) {
    return a + (b - a) * f;
}

// One interpolated track: moves the cursor past every key whose time has come, then sets the
// value between the cursor's key and the next one. On the last key the track ends.
template <class Key, class Value, class Get>
void stepTrack(const std::vector<Key>& keys, int& cursor, bool& active, Value& value, float t, Get get) {
    if (!active) return;
    size_t i = static_cast<size_t>(cursor);
    while (i + 1 < keys.size() && keys[i + 1].Frame < t) cursor = static_cast<int>(++i);
    if (i + 1 >= keys.size()) {
        value = get(keys[i]);
        active = false;
        return;
    }
    const Key& a = keys[i];
    const Key& b = keys[i + 1];
    float span = b.Frame - a.Frame;
    // Keys at one time, or out of order, are a jump: the earlier value holds until the later
    // key's time, instead of a division by zero or an overshoot.
    if (span <= 0) {
        value = t < b.Frame ? get(a) : get(b);
        return;
    }
    value = lerp(get(a), get(b), (t - a.Frame) / span);
}

// The cursor of a firing track: past the last key the track ends and the cursor stays on it.
template <class Key>
bool advanceFiring(const std::vector<Key>& keys, int& cursor) {
    if (static_cast<size_t>(cursor) + 1 < keys.size()) {
        ++cursor;
        return true;
    }
    return false;
}

template <class Key>
int nextPoint(const std::vector<Key>& keys, int cursor) {
    return static_cast<size_t>(cursor) + 1 < keys.size() ? cursor + 1 : cursor;
}

}  // namespace

bool cTimeLine::loadFromXml(cXmlNode* element) {
    if (!element) return false;
    std::unique_ptr<cXmlNode> tl(element->getElem("TimeLine"));
    if (!tl) return false;
    tl->getAtribute(AutoPlay, "AutoPlay");
    tl->getAtribute(Loop, "Loop");
    tl->getAtribute(TimeLoop, "TimeLoop");
    tl->getAtribute(Speed, "Speed");
    tl->getAtribute(Delay, "Delay");

    pugi::xml_node raw = tl->getXmlNode();
    readTrack(raw, "Pos", tracks.pos, [](cXmlNode& n, sTimeLinePos& k) { n.getAtribute(k.Pos, "Pos"); });
    readTrack(raw, "Scale", tracks.scale, [](cXmlNode& n, sTimeLineScale& k) { n.getAtribute(k.Scale, "Scale"); });
    readTrack(raw, "Rotate", tracks.rotate, [](cXmlNode& n, sTimeLineRotate& k) { n.getAtribute(k.Angle, "Angle"); });
    readTrack(raw, "Transporent", tracks.transporent,
              [](cXmlNode& n, sTimeLineTransporent& k) { n.getAtribute(k.Alpha, "Alpha"); });
    readTrack(raw, "Sound", tracks.sound, [](cXmlNode& n, sTimeLineSound& k) { n.getAtribute(k.Name, "Name"); });
    readTrack(raw, "Particles", tracks.particle, [](cXmlNode& n, sTimeLineParticle& k) {
        n.getAtribute(k.Name, "Name");
        n.getAtribute(k.Show, "Show");
    });
    return true;
}

void cTimeLine::startPlay() {
    if (!optimized) Optimize();
    if (playing) return;
    playing = true;
    elapsed = 0;
    loopTimer = 0;
    cursorPos = cursorScale = cursorRotate = cursorTransporent = cursorSound = cursorParticle = 0;
    activePos = !tracks.pos.empty();
    activeRotate = !tracks.rotate.empty();
    activeScale = !tracks.scale.empty();
    activeTransporent = !tracks.transporent.empty();
    activeSound = !tracks.sound.empty();
    activeParticle = !tracks.particle.empty();
}

void cTimeLine::math(float dt) {
    if (!playing) return;
    // Time never runs backwards: a negative frame time or speed holds the timeline still.
    float step = Speed * speedFactor * dt;
    if (!(step > 0)) step = 0;
    loopTimer += step;
    if (loopTimer >= Delay) elapsed += step;

    stepTrack(tracks.pos, cursorPos, activePos, curPos, elapsed, [](const sTimeLinePos& k) { return k.Pos; });
    stepTrack(tracks.rotate, cursorRotate, activeRotate, curRotate, elapsed,
              [](const sTimeLineRotate& k) { return k.Angle; });
    stepTrack(tracks.scale, cursorScale, activeScale, curScale, elapsed,
              [](const sTimeLineScale& k) { return k.Scale; });
    stepTrack(tracks.transporent, cursorTransporent, activeTransporent, curTransporent, elapsed,
              [](const sTimeLineTransporent& k) { return k.Alpha; });

    if (activeSound && tracks.sound[cursorSound].Frame <= elapsed) {
        fireSound();
        activeSound = advanceFiring(tracks.sound, cursorSound);
    }
    if (activeParticle && tracks.particle[cursorParticle].Frame <= elapsed) {
        fireParticle();
        activeParticle = advanceFiring(tracks.particle, cursorParticle);
    }
}

void cTimeLine::chkFinish() {
    // A stopped timeline stays stopped: stopPlay must hold even for a looping one.
    if (!playing) return;
    if (activePos || activeRotate || activeScale || activeTransporent || activeParticle) return;
    playing = false;
    if (!Loop) return;
    if (TimeLoop == 0) {
        startPlay();
    } else if (loopTimer > TimeLoop) {
        float kept = loopTimer;
        startPlay();
        loopTimer = kept;
    }
}

void cTimeLine::Optimize() {
    if (!owner) return;
    for (sTimeLineParticle& key : tracks.particle) {
        key.idxParticle = 0;
        for (size_t i = 0; i < owner->particles.size(); ++i) {
            if (owner->particles[i].Name == key.Name) {
                key.idxParticle = static_cast<int>(i);
                break;
            }
        }
    }
    optimized = true;
}

void cTimeLine::setAnimateClip(cAnimateClip* c) {
    clip = c;
    for (sTimeLineSound& key : tracks.sound) key.idxSound = c ? c->getIdxSound(key.Name) : -1;
}

void cTimeLine::fireSound() {
    // A picture's own timeline has no clip, and a name the clip lacks resolved to -1.
    if (clip) clip->playsound(tracks.sound[cursorSound].idxSound);
}

void cTimeLine::fireParticle() {
    if (!owner) return;
    int idx = tracks.particle[cursorParticle].idxParticle;
    if (idx < 0 || static_cast<size_t>(idx) >= owner->particles.size()) return;
    eng::ParticleSystem* ps = owner->particles[idx].system;
    if (!ps) return;
    if (tracks.particle[cursorParticle].Show) {
        ps->setVisible(true);
        if (!ps->isActive()) ps->start();
    } else {
        // Stopping only ends the emission: live particles finish where they are.
        ps->stop();
    }
}

int cTimeLine::getNextPointPos() const { return nextPoint(tracks.pos, cursorPos); }
int cTimeLine::getNextPointScale() const { return nextPoint(tracks.scale, cursorScale); }
int cTimeLine::getNextPointRotate() const { return nextPoint(tracks.rotate, cursorRotate); }
int cTimeLine::getNextPointTransporent() const { return nextPoint(tracks.transporent, cursorTransporent); }
