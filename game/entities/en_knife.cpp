#include "game/entities/en_knife.h"

#include <algorithm>

#include "game/base/play_rules.h"
#include "game/entities/en_ship.h"
#include "game/entities/play_field.h"
#include "game/entities/units.h"
#include "game/widgets/picture.h"
#include "game/widgets/sprite_uv.h"

namespace {

// Fully opaque: a see-through sword is lost against the water before it reaches the ships.
constexpr uint8_t kSwordOpacity = 255;
// The sword shrinks with distance, but never out of sight before it reaches the far lines.
constexpr float kSwordMinScale = 0.3f;

bool onField(float x) { return x >= 0 && x <= kFieldWidth; }

cPlayField* field() { return cPlayField::current; }

}  // namespace

// The sword shrinks as it rises toward the horizon; past the horizon it has missed.
void cEnKnife::math_move(float& dt) {
    cEntity::math_move(dt);
    b2Body* body = getBody();
    if (!body) return;
    eng::Vec2 p(body->GetPosition().x * kPixelsPerMetre, body->GetPosition().y * kPixelsPerMetre);
    if (m_picture && m_picture->sprite) {
        SpriteUV* s = m_picture->sprite;
        float scale = std::max(kSwordMinScale, 1 - std::min(p.y / 1000, 1.0f));
        s->setAnchorPoint(eng::Vec2(0, 0));
        s->setScale(scale);
        s->setOpacityModifyRGB(true);
        s->setOpacity(kSwordOpacity);
    }
    cPlayField* b = field();
    cEntity* horizon = b ? b->horizon() : nullptr;
    if (m_finished || !horizon || !horizon->getBody()) return;
    if (body->GetPosition().y <= horizon->getBody()->GetPosition().y) return;
    m_finished = true;
    if (!onField(p.x)) return;
    b->AddEntityForDeleteFromLevel(this);
    b->convertToBrokenAnyIdol(this);
    b->addTorpedoInFail(0, this, p);
}

void cEnKnife::spend(cGamePhisicObj* own) {
    own->m_idFixture = kFixtureIdSpent;
    m_userData.m_idFixture = kFixtureIdSpent;
    for (auto& record : m_fixtureData) record->m_idFixture = kFixtureIdSpent;
}

void cEnKnife::stop() {
    b2Body* body = getBody();
    if (!body) return;
    body->SetFixedRotation(false);
    // A zero velocity does not wake the body.
    if (body->GetType() != b2_staticBody) body->SetLinearVelocity(b2Vec2(0, 0));
}

void cEnKnife::beginContact(cGamePhisicObj* other, cGamePhisicObj* own, sPhisicsContact contact) {
    cPlayField* b = field();
    if (!b || other->m_sensor || own->m_sensor) return;
    b2Vec2 wp = contact.manifold.points[0];
    eng::Vec2 p(wp.x * kPixelsPerMetre, wp.y * kPixelsPerMetre);
    if (other->m_type == gocHorizon) {
        if (own->m_idFixture == kFixtureIdSpent || m_finished) return;
        spend(own);
        if (!onField(p.x)) return;
        // Finished here too, or the step of this same frame would report the miss a second time.
        m_finished = true;
        stop();
        b->AddEntityForDeleteFromLevel(this);
        b->convertToBrokenAnyIdol(this);
        b->addTorpedoInFail(0, this, p);
    } else if (other->m_type == gocShip) {
        if (own->m_idFixture == kFixtureIdSpent || !onField(p.x) || m_finished) return;
        hitShip(other, own, p);
    }
}

void cEnKnife::hitShip(cGamePhisicObj* other, cGamePhisicObj* own, eng::Vec2 p) {
    cEnShip* ship = dynamic_cast<cEnShip*>(other->m_owner);
    cPlayField* b = field();
    if (!ship) return;
    spend(own);
    m_finished = true;
    if (ship->m_shipKind == skBonus) {
        b->runbonus(2);
        b->convertToBrokenAnyIdol(ship);
        b->AddEntityForDeleteFromLevel(ship);
        b->convertToBrokenAnyIdol(this);
        b->AddEntityForDeleteFromLevel(this);
        b->MinusTorpedaFly();
        return;
    }
    stop();
    // With the superweapon on, every sword strikes twice as hard.
    ship->m_life -= b->superActive() ? 2 : 1;
    ship->updateProgressLife();
    if (ship->m_life >= 1)
        b->addTorpedoRanel(ship->m_shipKind, ship, p);
    else
        b->addTorpedoTarget(ship->m_shipKind, ship, p);
    b->AddEntityForDeleteFromLevel(this);
    if ((ship->m_shipKind == skEnemy && ship->m_life <= 0) || ship->m_shipKind == skDecoy) {
        b->convertToBrokenAnyIdol(ship);
        b->AddEntityForDeleteFromLevel(ship);
    }
}
