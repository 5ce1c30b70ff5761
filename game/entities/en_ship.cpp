#include "game/entities/en_ship.h"

#include "game/base/play_rules.h"
#include "game/entities/box2d_input.h"
#include "game/entities/play_field.h"
#include "game/entities/units.h"
#include "game/widgets/picture.h"

void cEnShip::math_move(float& dt) {
    cEntity::math_move(dt);
    math_rotate(dt);
    if (m_gone || !hasLeftScreen()) return;
    cPlayField* field = cPlayField::current;
    if (m_shipKind == skEnemy && field) m_boss ? field->bossSailedOff() : field->MinusLife();
    m_gone = true;
    if (field) field->AddEntityForDeleteFromLevel(this);
}

// The middle of the picture: a ship's outline is drawn from the picture's bottom-left corner,
// which is where its body stands; a round body stands at its middle.
bool cEnShip::hasLeftScreen() const {
    b2Body* body = getBody();
    if (!body) return false;
    float w = drawnWidth(m_picture);
    float x = body->GetPosition().x * kPixelsPerMetre + (m_typeFixture == 1 ? 0 : w / 2);
    return m_direction >= 0 ? x > kFieldWidth + w / 2 : x < -kEscapeMargin - w / 2;
}

void cEnShip::math_rotate(float dt) {
    stepStrategy(m_strategic, m_direction, m_play, dt);
    b2Body* body = getBody();
    // A ship standing still keeps its broad-phase entries where they are.
    if (!body || m_play.m_displacement == 0) return;
    b2Vec2 p = body->GetPosition();
    body->SetTransform(b2Vec2(metres(p.x + m_play.m_displacement), p.y), body->GetAngle());
    // Box2D sees no speed on a body moved by hand and would put the ship to sleep with what
    // hangs on it: its pickups would stay behind in mid-air while it sails on.
    body->SetAwake(true);
}

void cEnShip::pre_work() {
    if (m_life <= 0) m_life = 1;
    m_gone = false;
    m_play.m_step = 0;
    m_play.m_phase = 0;
    m_play.m_time = 0;
    updateProgressLife();
    m_strategic.initRand();
}

void cEnShip::updateProgressLife() {
    if (m_pictureList.empty()) return;
    cPicture* bar = m_pictureList.front();
    if (m_fullLife < 2) {
        bar->hideNowPicture();
        return;
    }
    SpriteUV* s = bar->sprite;
    if (!s) return;
    eng::Rect r = s->textureRect();
    if (m_barFullWidth < 0) m_barFullWidth = r.size.width;
    float share = m_life > 0 ? float(m_life) / m_fullLife : 0;
    s->setTextureRect(eng::Rect(r.origin.x, r.origin.y, m_barFullWidth * share, r.size.height));
    if (m_picture && m_picture->sprite) s->setGlobalZOrder(m_picture->sprite->globalZOrder());
}
