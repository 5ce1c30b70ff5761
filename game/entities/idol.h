#pragma once
// A physics-backed visual object: one Box2D body, one picture kept on it, the fixtures, joints
// and ropes built for it, and an optional movement controller.
#include <cstdint>
#include <memory>
#include <vector>

#include <box2d/box2d.h>

#include "engine/layer.h"
#include "game/entities/animate_lib.h"
#include "game/entities/fixture_data.h"
#include "game/entities/idol_move.h"
#include "game/entities/phisic_obj.h"
#include "game/entities/phisics_contact.h"

class cEntity;
class cPicture;
class cXmlNode;
class VRope;

// Point arrays are shared between a template and every copy made of it.
using PointArray = std::shared_ptr<const std::vector<b2Vec2>>;
using FixtureArray = std::shared_ptr<const std::vector<sIdolFixtureData>>;

class cIdol : public eng::Layer {
public:
    cIdol();
    ~cIdol() override;

    virtual void updatePos(eng::Vec2 pos, float angle);
    virtual void updatePicturePos(const eng::Rect& visible);
    virtual void updateZsortPicture(int z);
    virtual void directPos(eng::Vec2 pos, float angleRadians);
    virtual eng::Vec2 GetDirectPos();
    virtual void math_move(float& dt);
    virtual void beginContact(cGamePhisicObj* other, cGamePhisicObj* own, sPhisicsContact contact) {}
    virtual void endContact(cGamePhisicObj* other, cGamePhisicObj* own, sPhisicsContact contact) {}
    virtual void runAction(int action) {}
    virtual void cancellAction() {}
    virtual void pre_work() {}

    bool loadFromXML(cXmlNode* node) { return false; }

    b2Body* getBody() const { return m_userData.m_body; }
    void showPicture();
    void hidePicture();
    cPicture* getAnimate(const std::string& name);
    void showAnimate(const std::string& name, int flipX, int flipY);
    b2Body* findBodyByID(int id);
    void destroy_all_joints(b2World* world);
    void destroy_all_body(b2World* world);

    int32_t m_type = gocEntity;
    cPicture* m_picture = nullptr;
    std::vector<cPicture*> m_pictureList;
    cGamePhisicObj m_userData;
    cGamePhisicObj m_sensorData;
    std::vector<std::unique_ptr<cGamePhisicObj>> m_fixtureData;
    int32_t m_typeFixture = 0;  // 0 polygon groups of four, 1 circle
    int32_t m_typeMove = 0;     // 0 gravity, 1 random, 2 path
    int32_t m_typeBody = 0;     // Box2D body type
    int32_t m_jointType = 0;    // Box2D joint type when this is a joint child
    int32_t m_idBody = 0, m_connectIdBody = 0;
    bool m_collideConnected = false, m_enableLimit = false, m_enableMotor = false;
    b2Vec2 m_axis{0, 0};
    b2Vec2 m_localAnchorA{0, 0}, m_localAnchorB{0, 0};  // metres
    float m_lowerAngle = 0, m_upperAngle = 0, m_maxMotorTorque = 0, m_motorSpeed = 0;
    float m_referenceAngle = 0, m_dampingRatio = 0, m_frequency = 0, m_length = 0;
    float m_density = 0, m_friction = 0, m_restitution = 0;
    float m_linearDamping = 0, m_angularDamping = 0, m_gravityScale = 0;
    bool m_fixRotation = false;
    PointArray m_points;        // metres
    PointArray m_sensorPoints;  // metres
    FixtureArray m_fixtures;    // absent without a "Fixtures" element
    float m_radius = 0;         // pixels
    int32_t m_categoryBits = 0, m_maskBits = 0, m_groupIndex = 0;
    float m_angle = 0;  // degrees
    int32_t m_typeEntinity = 0;
    bool m_drawRope = false;
    std::unique_ptr<cIdolMove> m_move;
    eng::Vec2 m_position;  // pixels
    std::vector<cEntity*> m_jointChildren;
    std::vector<b2Joint*> m_joints;
    std::vector<sAnimateLib> m_animateLib;
    std::vector<VRope*> m_ropes;
    int32_t m_uniqueId = 0;
    // Keeps the board from queueing the object for deletion twice.
    bool m_deleteMark = false;

protected:
    void stepController(float dt);
};
