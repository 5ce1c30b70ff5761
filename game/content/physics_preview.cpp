#include "game/content/physics_preview.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "game/base/play_rules.h"
#include "game/entities/entity.h"
#include "game/entities/units.h"
#include "game/xml/xml_children.h"
#include "game/xml/xml.h"

namespace {

constexpr float kStep = 1.0f / 60;
// Ships laid out in cells of the field from the top, the sword in the middle. A big library takes
// more columns and the whole preview shrinks, so that every ship stays in sight.
// A cell holds the widest ship and the tallest with its pickups and life bar.
constexpr float kCellWidth = 380, kRowStep = 340, kMargin = 60, kTopRow = 1000;
const eng::Rect kVisible(-400, -400, 2300, 4000);

struct sGrid {
    int columns = 2;
    float scale = 1;
};

// The column count that shows n ships the largest, never above their own size.
sGrid gridFor(int ships) {
    sGrid best;
    best.scale = 0;
    for (int columns = 2; columns <= 4; ++columns) {
        int rows = (ships + columns - 1) / columns;
        float height = kFieldHeight - kTopRow + kRowStep * float(rows - 1) + kMargin;
        float scale = std::min({1.0f, kFieldWidth / (kMargin + kCellWidth * float(columns)), kFieldHeight / height});
        if (scale > best.scale) best = {columns, scale};
    }
    return best;
}

}  // namespace

cPhysicsPreview::cPhysicsPreview() = default;

// The entities' bodies go before the world that holds them.
cPhysicsPreview::~cPhysicsPreview() {
    for (cEntity* e : m_ships) {
        e->destroy_all_joints(m_world);
        e->destroy_all_body(m_world);
    }
    if (m_sword) m_sword->destroy_all_body(m_world);
    delete m_world;
}

cPhysicsPreview* cPhysicsPreview::create(const std::string& libraryFile) {
    cPhysicsPreview* p = eng::make<cPhysicsPreview>();
    p->build(libraryFile);
    p->scheduleUpdate();
    return p;
}

void cPhysicsPreview::build(const std::string& libraryFile) {
    m_world = new b2World(b2Vec2(0, -20));
    m_world->SetAllowSleeping(true);
    std::unique_ptr<cXml> xml(cXml::loadXML(libraryFile, false));
    pugi::xml_node board = xml->getElement("Board");
    std::vector<cEntity*> shields;
    forEachChildElement(board.child("Shields"), [&](cXmlNode& node) {
        cEntity* shield = eng::make<cEntity>();
        shield->loadFromXML(&node, false);
        shield->hidePicture();
        addChild(shield);
        m_templates.push_back(shield);
        shields.push_back(shield);
    });
    sGrid grid = gridFor(int(shields.size()));
    m_scale = grid.scale;
    setScale(m_scale);
    float top = (kFieldHeight - (kFieldHeight - kTopRow) * m_scale) / m_scale;
    for (size_t i = 0; i < shields.size(); ++i) {
        int column = int(i) % grid.columns, row = int(i) / grid.columns;
        addShip(shields[i], eng::Vec2(kMargin + kCellWidth * float(column), top - kRowStep * float(row)));
    }
    if (pugi::xml_node s = board.child("Sword_idol")) {
        cXmlNode node(s);
        cEntity* tmpl = eng::make<cEntity>();
        tmpl->loadFromXML(&node, false);
        tmpl->setVisible(false);
        addChild(tmpl);
        m_templates.push_back(tmpl);
        m_sword = newEntityOfKind(tmpl->m_typeEntinity);
        addChild(m_sword);
        m_sword->loadFromEntity(tmpl);
        m_sword->create_phisic_obj(m_world);
        m_sword->getBody()->SetBullet(true);
        throwSword();
    }
}

void cPhysicsPreview::addShip(cEntity* shield, eng::Vec2 at) {
    cEntity* ship = newEntityOfKind(shield->m_typeEntinity);
    addChild(ship);
    ship->loadFromEntity(shield);
    ship->m_position = at;
    ship->create_phisic_obj(m_world);
    ship->showAnimate("left", 0, 0);
    ship->updatePicturePos(kVisible);
    m_ships.push_back(ship);
}

void cPhysicsPreview::throwSword() {
    b2Body* body = m_sword->getBody();
    body->SetTransform(b2Vec2(355 * kMetresPerPixel, -160 * kMetresPerPixel), 0);
    body->SetLinearVelocity(b2Vec2(0, 14));
}

// Ships sway sideways on their kinematic bodies, each on its own beat, so that what hangs on
// them swings.
void cPhysicsPreview::update(float dt) {
    m_time += dt;
    m_accumulator += dt;
    while (m_accumulator > kStep) {
        for (size_t i = 0; i < m_ships.size(); ++i) {
            float phase = m_time * 1.3f + float(i);
            m_ships[i]->getBody()->SetLinearVelocity(b2Vec2(1.2f * std::cos(phase), 0));
        }
        m_world->Step(kStep, 10, 10);
        m_accumulator -= kStep;
    }
    for (cEntity* ship : m_ships) {
        float step = dt;
        ship->math_move(step);
        ship->updatePicturePos(kVisible);
    }
    if (m_sword) {
        m_sword->updatePicturePos(kVisible);
        if (m_sword->getBody()->GetPosition().y * kPixelsPerMetre * m_scale > kFieldHeight + 70) throwSword();
    }
}
