// The HUD's answer to a tap it has to refuse: the piece that says why (the sword counter, a power
// gauge) shakes sideways for a moment, a little less each swing, and settles where it was.
#include <algorithm>
#include <cmath>

#include "game/menus/game_menu.h"
#include "game/widgets/picture.h"

namespace {

constexpr float kNudgeTime = 0.3f;  // seconds
constexpr float kNudgeWidth = 10;   // design units, at the start
constexpr float kNudgeSwings = 5;   // back and forth in that time
constexpr float kPi = 3.14159265f;

void placeSprite(cPicture* p, float dx) {
    if (p->sprite) p->sprite->setPosition(p->Pos + eng::Vec2(dx, 0));
}

}  // namespace

void cGameMenu::nudge(cPicture* p) {
    if (!p || !p->sprite) return;
    for (sNudge& n : nudges)
        if (n.picture == p) {
            n.left = kNudgeTime;  // a second refusal starts the shake again, it does not add one
            return;
        }
    nudges.push_back({p, kNudgeTime});
}

void cGameMenu::stepNudges(float dt) {
    for (sNudge& n : nudges) {
        n.left = std::max(0.0f, n.left - dt);
        float done = 1 - n.left / kNudgeTime;
        placeSprite(n.picture, kNudgeWidth * (1 - done) * std::sin(done * kNudgeSwings * 2 * kPi));
    }
    nudges.erase(std::remove_if(nudges.begin(), nudges.end(), [](const sNudge& n) { return n.left <= 0; }),
                 nudges.end());
}
