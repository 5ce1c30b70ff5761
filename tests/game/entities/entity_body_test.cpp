// Bodies, fixtures, sensors, joints of every kind, template copies, picture placement and the
// order of destruction.
#include <cmath>

#include "entity_fixture.h"
#include "game/entities/units.h"
#include "game/entities/vrope.h"
#include "game/widgets/picture.h"

// Positions in the settings are pixels and angles degrees, while the body holds metres and radians
// at 32 pixels to the metre: Pos 64 96 becomes (2, 3) and Angle 90 becomes 1.5707963. The square
// outline gives the one solid fixture and the three-point sensor outline the one sensor.
TEST_F(EntityTest, BodyFromSettings) {
    cEntity* e = build(
        "<EntitySetting Pos='64 96' Angle='90' TypeBody='2' Density='1' GravityScale='0.5' LinearDamping='0.3' "
        "AngleDamping='0.4' FixRotation='1' CategoryBits='2' MaskBits='5' FilterIndexGroup='-1'/>" +
        squareIndex("EntityIndex", 64) +
        "<IdolIndexSensor><P Pos='0 0'/><P Pos='32 0'/><P Pos='16 32'/></IdolIndexSensor>");
    b2Body* b = e->getBody();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetType(), b2_dynamicBody);
    EXPECT_EQ(b->GetPosition(), b2Vec2(2, 3));
    EXPECT_NEAR(b->GetAngle(), 1.5707963f, 1e-5f);
    EXPECT_FLOAT_EQ(b->GetGravityScale(), 0.5f);
    EXPECT_FLOAT_EQ(b->GetLinearDamping(), 0.3f);
    EXPECT_FLOAT_EQ(b->GetAngularDamping(), 0.4f);
    EXPECT_TRUE(b->IsFixedRotation());
    // The body's record points back to the entity that owns it, and solid fixtures carry the same
    // record. A sensor fixture carries m_sensorData instead, with the type gocSensor, so a
    // fixture's record alone tells which of the two it is.
    EXPECT_EQ(recordOf(b), &e->m_userData);
    EXPECT_EQ(e->m_userData.m_owner, e);
    EXPECT_EQ(e->m_userData.m_type, gocEntity);
    int sensors = 0, solids = 0;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        if (f->IsSensor()) {
            ++sensors;
            EXPECT_EQ(recordOf(f), &e->m_sensorData);
            // FilterIndexGroup reaches only the solids. Box2D never lets two fixtures of the same
            // negative group collide; with group 0 a sensor skips that rule and is filtered by
            // category and mask bits alone.
            EXPECT_EQ(f->GetFilterData().groupIndex, 0);
        } else {
            ++solids;
            EXPECT_EQ(recordOf(f), &e->m_userData);
            EXPECT_EQ(f->GetFilterData().groupIndex, -1);
            EXPECT_FLOAT_EQ(f->GetDensity(), 1);
        }
        // Category and mask bits are the same for both sorts of fixture; only the group index
        // differs.
        EXPECT_EQ(f->GetFilterData().categoryBits, 2);
        EXPECT_EQ(f->GetFilterData().maskBits, 5);
    }
    EXPECT_EQ(solids, 1);
    EXPECT_EQ(sensors, 1);
    EXPECT_EQ(e->m_sensorData.m_type, gocSensor);
    EXPECT_TRUE(e->m_sensorData.m_sensor);
    EXPECT_EQ(e->m_sensorData.m_owner, e);
}

TEST_F(EntityTest, OwnShapes) {
    // Nine points, cut into runs of four: points 1 to 4 make one square, 5 to 8 the second, and
    // the last is too few for a run.
    std::string eight =
        "<EntityIndex><P Pos='0 0'/><P Pos='32 0'/><P Pos='32 32'/><P Pos='0 32'/>"
        "<P Pos='64 0'/><P Pos='96 0'/><P Pos='96 32'/><P Pos='64 32'/><P Pos='0 99'/></EntityIndex>";
    // Each row pairs a body with the number of fixtures it must end up with. Four equal points
    // enclose no area and two sensor points are no polygon, so both give nothing. A circle needs
    // only its radius, and TypeFixture 4 makes no shape even with a good outline.
    struct Case {
        std::string body;
        int fixtures;
    } cases[] = {
        {"<EntitySetting/>", 0},                                   // no outline
        {"<EntitySetting/>" + squareIndex("EntityIndex", 32), 1},  // one group of four
        {"<EntitySetting/>" + eight, 2},                           // a trailing fifth point is left out
        {"<EntitySetting/><EntityIndex><P Pos='0 0'/><P Pos='0 0'/><P Pos='0 0'/><P Pos='0 0'/></EntityIndex>", 0},
        {"<EntitySetting TypeFixture='1' Radius='16'/>", 1},
        {"<EntitySetting TypeFixture='4'/>" + squareIndex("EntityIndex", 32), 0},
        {"<EntitySetting/><IdolIndexSensor><P Pos='0 0'/><P Pos='9 9'/></IdolIndexSensor>", 0},
    };
    for (const Case& c : cases) {
        cEntity* e = build(c.body);
        EXPECT_EQ(fixtureCount(e->getBody()), c.fixtures) << c.body;
    }
    cEntity* circle = build("<EntitySetting TypeFixture='1' Radius='16'/>");
    // A circle's radius is scaled like a position: 16 pixels / 32 = 0.5 metres.
    EXPECT_FLOAT_EQ(circle->getBody()->GetFixtureList()->GetShape()->m_radius, 0.5f);
}

// vertex_step is the length of the runs an entry's points are cut into. Seven points at step 3
// give two triangles and one point over.
TEST_F(EntityTest, FixtureListRunsAndRecords) {
    cEntity* e = build(
        "<Fixtures>"
        "<F><Setting id_fixture='3' vertex_step='3' ConnectPoint='32 0' Density='1'/><Index>"
        "<P Pos='0 0'/><P Pos='32 0'/><P Pos='0 32'/><P Pos='64 0'/><P Pos='96 0'/><P Pos='64 32'/><P Pos='1 1'/>"
        "</Index></F>"
        "<F><Setting id_fixture='4' TypeFixture='1' Radius='32' CenterPos='32 64' Sensor='1'/></F>"
        "<F><Setting id_fixture='5' vertex_step='0'/>" +
        squareIndex("Index", 32) +
        "</F>"
        "</Fixtures><EntitySetting/>");
    b2Body* b = e->getBody();
    // Two triangles from runs of three (the single trailing point is no polygon), one circle,
    // nothing from a vertex step of 0.
    EXPECT_EQ(fixtureCount(b), 3);
    // There is one record for each entry in the list, not for each fixture. Here the first entry
    // makes two fixtures, the second one and the third none, yet all three have a record.
    ASSERT_EQ(e->m_fixtureData.size(), 3u);
    EXPECT_EQ(e->m_fixtureData[0]->m_idFixture, 3);
    // The connect point is converted to metres as well: 32 0 becomes (1, 0).
    EXPECT_EQ(e->m_fixtureData[0]->m_connectPoint, b2Vec2(1, 0));
    EXPECT_EQ(e->m_fixtureData[0]->m_owner, e);
    EXPECT_TRUE(e->m_fixtureData[1]->m_sensor);
    // Fixtures are told apart by shape, so the check does not depend on the order Box2D lists them
    // in. Both triangles must share the first entry's record.
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        cGamePhisicObj* r = recordOf(f);
        if (f->GetType() == b2Shape::e_circle) {
            EXPECT_EQ(r, e->m_fixtureData[1].get());
            EXPECT_TRUE(f->IsSensor());
            // CenterPos shifts the circle within the body's own frame: 32 64 pixels is (1, 2)
            // metres.
            EXPECT_EQ(static_cast<b2CircleShape*>(f->GetShape())->m_p, b2Vec2(1, 2));
        } else {
            EXPECT_EQ(r, e->m_fixtureData[0].get());
        }
    }
}

namespace {

// The tag is left open on purpose: jointEntity adds the case's attributes and closes it. Anchor A
// is (2, 0) metres on the parent and anchor B (0, 1) metres on the child.
const char* kChildOf = "<JointSetting LocalAnchorA='64 0' LocalAnchorB='0 32' ";

// Builds a parent at (10, 10) metres with one child hung on it by a joint of the given kind. The
// child has density, and so mass, which the spring cases need for their stiffness.
std::string jointEntity(int kind, const std::string& jointAttrs, const std::string& extra = "") {
    return "<EntitySetting Pos='320 320' TypeBody='0'/>" + squareIndex("EntityIndex", 32) +
           "<Joints><C><EntitySetting Pos='64 64' TypeBody='2' Density='1' IdBody='1' JointType='" +
           std::to_string(kind) + "' GravityScale='1'/>" + squareIndex("EntityIndex", 16) + kChildOf + jointAttrs +
           "/>" + extra + "</C></Joints>";
}

}  // namespace

// Each row gives a JointType number, its attributes, the Box2D joint it must become and a check of
// the values that kind uses. The anchors and the two bodies are the same for every row and are
// checked in the loop.
TEST_F(EntityTest, JointsOfEveryKind) {
    struct Case {
        int kind;
        const char* attrs;
        b2JointType type;
        void (*check)(b2Joint*);
    } cases[] = {
        {1, "EnableLimit='1' LowerAngle='-45' UpperAngle='90' EnableMotor='1' MotorSpeed='2' MaxMotorTorque='50'",
         e_revoluteJoint,
         [](b2Joint* j) {
             auto* r = static_cast<b2RevoluteJoint*>(j);
             EXPECT_TRUE(r->IsLimitEnabled());
             // Hinge limits are given in degrees and held in radians: -45 becomes -0.7853982.
             EXPECT_NEAR(r->GetLowerLimit(), -0.7853982f, 1e-5f);
             EXPECT_NEAR(r->GetUpperLimit(), 1.5707964f, 1e-5f);
             EXPECT_TRUE(r->IsMotorEnabled());
             EXPECT_FLOAT_EQ(r->GetMotorSpeed(), 2);
             EXPECT_FLOAT_EQ(r->GetMaxMotorTorque(), 50);
             EXPECT_FLOAT_EQ(r->GetReferenceAngle(), 0);
         }},
        {2,
         "Axis='0 2' ReferenceAngle='90' EnableLimit='1' LowerAngle='-1' UpperAngle='2' EnableMotor='1' "
         "MaxMotorTorque='30' MotorSpeed='-1'",
         e_prismaticJoint,
         [](b2Joint* j) {
             auto* p = static_cast<b2PrismaticJoint*>(j);
             // The axis is only a direction and is brought to length one: 0 2 becomes (0, 1).
             EXPECT_EQ(p->GetLocalAxisA(), b2Vec2(0, 1));
             EXPECT_NEAR(p->GetReferenceAngle(), 1.5707964f, 1e-5f);
             // On a sliding joint the limits are distances, although the attributes are named as
             // angles: -1 and 2 arrive unchanged, with no turn into radians. MaxMotorTorque
             // likewise sets the greatest motor force.
             EXPECT_FLOAT_EQ(p->GetLowerLimit(), -1);
             EXPECT_FLOAT_EQ(p->GetUpperLimit(), 2);
             EXPECT_FLOAT_EQ(p->GetMaxMotorForce(), 30);
             EXPECT_FLOAT_EQ(p->GetMotorSpeed(), -1);
         }},
        {3, "Length='3'", e_distanceJoint,
         [](b2Joint* j) {
             auto* d = static_cast<b2DistanceJoint*>(j);
             // Length is already in metres and is not divided by 32. Without a frequency the least
             // and greatest lengths both equal it and the stiffness is 0, which makes a rigid rod.
             EXPECT_FLOAT_EQ(d->GetLength(), 3);
             EXPECT_FLOAT_EQ(d->GetMinLength(), 3);
             EXPECT_FLOAT_EQ(d->GetMaxLength(), 3);
             EXPECT_FLOAT_EQ(d->GetStiffness(), 0);
         }},
        {3, "Length='3' FrequencyHz='4' DampingRatio='0.5'", e_distanceJoint,
         [](b2Joint* j) {
             auto* d = static_cast<b2DistanceJoint*>(j);
             float k, c;
             // Box2D wants stiffness and damping, while the file gives hertz and a damping ratio.
             // The conversion depends on the masses of the two bodies, so the expected values are
             // worked out from the joint's own.
             b2LinearStiffness(k, c, 4, 0.5f, j->GetBodyA(), j->GetBodyB());
             EXPECT_FLOAT_EQ(d->GetStiffness(), k);
             EXPECT_FLOAT_EQ(d->GetDamping(), c);
             // Without mass both sides of the comparison above would be 0 and agree, so this shows
             // that the spring is real.
             EXPECT_GT(k, 0);
         }},
        {7, "Axis='1 0' EnableMotor='1' MaxMotorTorque='9' MotorSpeed='3' FrequencyHz='2' DampingRatio='0.7'",
         e_wheelJoint,
         [](b2Joint* j) {
             auto* w = static_cast<b2WheelJoint*>(j);
             float k, c;
             b2LinearStiffness(k, c, 2, 0.7f, j->GetBodyA(), j->GetBodyB());
             EXPECT_EQ(w->GetLocalAxisA(), b2Vec2(1, 0));
             EXPECT_TRUE(w->IsMotorEnabled());
             EXPECT_FLOAT_EQ(w->GetMaxMotorTorque(), 9);
             EXPECT_FLOAT_EQ(w->GetMotorSpeed(), 3);
             EXPECT_FLOAT_EQ(w->GetStiffness(), k);
             EXPECT_FLOAT_EQ(w->GetDamping(), c);
         }},
        {8, "ReferenceAngle='45' FrequencyHz='3' DampingRatio='0.2'", e_weldJoint,
         [](b2Joint* j) {
             auto* w = static_cast<b2WeldJoint*>(j);
             float k, c;
             // A weld springs back in angle, so its stiffness comes from the bodies' rotational
             // inertia rather than their mass.
             b2AngularStiffness(k, c, 3, 0.2f, j->GetBodyA(), j->GetBodyB());
             EXPECT_NEAR(w->GetReferenceAngle(), 0.7853982f, 1e-5f);
             EXPECT_FLOAT_EQ(w->GetStiffness(), k);
             EXPECT_FLOAT_EQ(w->GetDamping(), c);
         }},
        {10, "Length='4'", e_distanceJoint,
         [](b2Joint* j) {
             auto* d = static_cast<b2DistanceJoint*>(j);
             // Kind 10 is a rope: the bodies may come as close as they like but never further
             // apart than 4 metres. Box2D raises a least length of 0 to its small tolerance, so
             // that is what is read back.
             EXPECT_FLOAT_EQ(d->GetMinLength(), b2_linearSlop);
             EXPECT_FLOAT_EQ(d->GetMaxLength(), 4);
             EXPECT_FLOAT_EQ(d->GetStiffness(), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attrs);
        cEntity* e = build(jointEntity(c.kind, c.attrs));
        ASSERT_EQ(e->m_joints.size(), 1u);
        b2Joint* j = e->m_joints[0];
        EXPECT_EQ(j->GetType(), c.type);
        EXPECT_EQ(j->GetBodyA(), e->getBody());
        EXPECT_EQ(j->GetBodyB(), e->m_jointChildren[0]->getBody());
        // The world anchors are compared with the local ones, (2, 0) and (0, 1), carried through
        // each body's transform, so the check holds wherever the bodies stand.
        EXPECT_EQ(j->GetAnchorA(), j->GetBodyA()->GetWorldPoint(b2Vec2(2, 0)));
        EXPECT_EQ(j->GetAnchorB(), j->GetBodyB()->GetWorldPoint(b2Vec2(0, 1)));
        c.check(j);
    }
    // These numbers make no joint, but the child still gets its body.
    for (int kind : {0, 4, 5, 6, 9, 11}) {
        cEntity* e = build(jointEntity(kind, ""));
        EXPECT_TRUE(e->m_joints.empty()) << kind;
        EXPECT_NE(e->m_jointChildren[0]->getBody(), nullptr);
    }
}

TEST_F(EntityTest, JointChildPlacement) {
    // Anchored children sit at anchor A - anchor B from the body they hang on.
    cEntity* e = build(jointEntity(1, ""));
    // The child's own Pos of 64 64 plays no part here: (10, 10) + (2, 0) - (0, 1) = (12, 9).
    EXPECT_EQ(e->m_jointChildren[0]->getBody()->GetPosition(), b2Vec2(10 + 2, 10 - 1));
    // A rope child keeps its own position, relative to the parent.
    cEntity* r = build(jointEntity(10, "Length='4'"));
    // Pos 64 64 is (2, 2) metres, added to the parent's (10, 10).
    EXPECT_EQ(r->m_jointChildren[0]->getBody()->GetPosition(), b2Vec2(12, 12));
}

TEST_F(EntityTest, JointBodyIds) {
    struct Case {
        const char* connect;
        bool joint;
    } cases[] = {
        {"", true},                    // default ids: the parent is searched first
        {"ConnectIdBody='9'", false},  // no body of that id
        {"ConnectIdBody='1'", false},  // the child's own body: no joint to itself
    };
    for (const Case& c : cases) {
        std::string body = "<EntitySetting/>" + squareIndex("EntityIndex", 32) +
                           "<Joints><C><EntitySetting IdBody='1' JointType='1' TypeBody='2'/><JointSetting " +
                           c.connect + "/></C></Joints>";
        cEntity* e = build(body);
        EXPECT_EQ(e->m_joints.size(), c.joint ? 1u : 0u) << c.connect;
    }
    // A hangs on the root, B on A, and C on B, which lies in another branch. C can be joined only
    // because A's whole branch has its bodies by the time C's joint is made.
    cEntity* nested = build(
        "<EntitySetting IdBody='1'/><Joints><A><EntitySetting IdBody='2' JointType='1'/><JointSetting "
        "ConnectIdBody='1'/>"
        "<Joints><B><EntitySetting IdBody='3' JointType='1'/><JointSetting ConnectIdBody='2'/></B></Joints>"
        "</A><C><EntitySetting IdBody='4' JointType='8'/><JointSetting ConnectIdBody='3'/></C></Joints>");
    EXPECT_EQ(nested->findBodyByID(1), nested->getBody());
    EXPECT_EQ(nested->findBodyByID(3), nested->m_jointChildren[0]->m_jointChildren[0]->getBody());
    EXPECT_EQ(nested->findBodyByID(5), nullptr);
    // C hangs on B, found depth-first through A.
    ASSERT_EQ(nested->m_joints.size(), 2u);
    // The root holds the joints of its direct children, A and C, in file order; B's joint is held
    // by A. Index 1 is therefore C's.
    EXPECT_EQ(nested->m_joints[1]->GetBodyA(), nested->findBodyByID(3));
}

TEST_F(EntityTest, TemplateCopiesShareOutlines) {
    // The template is only loaded and never given a body, so the world's body count later on
    // speaks for the copy alone.
    cEntity* tmpl = load(
        "<Entity_pic><Picture Texture='game/none.png' Rect='0 0 40 20' ZSort='2'/></Entity_pic>"
        "<Picture_List><Bar><Picture Pos='10 30' Rect='0 0 30 4'/></Bar></Picture_List>"
        "<AnimateLib><L Name='left'><Picture Rect='0 0 40 20'/></L></AnimateLib>"
        "<Fixtures><F><Setting vertex_step='4'/>" +
        squareIndex("Index", 32) +
        "</F></Fixtures>"
        "<EntitySetting Pos='10 20' TypeBody='2' TypeFixture='0' Density='2' TypeMove='1' CategoryBits='4'/>" +
        squareIndex("EntityIndex", 32) + squareIndex("IdolIndexSensor", 32) +
        "<Joints><C><EntitySetting TypeEntinity='2' JointType='3' IdBody='1'/><JointSetting Length='2'/></C></Joints>");
    cEntity* copy = eng::make<cEntity>();
    root->addChild(copy);
    ASSERT_TRUE(copy->loadFromEntity(tmpl));
    // Outlines and the fixture list are shared by pointer between template and copy, so changing
    // them through one would change the other. Pictures are separate objects, since each copy
    // places its own.
    EXPECT_EQ(copy->m_points.get(), tmpl->m_points.get());
    EXPECT_EQ(copy->m_sensorPoints.get(), tmpl->m_sensorPoints.get());
    EXPECT_EQ(copy->m_fixtures.get(), tmpl->m_fixtures.get());
    // Before the body is made the position is still in pixels.
    EXPECT_EQ(copy->m_position, eng::Vec2(10, 20));
    EXPECT_FLOAT_EQ(copy->m_density, 2);
    EXPECT_EQ(copy->m_categoryBits, 4);
    EXPECT_EQ(copy->m_typeMove, 1);
    // The copy takes over the TypeMove number, but loading creates no move object for it.
    EXPECT_EQ(copy->m_move, nullptr);
    ASSERT_NE(copy->m_picture, tmpl->m_picture);
    EXPECT_EQ(copy->m_picture->ZSort, 2);
    ASSERT_EQ(copy->m_pictureList.size(), 1u);
    EXPECT_EQ(copy->m_pictureList[0]->Pos, eng::Vec2(10, 30));
    ASSERT_EQ(copy->m_animateLib.size(), 1u);
    EXPECT_FALSE(copy->m_animateLib[0].m_picture->isVisible());
    // The copy's children take their own kinds.
    ASSERT_EQ(copy->m_jointChildren.size(), 1u);
    EXPECT_EQ(copy->m_jointChildren[0]->m_type, gocCoin);
    copy->create_phisic_obj(world.get());
    // One fixture from the list, one from the entity's own outline and one from the sensor
    // outline.
    EXPECT_EQ(fixtureCount(copy->getBody()), 3);
    EXPECT_EQ(copy->m_joints.size(), 1u);
    // Joints go before bodies: Box2D destroys a body's joints along with it, which would leave the
    // pointers in m_joints dangling.
    copy->destroy_all_joints(world.get());
    copy->destroy_all_body(world.get());
    copy->removeFromParent();
    // Draining the pool drops the references still pending on the copy. Until the copy is gone it
    // holds its share of the outlines, and the use count would not be back to 1.
    eng::AutoreleasePool::current().drain();
    // The template's outlines outlive the copy.
    ASSERT_EQ(tmpl->m_points.use_count(), 1);
    EXPECT_EQ(tmpl->m_points->size(), 4u);
    EXPECT_EQ(world->GetBodyCount(), 0);
}

TEST_F(EntityTest, PicturesFollowTheirBodies) {
    cEntity* e = build(
        "<Entity_pic><Picture Rect='0 0 64 64'/></Entity_pic><EntitySetting Pos='320 160' Angle='0' TypeBody='2' "
        "TypeFixture='1' Radius='32' GravityScale='1'/>"
        "<Joints><C><Entity_pic><Picture Rect='0 0 8 8'/></Entity_pic><EntitySetting JointType='1' TypeBody='2'/>"
        "</C></Joints>");
    b2Body* b = e->getBody();
    // Back to pixels for the picture: (3, 4.5) * 32 = (96, 144).
    b->SetTransform(b2Vec2(3, 4.5f), 0.5f);
    eng::Rect visible(0, 0, 750, 1334);
    e->updatePicturePos(visible);
    SpriteUV* s = e->m_picture->sprite;
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->position(), eng::Vec2(96, 144));
    EXPECT_EQ(e->m_picture->Pos, eng::Vec2(96, 144));
    // Radians become degrees and the sign flips, because the sprite turns the opposite way to the
    // body: 0.5 gives about -28.6.
    EXPECT_FLOAT_EQ(s->rotation(), 0.5f * -57.29578f);
    // A circle's body position is its centre, so its picture is anchored in the middle.
    EXPECT_EQ(s->anchorPoint(), eng::Vec2(0.5f, 0.5f));
    EXPECT_TRUE(s->isVisible());
    // Joint children are placed too; a polygon picture hangs from its bottom-left corner.
    cEntity* child = e->m_jointChildren[0];
    child->getBody()->SetTransform(b2Vec2(1, 1), 0);
    // At x = -10 metres the picture stands at -320 pixels, and being 64 wide it is wholly outside
    // the visible area. It is hidden, while the child at (32, 32) is still placed.
    b->SetTransform(b2Vec2(-10, 4), 0);
    e->updatePicturePos(visible);
    EXPECT_EQ(child->m_picture->sprite->position(), eng::Vec2(32, 32));
    EXPECT_EQ(child->m_picture->sprite->anchorPoint(), eng::Vec2(0, 0));
    EXPECT_FALSE(s->isVisible());
    // Direct placement moves the body and the sprite together.
    e->directPos(eng::Vec2(64, 32), 0);
    // directPos takes pixels, so 64 32 puts the body at (2, 1) metres, and the sprite follows
    // without another updatePicturePos.
    EXPECT_EQ(b->GetPosition(), b2Vec2(2, 1));
    EXPECT_EQ(e->GetDirectPos(), eng::Vec2(64, 32));
    EXPECT_EQ(s->position(), eng::Vec2(64, 32));
}

TEST_F(EntityTest, DestructionOrder) {
    // A rope over two levels of children: every joint goes before any body, and records let go.
    cEntity* e = build(
        "<EntitySetting TypeBody='2' Density='1'/>" + squareIndex("EntityIndex", 32) +
        "<Joints><A><EntitySetting JointType='1' TypeBody='2' IdBody='2'/>" + squareIndex("EntityIndex", 16) +
        "<Joints><B><EntitySetting JointType='10' TypeBody='2' DrawRope='1' Pos='0 -96'/><JointSetting "
        "ConnectIdBody='2' "
        "Length='3'/><AnimateLib><R Name='rope'><Picture Rect='0 0 8 6'/></R></AnimateLib></B></Joints></A></Joints>");
    // A hangs on the root by a hinge and B on A by a rope. Both B's joint and the drawn rope are
    // kept by A, the entity one level above B.
    cEntity* a = e->m_jointChildren[0];
    ASSERT_EQ(e->m_joints.size(), 1u);
    ASSERT_EQ(a->m_joints.size(), 1u);
    ASSERT_EQ(a->m_ropes.size(), 1u);
    EXPECT_EQ(world->GetJointCount(), 2);
    // Half a second of frames in the order step, move, place, so that what is torn down has been
    // in use.
    for (int i = 0; i < 30; ++i) {
        world->Step(1.0f / 60, 10, 10);
        float dt = 1.0f / 60;
        e->math_move(dt);
        e->updatePicturePos(eng::Rect(0, 0, 750, 1334));
    }
    // This takes only the root's own joint; A's rope joint is still in the world, which is why one
    // remains.
    e->destroy_all_joints(world.get());
    EXPECT_EQ(world->GetJointCount(), 1);
    EXPECT_TRUE(e->m_joints.empty());
    // The child's own rope joint is not left dangling when the bodies go.
    e->destroy_all_body(world.get());
    EXPECT_EQ(world->GetBodyCount(), 0);
    EXPECT_EQ(world->GetJointCount(), 0);
    EXPECT_TRUE(a->m_joints.empty());
    EXPECT_EQ(e->getBody(), nullptr);
    // The records are cleared along with the bodies, at the child's level too, so nothing that
    // still holds one can reach a destroyed body or its owner through it.
    EXPECT_EQ(e->m_userData.m_owner, nullptr);
    EXPECT_EQ(a->m_sensorData.m_body, nullptr);
    float dt = 1.0f / 60;
    // Moving and placing must put up with an entity whose body is gone; the check is that these
    // calls return without a crash.
    e->math_move(dt);
    e->updatePicturePos(eng::Rect(0, 0, 750, 1334));
}
