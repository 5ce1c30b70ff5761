#include "game/bot/bot_aim.h"

#include <algorithm>
#include <cmath>

namespace {

// Seconds until the tip reaches the target's underside; negative when it is already past.
float arrival(const sBotTarget& t, const sBotSword& s) { return (t.bottom - s.tipStart) / s.speed; }

float middleAt(const sBotTarget& t, float seconds) { return (t.left + t.right) / 2 + t.velocity * seconds; }

// What meeting each kind is worth: enemies by how soon they escape, bonus ships and pickups as
// prizes; decoys and blockers only waste the sword.
float worth(const sBotTarget& t) {
    switch (t.kind) {
    case sBotTarget::Enemy: return 10 + std::max(0.0f, 6 - t.edgeDistance / 100);
    case sBotTarget::Bonus: return 14;
    case sBotTarget::Pickup: return 7;
    case sBotTarget::Decoy:
    case sBotTarget::Blocker: return -10;
    }
    return 0;
}

// A throw far ahead of its target relies on the target keeping its speed for long: less sure.
constexpr float kSecondsPenalty = 2.5f;
// Aim this far inside the outline's edges, so a small change of speed still hits.
constexpr float kMargin = 0.25f;

}  // namespace

int firstMet(const std::vector<sBotTarget>& targets, const sBotSword& sword, float tapX) {
    float blade = tapX + sword.bladeOffset;
    int best = -1;
    float soonest = 0;
    for (size_t i = 0; i < targets.size(); ++i) {
        const sBotTarget& t = targets[i];
        float seconds = arrival(t, sword);
        if (seconds < 0) continue;
        float shift = t.velocity * seconds;
        if (blade + sword.bladeHalfWidth < t.left + shift || blade - sword.bladeHalfWidth > t.right + shift) continue;
        if (best < 0 || seconds < soonest) {
            best = int(i);
            soonest = seconds;
        }
    }
    return best;
}

sBotShot chooseShot(const std::vector<sBotTarget>& targets, const sBotSword& sword, float minX, float maxX) {
    sBotShot shot;
    for (size_t i = 0; i < targets.size(); ++i) {
        const sBotTarget& t = targets[i];
        if (t.kind == sBotTarget::Decoy || t.kind == sBotTarget::Blocker) continue;
        float seconds = arrival(t, sword);
        if (seconds < 0) continue;
        float tapX = middleAt(t, seconds) - sword.bladeOffset;
        if (tapX < minX || tapX > maxX) continue;
        // The sword must meet it, not something in front of it, with room to spare on both sides.
        float half = (t.right - t.left) / 2 * (1 - kMargin);
        bool sure = true;
        for (float dx : {-half, 0.0f, half})
            if (firstMet(targets, sword, tapX + dx * 0.5f) != int(i)) sure = false;
        if (!sure) continue;
        float value = worth(t) - kSecondsPenalty * seconds;
        if (shot.fire && value <= shot.value) continue;
        shot = {true, tapX, int(i), value};
    }
    return shot;
}
