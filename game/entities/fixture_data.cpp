/*
 * Reads the description of one extra fixture and builds Box2D fixtures from it on a body. Loading
 * turns the outline and connect point into metres, while the radius and circle centre stay in
 * pixels until create_phisic_obj converts them. Building leaves the description unchanged, so it
 * can serve several bodies. The record must already hold its body, or no fixture is made.
 */
#include "game/entities/fixture_data.h"

#include <algorithm>
#include <memory>

#include "game/entities/box2d_input.h"
#include "game/entities/phisic_obj.h"
#include "game/entities/polygon_check.h"
#include "game/entities/units.h"
#include "game/xml/xml_children.h"
#include "game/xml/xml_node.h"

void sIdolFixtureData::loadFromXML(cXmlNode* fixture) {
    std::unique_ptr<cXmlNode> s(fixture->getElem("Setting"));
    float indexScale = 1.0f;
    if (s) {
        s->getAtribute(m_idFixture, "id_fixture");
        s->getAtribute(m_sensor, "Sensor");
        s->getAtribute(m_density, "Density");
        s->getAtribute(m_friction, "Friction");
        s->getAtribute(m_restitution, "Restitution");
        s->getAtribute(m_groupIndex, "FilterIndexGroup");
        s->getAtribute(m_categoryBits, "CategoryBits");
        s->getAtribute(m_maskBits, "MaskBits");
        s->getAtribute(m_radius, "Radius");
        s->getAtribute(m_centerPos, "CenterPos");
        eng::Vec2 connect;
        if (s->getAtribute(connect, "ConnectPoint"))
            m_connectPoint = b2Vec2(connect.x * kMetresPerPixel, connect.y * kMetresPerPixel);
        s->getAtribute(m_vertexStep, "vertex_step");
        s->getAtribute(indexScale, "IndexScale");
        s->getAtribute(m_typeFixture, "TypeFixture");
    }
    // Points are appended, so each description should be loaded into a fresh object, as
    // cEntity::loadFromXML does.
    forEachChildElement(fixture->getXmlNode().child("Index"), [&](cXmlNode& p) {
        eng::Vec2 pos;
        p.getAtribute(pos, "Pos");
        m_points.push_back(b2Vec2(pos.x * indexScale * kMetresPerPixel, pos.y * indexScale * kMetresPerPixel));
    });
}

void sIdolFixtureData::create_phisic_obj(b2World* world, cGamePhisicObj* record) const {
    // Filled in before the body check, so the record carries these values even when it has no
    // body.
    record->m_idFixture = m_idFixture;
    record->m_connectPoint = m_connectPoint;
    record->m_sensor = m_sensor;
    b2Body* body = record->m_body;
    if (!body) return;

    b2FixtureDef def;
    def.density = std::min(nonNegative(m_density), 1e6f);
    def.friction = nonNegative(m_friction);
    def.restitution = nonNegative(m_restitution);
    def.isSensor = m_sensor;
    // Only the low 16 bits survive the cast: 65544 becomes 8.
    def.filter.categoryBits = uint16_t(m_categoryBits);
    def.filter.maskBits = uint16_t(m_maskBits);
    def.filter.groupIndex = int16_t(m_groupIndex);
    // recordOf casts this back to the record, which must therefore outlive the fixture.
    def.userData.pointer = reinterpret_cast<uintptr_t>(record);

    if (m_typeFixture == 1) {
        if (!usableRadius(m_radius * kMetresPerPixel)) return;
        b2CircleShape circle;
        circle.m_radius = m_radius * kMetresPerPixel;
        circle.m_p = metres(b2Vec2(m_centerPos.x * kMetresPerPixel, m_centerPos.y * kMetresPerPixel));
        def.shape = &circle;
        body->CreateFixture(&def);
        return;
    }
    // A step below 1 would never move the loop forward.
    if (m_typeFixture != 0 || m_vertexStep < 1) return;
    int count = int(m_points.size());
    // Cuts the outline into runs of m_vertexStep points, one polygon each. Ten points with a step
    // of 4 give runs of 4, 4 and 2, and the last is skipped for having fewer than three points.
    for (int start = 0; start < count; start += std::min(int(m_vertexStep), count - start)) {
        int run = std::min(int(m_vertexStep), count - start);
        if (!isUsablePolygon(&m_points[start], run)) continue;
        b2PolygonShape polygon;
        polygon.Set(&m_points[start], run);
        def.shape = &polygon;
        body->CreateFixture(&def);
    }
}
