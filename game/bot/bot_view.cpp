/*
 * Turns the board's live idols and its sword template into plain pixel figures for the bot.
 * viewTargets walks the live list once, measures each ship's solid fixtures and puts the pickups
 * joined to a ship right after it. viewSword works from the template's points alone, so the two
 * share no state and need no order.
 */
#include "game/bot/bot_view.h"

#include <algorithm>

#include "game/base/play_rules.h"
#include "game/board/board.h"
#include "game/entities/en_ship.h"
#include "game/entities/units.h"

namespace {

sBotTarget::Kind kindOf(int shipKind) {
    switch (shipKind) {
    case skEnemy: return sBotTarget::Enemy;
    case skBonus: return sBotTarget::Bonus;
    case skBlocker: return sBotTarget::Blocker;
    default: return sBotTarget::Decoy;  // what is not worth a sword is avoided
    }
}

// The extent of a body's solid fixtures, in pixels; false when it has none.
bool outline(const b2Body* body, b2AABB& box) {
    bool any = false;
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        if (f->IsSensor()) continue;
        const b2AABB& a = f->GetAABB(0);
        // The box arrives unset, so the first solid fixture must overwrite it; combining would mix
        // in garbage.
        if (!any)
            box = a;
        else
            box.Combine(a);
        any = true;
    }
    return any;
}

bool fill(const cIdol* idol, sBotTarget& t) {
    const b2Body* body = idol->getBody();
    b2AABB box;
    if (!body || !outline(body, box)) return false;
    t.left = box.lowerBound.x * kPixelsPerMetre;
    t.right = box.upperBound.x * kPixelsPerMetre;
    t.bottom = box.lowerBound.y * kPixelsPerMetre;
    return true;
}

bool isPickup(const cIdol* idol) {
    return idol->m_type == gocCoin || idol->m_type == gocDiamond || idol->m_type == gocHeart;
}

}  // namespace

std::vector<sBotTarget> viewTargets(const cBoard& board, float boardDt) {
    std::vector<sBotTarget> out;
    for (const cIdol* idol : board.m_live) {
        auto* ship = dynamic_cast<const cEnShip*>(idol);
        if (!ship || ship->m_gone || ship->m_deleteMark) continue;
        sBotTarget t;
        if (!fill(ship, t)) continue;
        t.kind = kindOf(ship->m_shipKind);
        // A zero or negative step gives speed 0 instead of a division by zero.
        t.velocity = boardDt > 0 ? ship->m_play.m_displacement * kPixelsPerMetre / boardDt : 0;
        t.life = ship->m_life;
        // Measured from the trailing side, so it reaches 0 only when the whole ship is past the
        // edge.
        t.edgeDistance = ship->m_direction >= 0 ? kFieldWidth - t.left : t.right + kEscapeMargin;
        out.push_back(t);
        for (const cEntity* child : ship->m_jointChildren) {
            sBotTarget p;
            if (child->m_deleteMark || !isPickup(child) || !fill(child, p)) continue;
            p.kind = sBotTarget::Pickup;
            // A joined pickup travels with its ship, so it takes the ship's speed.
            p.velocity = t.velocity;
            out.push_back(p);
        }
    }
    return out;
}

sBotSword viewSword(const cBoard& board) {
    sBotSword s;
    s.speed = kSwordSpeed * kPixelsPerMetre;
    const cEntity* sword = board.m_swordTemplate;
    // Without an outline only the speed is filled in.
    if (!sword || !sword->m_points || sword->m_points->empty()) return s;
    float minX = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const b2Vec2& p : *sword->m_points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    // Points spanning -1 to 3 metres give an offset of 1 and a half width of 2, then scaled to
    // pixels.
    s.bladeOffset = (minX + maxX) / 2 * kPixelsPerMetre;
    s.bladeHalfWidth = (maxX - minX) / 2 * kPixelsPerMetre;
    s.tipStart = kSwordStartY + sword->m_position.y + maxY * kPixelsPerMetre;
    return s;
}
