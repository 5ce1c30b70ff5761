#include "game/widgets/hold.h"

#include <algorithm>
#include <vector>

#include "engine/particles.h"

namespace {

// A held part and the particle systems under it that were running: the engine steps those by
// itself, so they are taken off the frame's steps (and kept alive) while the part is held.
struct sHeldPart {
    const eng::Node* part;
    std::vector<eng::ParticleSystem*> stopped;
};

std::vector<sHeldPart>& heldParts() {
    static std::vector<sHeldPart> parts;
    return parts;
}

void stopParticles(eng::Node* node, std::vector<eng::ParticleSystem*>& out) {
    if (auto* system = dynamic_cast<eng::ParticleSystem*>(node); system && system->isUpdateScheduled()) {
        system->retain();
        system->unscheduleUpdate();
        out.push_back(system);
    }
    for (eng::Node* child : node->children()) stopParticles(child, out);
}

void restart(sHeldPart& held) {
    for (eng::ParticleSystem* system : held.stopped) {
        system->scheduleUpdate();
        system->release();
    }
    held.stopped.clear();
}

}  // namespace

namespace hold {

void set(eng::Node* part, bool held) {
    std::vector<sHeldPart>& parts = heldParts();
    auto at = std::find_if(parts.begin(), parts.end(), [part](const sHeldPart& h) { return h.part == part; });
    if (held && part && at == parts.end()) {
        sHeldPart h{part, {}};
        stopParticles(part, h.stopped);
        parts.push_back(h);
    } else if (!held && at != parts.end()) {
        restart(*at);
        parts.erase(at);
    }
}

bool covers(const eng::Node* node) {
    const std::vector<sHeldPart>& parts = heldParts();
    // Nothing held, which is nearly always: no walk up the tree.
    if (parts.empty()) return false;
    for (; node; node = node->parent())
        for (const sHeldPart& h : parts)
            if (h.part == node) return true;
    return false;
}

void releaseAll() {
    for (sHeldPart& h : heldParts()) restart(h);
    heldParts().clear();
}

}  // namespace hold
