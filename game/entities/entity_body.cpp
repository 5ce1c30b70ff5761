// Building an entity's body, fixtures, joint children and joints in a world.
#include <cfloat>

#include "game/entities/box2d_input.h"
#include "game/entities/entity.h"
#include "game/entities/polygon_check.h"
#include "game/entities/units.h"
#include "game/entities/vrope.h"
#include "game/widgets/picture.h"

namespace {

b2Vec2 metresOf(eng::Vec2 p) { return metres(b2Vec2(p.x * kMetresPerPixel, p.y * kMetresPerPixel)); }

// Limits given in either order are taken low to high.
void orderedLimits(float a, float b, float& lower, float& upper) {
    // Limits of 30 and -10 come out as -10 to 30. A value that is not finite counts as 0 before
    // the two are compared.
    lower = std::min(finiteOr(a), finiteOr(b));
    upper = std::max(finiteOr(a), finiteOr(b));
}

// A body type Box2D does not know would corrupt its solver; such content becomes a static body.
b2BodyType bodyTypeOf(int type) {
    return type == b2_kinematicBody || type == b2_dynamicBody ? b2BodyType(type) : b2_staticBody;
}

}  // namespace

// Must run outside a world step, since Box2D creates no bodies while the world is locked. The
// order matters: the body first, then its fixtures, then the children's bodies by recursion, and
// the joints last. An entity that already has a body is left as it is, which also keeps the
// children's positions from being shifted twice.
void cEntity::create_phisic_obj(b2World* world) {
    if (!world || getBody()) return;
    m_userData.m_type = m_type;
    m_userData.m_owner = this;

    b2BodyDef def;
    def.type = bodyTypeOf(m_typeBody);
    def.position = metresOf(m_position);
    // Whole turns are dropped before the conversion: 450 degrees becomes 90, about 1.57 radians.
    // An infinite angle turns into NaN in fmod and ends as 0.
    def.angle = finiteOr(std::fmod(m_angle, 360.0f) * kDegToRad);
    def.allowSleep = true;
    def.awake = true;
    def.enabled = true;
    def.gravityScale = 1;
    // The body keeps a bare pointer to a member of this entity, so the entity must outlive the
    // body and stay at its address.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&m_userData);
    b2Body* body = world->CreateBody(&def);
    m_userData.m_body = body;
    m_sensorData.m_body = body;
    m_userData.m_sensor = false;
    m_sensorData.m_sensor = false;

    createOwnFixtures();
    body->SetGravityScale(std::clamp(finiteOr(m_gravityScale), -100.0f, 100.0f));
    body->SetLinearDamping(nonNegative(m_linearDamping));
    body->SetAngularDamping(nonNegative(m_angularDamping));
    body->SetFixedRotation(m_fixRotation);
    body->SetSleepingAllowed(true);
    createSensor();
    createFixtureList();

    // A rope child's position is relative to its parent; every other child is put where its
    // joint anchors say once the body it hangs on exists.
    for (cEntity* child : m_jointChildren) {
        // The child's stored position is overwritten here. With the parent at (100, 300), a rope
        // child at (20, -50) is built at (120, 250).
        if (child->m_jointType == e_ropeJoint)
            child->m_position = child->m_position + m_position;
        else
            child->m_position = eng::Vec2();
        child->create_phisic_obj(world);
    }
    // A separate loop, because body A is looked up by id and may belong to a sibling; by now all
    // the children have been through creation.
    for (cEntity* child : m_jointChildren) {
        b2Body* bodyA = findBodyByID(child->m_connectIdBody);
        b2Body* bodyB = child->getBody();
        // A body cannot be jointed to itself: such content gets no joint.
        if (!bodyA || !bodyB || bodyA == bodyB) continue;
        // Puts the two anchors on the same spot as long as neither body is turned. With body A at
        // (3, 4), anchor A (1, 0) and anchor B (0.5, 0), body B goes to (3.5, 4).
        b2Vec2 target = metres(child->m_localAnchorA - child->m_localAnchorB + bodyA->GetPosition());
        // A rope child keeps its own place, since its anchors may lie apart by up to the rope's
        // length. The move comes before the joint is made because a revolute joint reads the
        // bodies' present angles.
        if (child->m_jointType != e_ropeJoint) bodyB->SetTransform(target, bodyB->GetAngle());
        create_joint_obj(world, bodyA, child);
    }
}

// Fills in all but the shape, which the caller must set before creating the fixture. The record is
// kept as a bare pointer and must live as long as the fixture.
b2FixtureDef cEntity::ownFixtureDef(void* record) const {
    b2FixtureDef def;
    def.density = std::min(nonNegative(m_density), 1e6f);
    def.friction = nonNegative(m_friction);
    def.restitution = nonNegative(m_restitution);
    def.filter.categoryBits = uint16_t(m_categoryBits);
    def.filter.maskBits = uint16_t(m_maskBits);
    def.filter.groupIndex = int16_t(m_groupIndex);
    def.userData.pointer = reinterpret_cast<uintptr_t>(record);
    return def;
}

// Polygon points come in groups of four; a trailing group of fewer points and an outline Box2D
// cannot hull are skipped (the content checker names them).
void cEntity::createOwnFixtures() {
    // All fixtures made here share m_userData as their record, unlike those of the fixture list.
    // Box2D clones the shape, so the local circle and polygons may go out of scope.
    b2Body* body = getBody();
    b2FixtureDef def = ownFixtureDef(&m_userData);
    if (m_typeFixture == 1) {
        if (!usableRadius(m_radius * kMetresPerPixel)) return;
        b2CircleShape circle;
        circle.m_radius = m_radius * kMetresPerPixel;
        def.shape = &circle;
        body->CreateFixture(&def);
        return;
    }
    if (m_typeFixture != 0 || !m_points) return;
    const std::vector<b2Vec2>& pts = *m_points;
    // Ten points give the quads starting at 0 and 4; the last two points are left over.
    for (size_t i = 0; i + 4 <= pts.size(); i += 4) {
        if (!isUsablePolygon(&pts[i], 4)) continue;
        b2PolygonShape polygon;
        polygon.Set(&pts[i], 4);
        def.shape = &polygon;
        body->CreateFixture(&def);
    }
}

// All the points form one polygon here, not groups of four. The fixture has a record of its own,
// so contact handlers can tell it from the body by m_sensor and its type. It keeps the entity's
// density and so adds to the body's mass.
void cEntity::createSensor() {
    if (!m_sensorPoints || m_sensorPoints->empty()) return;
    const std::vector<b2Vec2>& pts = *m_sensorPoints;
    if (!isUsablePolygon(pts.data(), int(pts.size()))) return;
    m_sensorData.m_type = gocSensor;
    m_sensorData.m_sensor = true;
    m_sensorData.m_owner = this;
    b2FixtureDef def = ownFixtureDef(&m_sensorData);
    // A shared nonzero group would decide contacts by itself; with 0 the category and mask bits
    // decide.
    def.filter.groupIndex = 0;
    def.isSensor = true;
    b2PolygonShape polygon;
    polygon.Set(pts.data(), int(pts.size()));
    def.shape = &polygon;
    getBody()->CreateFixture(&def);
}

void cEntity::createFixtureList() {
    if (!m_fixtures) return;
    for (const sIdolFixtureData& f : *m_fixtures) {
        // Each fixture gets a separate record on the heap, so the pointer Box2D holds stays valid
        // while m_fixtureData grows.
        auto record = std::make_unique<cGamePhisicObj>();
        record->m_type = m_type;
        record->m_body = getBody();
        record->m_owner = this;
        f.create_phisic_obj(getBody()->GetWorld(), record.get());
        m_fixtureData.push_back(std::move(record));
    }
}

// The child holds the joint's description, while this entity keeps the finished joint and rope,
// even when body A belongs to another child.
void cEntity::create_joint_obj(b2World* world, b2Body* bodyA, cEntity* child) {
    b2Body* bodyB = child->getBody();
    b2Joint* joint = nullptr;
    auto common = [&](b2JointDef& def, b2Vec2* anchorA, b2Vec2* anchorB) {
        def.bodyA = bodyA;
        def.bodyB = bodyB;
        def.collideConnected = child->m_collideConnected;
        *anchorA = metres(child->m_localAnchorA);
        *anchorB = metres(child->m_localAnchorB);
    };
    const float frequency = nonNegative(child->m_frequency);
    const float dampingRatio = nonNegative(child->m_dampingRatio);
    const float length = metres(child->m_length);
    const float motorSpeed = finiteOr(child->m_motorSpeed);
    // One field serves as torque for revolute and wheel joints and as force for the prismatic one.
    const float maxMotor = nonNegative(child->m_maxMotorTorque);
    const b2Vec2 axis = isFinite(child->m_axis) ? child->m_axis : b2Vec2(0, 0);
    const float referenceAngle = finiteOr(std::fmod(child->m_referenceAngle, 360.0f) * kDegToRad);
    switch (child->m_jointType) {
    case e_revoluteJoint: {
        b2RevoluteJointDef def;
        common(def, &def.localAnchorA, &def.localAnchorB);
        def.enableLimit = child->m_enableLimit;
        orderedLimits(child->m_lowerAngle * kDegToRad, child->m_upperAngle * kDegToRad, def.lowerAngle, def.upperAngle);
        def.enableMotor = child->m_enableMotor;
        def.motorSpeed = motorSpeed;
        def.maxMotorTorque = maxMotor;
        // Taking the present difference makes the joint's angle start at 0, so the limits count
        // from the pose at building. The prismatic and weld joints use the angle from the content
        // instead.
        def.referenceAngle = bodyB->GetAngle() - bodyA->GetAngle();
        joint = world->CreateJoint(&def);
        break;
    }
    case e_prismaticJoint: {
        b2PrismaticJointDef def;
        common(def, &def.localAnchorA, &def.localAnchorB);
        def.localAxisA = axis;
        def.referenceAngle = referenceAngle;
        def.enableLimit = child->m_enableLimit;
        // The same two fields are degrees for a revolute joint but metres of travel here.
        orderedLimits(metres(child->m_lowerAngle), metres(child->m_upperAngle), def.lowerTranslation,
                      def.upperTranslation);
        def.enableMotor = child->m_enableMotor;
        def.maxMotorForce = maxMotor;
        def.motorSpeed = motorSpeed;
        joint = world->CreateJoint(&def);
        break;
    }
    case e_distanceJoint: {
        // Without a frequency the joint is a rigid rod; with one, a spring around its length.
        b2DistanceJointDef def;
        common(def, &def.localAnchorA, &def.localAnchorB);
        def.length = length;
        if (frequency > 0) {
            // The stiffness is worked out from both bodies' masses, so their fixtures must already
            // exist.
            b2LinearStiffness(def.stiffness, def.damping, frequency, dampingRatio, bodyA, bodyB);
            def.minLength = 0;
            def.maxLength = FLT_MAX;
        } else {
            def.minLength = def.maxLength = length;
        }
        joint = world->CreateJoint(&def);
        break;
    }
    case e_wheelJoint: {
        b2WheelJointDef def;
        common(def, &def.localAnchorA, &def.localAnchorB);
        def.localAxisA = axis;
        def.enableMotor = child->m_enableMotor;
        def.maxMotorTorque = maxMotor;
        def.motorSpeed = motorSpeed;
        // A frequency of 0 gives no stiffness, which leaves the wheel free to slide along its
        // axis.
        b2LinearStiffness(def.stiffness, def.damping, frequency, dampingRatio, bodyA, bodyB);
        joint = world->CreateJoint(&def);
        break;
    }
    case e_weldJoint: {
        b2WeldJointDef def;
        common(def, &def.localAnchorA, &def.localAnchorB);
        def.referenceAngle = referenceAngle;
        // Here a frequency of 0 has the opposite effect to the wheel joint: without stiffness the
        // weld is rigid.
        b2AngularStiffness(def.stiffness, def.damping, frequency, dampingRatio, bodyA, bodyB);
        joint = world->CreateJoint(&def);
        break;
    }
    case e_ropeJoint: {
        // Box2D has no rope joint any more: a distance joint that only stops stretching holds
        // like one.
        b2DistanceJointDef def;
        common(def, &def.localAnchorA, &def.localAnchorB);
        def.length = length;
        // With a length of 5 the bodies move freely at a distance of 3 and are held back only on
        // reaching 5.
        def.minLength = 0;
        def.maxLength = length;
        def.stiffness = 0;
        joint = world->CreateJoint(&def);
        break;
    }
    // An unknown joint type leaves the child's body in the world unattached and records no joint.
    default: return;
    }
    m_joints.push_back(joint);
    if (child->m_jointType == e_ropeJoint && child->m_drawRope) {
        // The rope hangs under the picture when there is one, otherwise under the entity itself.
        // Keeping it in m_ropes as well lets cEnShip::setDrawOrder reach its segments.
        VRope* rope = eng::make<VRope>(joint, child->getAnimate("rope"));
        (m_picture ? static_cast<eng::Node*>(m_picture) : this)->addChild(rope);
        m_ropes.push_back(rope);
    }
}
