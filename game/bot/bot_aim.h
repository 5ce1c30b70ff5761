#pragma once
// Choosing a throw: which object a sword thrown straight up at some x meets first, and the throw
// whose first meeting is worth the most. Pure arithmetic over what the field shows, so it can be
// tested without a board.
#include <vector>

// What a sword can meet, as seen this frame. Pixels and pixels per second of board time.
struct sBotTarget {
    enum Kind { Enemy, Decoy, Bonus, Blocker, Pickup };
    Kind kind = Enemy;
    float left = 0, right = 0;  // the outline's extent across the field
    float bottom = 0;           // where a rising sword first touches it
    float velocity = 0;         // across the field; + to the right
    int life = 1;               // swords it still takes (enemies)
    float edgeDistance = 0;     // how far it still sails before it escapes (enemies)
};

// The sword as it leaves: its blade's offset from the tap, where its tip starts, its speed.
struct sBotSword {
    float bladeOffset = 20;  // blade middle minus tap x
    float bladeHalfWidth = 8;
    float tipStart = 306;  // y of the tip at launch
    float speed = 448;     // straight up
};

struct sBotShot {
    bool fire = false;
    float tapX = 0;
    int target = -1;  // index into the targets: what the sword meets first
    float value = 0;
};

// The index of the target a sword thrown at tapX meets first, or -1 when it meets nothing.
int firstMet(const std::vector<sBotTarget>& targets, const sBotSword& sword, float tapX);

// The best throw at the targets, tapped within [minX, maxX]; no fire when every throw is worse
// than keeping the sword (a miss, a decoy, a blocker).
sBotShot chooseShot(const std::vector<sBotTarget>& targets, const sBotSword& sword, float minX, float maxX);
