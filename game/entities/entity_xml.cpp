// Reading an entity element: pictures, fixtures, settings, movement, outlines, joint children.
#include <memory>

#include "game/entities/entity.h"
#include "game/entities/units.h"
#include "game/xml/xml_children.h"
#include "game/widgets/picture.h"
#include "game/xml/xml_node.h"

namespace {

using NodePtr = std::unique_ptr<cXmlNode>;

// Gives one point for each child element, in document order, and returns an empty array rather
// than null when the list has none. The scale is applied in pixels before the change to metres:
// with a scale of 2, a "Pos" of (10, 5) is stored as the metre value of (20, 10) pixels.
PointArray readPoints(cXmlNode* list, float scale) {
    auto points = std::make_shared<std::vector<b2Vec2>>();
    forEachChildElement(list->getXmlNode(), [&](cXmlNode& p) {
        eng::Vec2 pos;
        p.getAtribute(pos, "Pos");
        points->push_back(b2Vec2(pos.x * scale * kMetresPerPixel, pos.y * scale * kMetresPerPixel));
    });
    return points;
}

}  // namespace

// The order of the steps matters: loadSetting must run before the controller is created, the
// outlines are read and the joint children are built, because these use m_typeMove, indexScale and
// m_typeEntinity. Only a null node returns false; a missing section is simply passed over.
bool cEntity::loadFromXML(cXmlNode* node, bool flag) {
    if (!node) return false;
    // These filter values have to be set before loadSetting, which replaces them only where the
    // content names its own. They match the defaults of sIdolFixtureData.
    m_categoryBits = 8;
    m_maskBits = 16;
    m_groupIndex = 0;
    loadPictures(node, flag);

    if (NodePtr fixtures{node->getElem("Fixtures")}) {
        auto list = std::make_shared<std::vector<sIdolFixtureData>>();
        forEachChildElement(fixtures->getXmlNode(), [&](cXmlNode& f) {
            list->emplace_back();
            list->back().loadFromXML(&f);
        });
        // Stored only once it is filled, since m_fixtures points to a const vector that copies of
        // a template share. An empty "Fixtures" element therefore gives an empty list, a missing
        // one leaves the pointer as it was.
        m_fixtures = list;
    }

    // Stays 1 without an "EntitySetting"; the same factor then scales both the outline and the
    // sensor outline.
    float indexScale = 1.0f;
    if (NodePtr setting{node->getElem("EntitySetting")}) loadSetting(setting.get(), indexScale);

    NodePtr move(node->getElem("Move"));
    // An unknown "TypeMove" leaves the entity without a controller. Without a "Move" element the
    // controller still gets the loadXML call, with a null pointer.
    m_move.reset(createIdolMove(m_typeMove));
    if (m_move) m_move->loadXML(move.get());

    if (NodePtr index{node->getElem("EntityIndex")}) m_points = readPoints(index.get(), indexScale);
    if (NodePtr sensor{node->getElem("IdolIndexSensor")}) m_sensorPoints = readPoints(sensor.get(), indexScale);
    if (NodePtr joint{node->getElem("JointSetting")}) loadJointSetting(joint.get());
    if (NodePtr joints{node->getElem("Joints")}) loadJointChildren(joints.get());
    return true;
}

// Without an "Entity_pic" the entity still gets an empty main picture, so nothing downstream
// has to ask whether it has one.
void cEntity::loadPictures(cXmlNode* node, bool flag) {
    m_picture = cPicture::create();
    if (NodePtr pic{node->getElem("Entity_pic")}) m_picture->loadXML(pic.get(), flag);
    addChild(m_picture);

    if (NodePtr list{node->getElem("Picture_List")}) {
        forEachChildElement(list->getXmlNode(), [&](cXmlNode& c) {
            cPicture* p = cPicture::create();
            p->loadXML(&c, flag);
            // The extra pictures hang on the main sprite where there is one, because updatePos and
            // updatePicturePos move and turn that sprite. The main picture must be loaded first
            // for this to work.
            eng::Node* parent = m_picture->sprite ? static_cast<eng::Node*>(m_picture->sprite) : m_picture;
            parent->addChild(p);
            m_pictureList.push_back(p);
        });
    }
    if (NodePtr lib{node->getElem("AnimateLib")}) {
        forEachChildElement(lib->getXmlNode(), [&](cXmlNode& c) {
            sAnimateLib look;
            c.getAtribute(look.m_name, "Name");
            look.m_picture = cPicture::create();
            // Passes true whatever flag the entity itself was loaded with.
            look.m_picture->loadXML(&c, true);
            addChild(look.m_picture);
            // getAnimate returns the first entry with a matching name, so a later duplicate is
            // never found by name.
            m_animateLib.push_back(look);
        });
    }
}

void cEntity::loadSetting(cXmlNode* s, float& indexScale) {
    // Move type, entity kind and fixture type go back to 0 before they are read; the other fields
    // keep their earlier value when the attribute is missing.
    m_typeMove = 0;
    s->getAtribute(m_typeMove, "TypeMove");
    s->getAtribute(m_position, "Pos");
    s->getAtribute(m_angle, "Angle");
    s->getAtribute(m_typeBody, "TypeBody");
    s->getAtribute(m_jointType, "JointType");
    s->getAtribute(m_idBody, "IdBody");
    s->getAtribute(m_drawRope, "DrawRope");
    m_typeEntinity = 0;
    s->getAtribute(m_typeEntinity, "TypeEntinity");
    s->getAtribute(m_density, "Density");
    s->getAtribute(m_friction, "Friction");
    s->getAtribute(m_restitution, "Restitution");
    s->getAtribute(m_linearDamping, "LinearDamping");
    s->getAtribute(m_angularDamping, "AngleDamping");
    s->getAtribute(m_gravityScale, "GravityScale");
    s->getAtribute(m_fixRotation, "FixRotation");
    s->getAtribute(m_groupIndex, "FilterIndexGroup");
    s->getAtribute(m_categoryBits, "CategoryBits");
    s->getAtribute(m_maskBits, "MaskBits");
    s->getAtribute(m_radius, "Radius");
    s->getAtribute(indexScale, "IndexScale");
    m_typeFixture = 0;
    s->getAtribute(m_typeFixture, "TypeFixture");
}

// The three vectors share one reading slot that is not reset between them, so a missing anchor B
// repeats anchor A and a missing axis repeats anchor B, unscaled.
void cEntity::loadJointSetting(cXmlNode* j) {
    eng::Vec2 v;
    j->getAtribute(v, "LocalAnchorA");
    m_localAnchorA = b2Vec2(v.x * kMetresPerPixel, v.y * kMetresPerPixel);
    j->getAtribute(v, "LocalAnchorB");
    m_localAnchorB = b2Vec2(v.x * kMetresPerPixel, v.y * kMetresPerPixel);
    j->getAtribute(v, "Axis");
    // The axis is a direction, so it is not turned into metres. With only "LocalAnchorA" given as
    // (32, 0), both anchors hold the metre value of 32 pixels and the axis is (32, 0).
    m_axis = b2Vec2(v.x, v.y);
    j->getAtribute(m_connectIdBody, "ConnectIdBody");
    j->getAtribute(m_collideConnected, "CollideConnected");
    j->getAtribute(m_enableLimit, "EnableLimit");
    j->getAtribute(m_enableMotor, "EnableMotor");
    j->getAtribute(m_lowerAngle, "LowerAngle");
    j->getAtribute(m_upperAngle, "UpperAngle");
    j->getAtribute(m_maxMotorTorque, "MaxMotorTorque");
    j->getAtribute(m_motorSpeed, "MotorSpeed");
    j->getAtribute(m_referenceAngle, "ReferenceAngle");
    j->getAtribute(m_dampingRatio, "DampingRatio");
    j->getAtribute(m_frequency, "FrequencyHz");
    j->getAtribute(m_length, "Length");
}

// A template's joint children take the class of the parent's own kind; copies made from it
// take each child's own kind (entity_copy.cpp).
void cEntity::loadJointChildren(cXmlNode* joints) {
    forEachChildElement(joints->getXmlNode(), [&](cXmlNode& c) {
        cEntity* child = newEntityOfKind(m_typeEntinity);
        // Runs the whole loader on the child, so a child with its own "Joints" element builds its
        // children in the same way.
        child->loadFromXML(&c, false);
        addChild(child);
        // addChild puts the child in the node tree; this list is what cIdol walks to move, show,
        // search and destroy the joint children.
        m_jointChildren.push_back(child);
    });
}
