#pragma once
// One extra fixture of an entity, read from a "Fixtures" child.
#include <cstdint>
#include <vector>

#include <box2d/box2d.h>

#include "engine/math.h"

class cGamePhisicObj;
class cXmlNode;

struct sIdolFixtureData {
    float m_density = 0, m_friction = 0, m_restitution = 0;
    float m_radius = 0;            // pixels
    eng::Vec2 m_centerPos;         // pixels
    std::vector<b2Vec2> m_points;  // metres
    int32_t m_vertexStep = 0;
    int32_t m_typeFixture = 0;  // 0 polygon runs, 1 circle
    int32_t m_idFixture = 0;
    b2Vec2 m_connectPoint{0, 0};  // metres
    bool m_sensor = false;
    int32_t m_categoryBits = 8, m_maskBits = 16, m_groupIndex = 0;

    void loadFromXML(cXmlNode* fixture);
    // Adds this fixture to the record's body; the record takes its id, connect point and sensor flag.
    void create_phisic_obj(b2World* world, cGamePhisicObj* record) const;
};
