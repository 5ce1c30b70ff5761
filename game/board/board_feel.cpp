// How a hit feels: the field shakes when a ship breaks, play stops for a blink on a kill, the
// phone buzzes in short patterns, the bomb shows while it lasts and the boss's life has its bar.
#include <algorithm>
#include <cmath>

#include "game/board/board.h"
#include "game/board/board_links.h"
#include "game/entities/en_ship.h"
#include "game/platform/qel_vibrate.h"

namespace {

struct sShake {
    float size;  // pixels
    float seconds;
};
constexpr sShake kShipShake{6, 0.25f};
constexpr sShake kBossShake{16, 0.5f};
constexpr float kHitPause = 0.05f;
// Shakes this many times a second, back and forth, and in y at another pace so it never lines up.
constexpr float kShakeRateX = 47, kShakeRateY = 31;

bool motionReduced() { return boardProfile() && boardProfile()->isReduceMotion(); }

}  // namespace

void cBoard::shakeField(bool boss) {
    if (motionReduced()) return;
    const sShake& s = boss ? kBossShake : kShipShake;
    // A bigger shake is not cut short by a small one that follows it.
    if (m_feel.shakeLeft > 0 && m_feel.shakeSize * m_feel.shakeLeft / m_feel.shakeLength > s.size) return;
    m_feel.shakeSize = s.size;
    m_feel.shakeLength = m_feel.shakeLeft = s.seconds;
}

void cBoard::startHitPause() {
    if (!motionReduced()) m_feel.hitPauseLeft = kHitPause;
}

void cBoard::vibrate(const char* pattern) {
    if (boardProfile() && boardProfile()->isVibrationEnable()) cQelVibrate::vibrate(pattern);
}

// The boss is the ship its level line marks as the boss; escorts are never taken for it.
const cIdol* cBoard::bossShip() const {
    if (!m_boss) return nullptr;
    for (const cIdol* idol : m_live) {
        const cEnShip* ship = dynamic_cast<const cEnShip*>(idol);
        if (ship && ship->m_boss && !ship->m_deleteMark) return ship;
    }
    return nullptr;
}

float cBoard::stepFeel(float dt) {
    eng::Vec2 offset;
    if (m_feel.shakeLeft > 0) {
        m_feel.shakeLeft = std::max(0.0f, m_feel.shakeLeft - dt);
        float size = m_feel.shakeSize * m_feel.shakeLeft / m_feel.shakeLength;
        float t = m_feel.shakeLength - m_feel.shakeLeft;
        offset = eng::Vec2(size * std::sin(t * kShakeRateX * 6.2832f), size * std::cos(t * kShakeRateY * 6.2832f));
    }
    if (m_playLayer) m_playLayer->setPosition(offset);

    if (cBoardView* h = hud()) {
        bool bomb = m_superActive && statusIs(m_status, stFieldPlays);
        if (bomb != m_feel.bombShown) h->showBomb(bomb);
        m_feel.bombShown = bomb;
        // The bar stands full while the boss is announced, before it sails in.
        if (const cEnShip* boss = dynamic_cast<const cEnShip*>(bossShip()))
            h->updateBossLife(boss->m_fullLife > 0 ? float(std::max(boss->m_life, 0)) / boss->m_fullLife : 0);
        else if (m_status == bsBossIntro)
            h->updateBossLife(1);
    }

    if (m_feel.hitPauseLeft <= 0 || m_status != bsPlay) return dt;
    // A long frame plays on past the blink.
    float frozen = std::min(dt, m_feel.hitPauseLeft);
    m_feel.hitPauseLeft -= frozen;
    return dt - frozen;
}

// Whole, like the swords at a stage clear; their bodies go at the end of the frame.
void cBoard::flySwordsOff() {
    bool flew = false;
    for (cIdol* idol : m_live) {
        if (idol->m_type != gocSword || !idol->getBody() || idol->m_deleteMark) continue;
        convertIdolToExplosionParts(idol);
        AddEntityForDeleteFromLevel(idol);
        flew = true;
    }
    if (!flew) return;
    m_swordsInFlight = 0;
    if (cBoardView* h = hud()) h->updateTorpedos(m_flightLimit);
}
