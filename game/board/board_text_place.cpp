// Where a floating text goes: "+20" beside "+200" or a call over its points would be unreadable,
// and a text at a ship by the edge would be cut. The wanted place is kept when it is free; else
// the nearest free place a line down or up, always inside what the screen shows.
#include <algorithm>
#include <cmath>

#include "engine/director.h"
#include "game/board/board.h"
#include "game/widgets/picture.h"
#include "game/widgets/path_label_ttf.h"
#include "game/widgets/text.h"

namespace {

constexpr float kMargin = 10;       // from the screen's edges
constexpr float kGap = 6;           // between two texts
constexpr float kTopReserve = 250;  // the HUD's top rows (score, stage or boss, the hearts) keep clear
constexpr int kTries = 12;          // lines up and down before the wanted place is taken anyway

eng::Size boxOf(const cPicture* p) {
    if (!p || !p->text || !p->text->labelTTF) return eng::Size();
    eng::Size s = p->text->labelTTF->contentSize();
    float outline = float(p->text->size) / 5;
    return eng::Size(s.width + outline, s.height + outline);
}

eng::Rect boxAt(eng::Vec2 at, eng::Size s) {
    return eng::Rect(at.x - s.width / 2, at.y - s.height / 2, s.width, s.height);
}

bool overlaps(const eng::Rect& a, const eng::Rect& b) {
    return a.origin.x < b.origin.x + b.size.width && b.origin.x < a.origin.x + a.size.width &&
           a.origin.y < b.origin.y + b.size.height && b.origin.y < a.origin.y + a.size.height;
}

// The part of the board's space the screen shows: the design width, and the height the window
// gives, wherever the root has lifted the board's layer to.
eng::Rect shownArea(const cBoard& board) {
    eng::Size shown = eng::Director::instance().visibleSize();
    eng::Vec2 bottom = board.convertToNodeSpace(eng::Vec2(0, 0));
    eng::Vec2 top = board.convertToNodeSpace(eng::Vec2(shown.width, shown.height));
    return eng::Rect(bottom.x, bottom.y, top.x - bottom.x, top.y - bottom.y);
}

float clampCentre(float v, float low, float high, float half) {
    if (high - low < 2 * half) return (low + high) / 2;
    return std::clamp(v, low + half, high - half);
}

}  // namespace

eng::Vec2 placeFloatingText(const cBoard& board, const cPicture* text, eng::Vec2 wanted) {
    eng::Size size = boxOf(text);
    eng::Rect area = shownArea(board);
    float left = area.origin.x + kMargin, right = area.origin.x + area.size.width - kMargin;
    float bottom = area.origin.y + kMargin, top = area.origin.y + area.size.height - kTopReserve;
    auto inside = [&](eng::Vec2 at) {
        return eng::Vec2(clampCentre(at.x, left, right, size.width / 2),
                         clampCentre(at.y, bottom, top, size.height / 2));
    };
    auto free = [&](eng::Vec2 at) {
        eng::Rect box = boxAt(at, size);
        for (const sPoints& p : board.m_points) {
            if (p.picture == text || p.life <= 0) continue;
            eng::Rect other = boxAt(p.picture->Pos, boxOf(p.picture));
            other.origin.x -= kGap;
            other.origin.y -= kGap;
            other.size.width += 2 * kGap;
            other.size.height += 2 * kGap;
            if (overlaps(box, other)) return false;
        }
        return true;
    };
    eng::Vec2 first = inside(wanted);
    if (free(first)) return first;
    float line = size.height + kGap;
    for (int k = 1; k <= kTries; ++k) {
        for (float direction : {-1.0f, 1.0f}) {
            eng::Vec2 at = inside(eng::Vec2(first.x, first.y + direction * line * float(k)));
            if (free(at)) return at;
        }
    }
    return first;
}
