#pragma once
// Parts of the scene held still: under a held node no picture moves (show and hide transitions,
// timelines, frame animations, scrolling textures), no clip steps on, no progress bar runs and
// no particle flies, until the part is let go; then each goes on from where it stood. A pause
// holds what its panel covers.
#include "engine/node.h"

namespace hold {

void set(eng::Node* part, bool held);
// The node or one of its parents is held.
bool covers(const eng::Node* node);
// Lets every held part go (the scene that held them is going away).
void releaseAll();

}  // namespace hold
