// Reading entity elements: settings and their defaults, outlines, fixtures, joint settings,
// movement controllers and joint children.
#include "entity_fixture.h"
#include "game/entities/en_ship.h"
#include "game/entities/gravity_move.h"
#include "game/entities/path_move.h"
#include "game/entities/randome_move.h"
#include "game/entities/units.h"
#include "game/widgets/picture.h"

// Feeds small XML fragments to the fixture's load and reads the resulting entity's public fields
// back. Outline points, joint anchors and path points are written in pixels and come out in
// metres, at 32 pixels to the metre, while positions, radii and fixture centres keep their pixel
// values. Optional parts such as the outline, the fixture list and the controller are asserted to
// exist before they are read. Where one rule has several inputs, a table gives one load per row
// and the row's own text or number labels a failure.
TEST_F(EntityTest, SettingsAndDefaults) {
    cEntity* e = load(
        "<Entity_pic><Picture Texture='game/none.png' ZSort='4'/></Entity_pic>"
        "<EntitySetting Pos='100 200' Angle='30' TypeBody='2' Density='2' Friction='0.4' Restitution='0.5' "
        "LinearDamping='0.1' AngleDamping='0.2' GravityScale='1.5' FixRotation='1' Radius='16' IndexScale='2' "
        "TypeFixture='1' IdBody='7' JointType='3' DrawRope='yes' TypeEntinity='2'/>"
        "<EntityIndex><P Pos='32 64'/></EntityIndex>");
    EXPECT_EQ(e->m_position, eng::Vec2(100, 200));
    EXPECT_FLOAT_EQ(e->m_angle, 30);
    EXPECT_EQ(e->m_typeBody, 2);
    EXPECT_FLOAT_EQ(e->m_density, 2);
    EXPECT_FLOAT_EQ(e->m_friction, 0.4f);
    EXPECT_FLOAT_EQ(e->m_restitution, 0.5f);
    EXPECT_FLOAT_EQ(e->m_linearDamping, 0.1f);
    EXPECT_FLOAT_EQ(e->m_angularDamping, 0.2f);
    EXPECT_FLOAT_EQ(e->m_gravityScale, 1.5f);
    EXPECT_TRUE(e->m_fixRotation);
    EXPECT_FLOAT_EQ(e->m_radius, 16);
    EXPECT_EQ(e->m_typeFixture, 1);
    EXPECT_EQ(e->m_idBody, 7);
    EXPECT_EQ(e->m_jointType, 3);
    EXPECT_TRUE(e->m_drawRope);
    EXPECT_EQ(e->m_typeEntinity, 2);
    // Filter defaults stand when the attributes are absent.
    EXPECT_EQ(e->m_categoryBits, 8);
    EXPECT_EQ(e->m_maskBits, 16);
    EXPECT_EQ(e->m_groupIndex, 0);
    // IndexScale 2, then pixels to metres.
    ASSERT_TRUE(e->m_points);
    ASSERT_EQ(e->m_points->size(), 1u);
    // 32 * 2 / 32 gives 2 and 64 * 2 / 32 gives 4, so the scale is applied to the pixel values and
    // not in place of the division.
    EXPECT_FLOAT_EQ((*e->m_points)[0].x, 2.0f);
    EXPECT_FLOAT_EQ((*e->m_points)[0].y, 4.0f);
    ASSERT_NE(e->m_picture, nullptr);
    EXPECT_EQ(e->m_picture->ZSort, 4);
    // The main picture hangs from the entity itself, unlike the Picture_List pictures, which hang
    // from this picture's sprite.
    EXPECT_EQ(e->m_picture->parent(), e);
}

// An attribute that is missing takes the value read just before it, in the order A, B, Axis. With
// LocalAnchorA='32 64' alone, both anchors become (1, 2) and the axis becomes (32, 64): the
// anchors are divided by 32, the carried value is not. With LocalAnchorB alone, A stays zero
// because nothing was read before it.
TEST_F(EntityTest, JointSettingAnchorsShareOneSlot) {
    struct Case {
        const char* attrs;
        b2Vec2 a, b, axis;
    } cases[] = {
        {"LocalAnchorA='32 64' LocalAnchorB='-32 0' Axis='0 1'", {1, 2}, {-1, 0}, {0, 1}},
        {"LocalAnchorA='32 64'", {1, 2}, {1, 2}, {32, 64}},
        {"LocalAnchorB='64 0'", {0, 0}, {2, 0}, {64, 0}},
        {"", {0, 0}, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        cEntity* e = load(std::string("<EntitySetting/><JointSetting ") + c.attrs + "/>");
        EXPECT_EQ(e->m_localAnchorA, c.a) << c.attrs;
        EXPECT_EQ(e->m_localAnchorB, c.b) << c.attrs;
        EXPECT_EQ(e->m_axis, c.axis) << c.attrs;
    }
    // No EntitySetting stands beside this element, so joint settings have to load without one. The
    // angles come back as the numbers written, with no conversion to radians.
    cEntity* e = load(
        "<JointSetting ConnectIdBody='3' CollideConnected='1' EnableLimit='1' EnableMotor='1' LowerAngle='-10' "
        "UpperAngle='20' MaxMotorTorque='5' MotorSpeed='6' ReferenceAngle='7' DampingRatio='0.5' FrequencyHz='4' "
        "Length='2.5'/>");
    EXPECT_EQ(e->m_connectIdBody, 3);
    EXPECT_TRUE(e->m_collideConnected && e->m_enableLimit && e->m_enableMotor);
    EXPECT_FLOAT_EQ(e->m_lowerAngle, -10);
    EXPECT_FLOAT_EQ(e->m_upperAngle, 20);
    EXPECT_FLOAT_EQ(e->m_maxMotorTorque, 5);
    EXPECT_FLOAT_EQ(e->m_motorSpeed, 6);
    EXPECT_FLOAT_EQ(e->m_referenceAngle, 7);
    EXPECT_FLOAT_EQ(e->m_dampingRatio, 0.5f);
    EXPECT_FLOAT_EQ(e->m_frequency, 4);
    EXPECT_FLOAT_EQ(e->m_length, 2.5f);
}

// Each child of Fixtures becomes one fixture, with its values in Setting and its outline in Index.
// The second child has an empty Setting and no Index, yet it still counts and carries the
// defaults.
TEST_F(EntityTest, FixtureElements) {
    cEntity* e = load(
        "<Fixtures><F><Setting id_fixture='5' Sensor='1' Density='3' Friction='0.2' Restitution='0.1' "
        "FilterIndexGroup='-2' CategoryBits='4' Radius='8' CenterPos='16 32' ConnectPoint='64 32' vertex_step='3' "
        "IndexScale='0.5' TypeFixture='1'/><Index><P Pos='64 0'/><P Pos='0 64'/></Index></F>"
        "<F><Setting/></F></Fixtures>");
    ASSERT_TRUE(e->m_fixtures);
    ASSERT_EQ(e->m_fixtures->size(), 2u);
    const sIdolFixtureData& f = (*e->m_fixtures)[0];
    EXPECT_EQ(f.m_idFixture, 5);
    EXPECT_TRUE(f.m_sensor);
    EXPECT_FLOAT_EQ(f.m_density, 3);
    EXPECT_EQ(f.m_groupIndex, -2);
    EXPECT_EQ(f.m_categoryBits, 4);
    // MaskBits is absent here, so its default holds even though CategoryBits beside it was given.
    EXPECT_EQ(f.m_maskBits, 16);
    EXPECT_FLOAT_EQ(f.m_radius, 8);
    EXPECT_EQ(f.m_centerPos, eng::Vec2(16, 32));
    // ConnectPoint is divided by 32 but not touched by IndexScale: 64 and 32 give 2 and 1, where
    // the scale of 0.5 would have halved them.
    EXPECT_EQ(f.m_connectPoint, b2Vec2(2, 1));
    EXPECT_EQ(f.m_vertexStep, 3);
    EXPECT_EQ(f.m_typeFixture, 1);
    ASSERT_EQ(f.m_points.size(), 2u);
    // 64 * 0.5 / 32 gives 1, the fixture's own IndexScale being applied before the change to
    // metres.
    EXPECT_EQ(f.m_points[0], b2Vec2(1, 0));
    const sIdolFixtureData& plain = (*e->m_fixtures)[1];
    EXPECT_EQ(plain.m_categoryBits, 8);
    EXPECT_EQ(plain.m_typeFixture, 0);
    // Without a Fixtures element the list itself is absent, not merely empty, so it has to be
    // tested before it is dereferenced.
    EXPECT_FALSE(load("<EntitySetting/>")->m_fixtures);
}

// A dynamic_cast of a null pointer gives null, so the first three rows also fail when no
// controller was made. Kind 3 has no controller, and its row therefore compares the pointer
// itself.
TEST_F(EntityTest, MoveKindMakesItsController) {
    struct Case {
        int kind;
        bool (*is)(cIdolMove*);
    } cases[] = {
        {0, [](cIdolMove* m) { return dynamic_cast<cGravityMove*>(m) != nullptr; }},
        {1, [](cIdolMove* m) { return dynamic_cast<cRandomeMove*>(m) != nullptr; }},
        {2, [](cIdolMove* m) { return dynamic_cast<cPathMove*>(m) != nullptr; }},
        {3, [](cIdolMove* m) { return m == nullptr; }},
    };
    for (const Case& c : cases) {
        cEntity* e = load("<EntitySetting TypeMove='" + std::to_string(c.kind) + "'/>");
        EXPECT_TRUE(c.is(e->m_move.get())) << c.kind;
    }
    cEntity* e = load(
        "<EntitySetting TypeMove='2'/><Move><PathMove SpeedNormal='2' RotateMode='1' RotateSpeed='3'>"
        "<Path><P Pos='0 0'/><P Pos='32 0'/></Path></PathMove></Move>");
    auto* path = dynamic_cast<cPathMove*>(e->m_move.get());
    ASSERT_NE(path, nullptr);
    EXPECT_FLOAT_EQ(path->m_speedNormal, 2);
    EXPECT_TRUE(path->m_rotateMode);
    ASSERT_EQ(path->m_path.size(), 2u);
    // The first target is the second path point, 32 pixels or 1 metre along; the first point is
    // where the run begins.
    EXPECT_EQ(path->m_target, b2Vec2(1, 0));
}

TEST_F(EntityTest, PicturesListsAndJointChildren) {
    cEntity* e = load(
        "<Entity_pic><Picture Texture='game/none.png'/></Entity_pic>"
        "<Picture_List><A><Picture Texture='game/bar.png'/></A><B><Picture/></B></Picture_List>"
        "<AnimateLib><L Name='left'><Picture Texture='game/l.png'/></L><R Name='right'><Picture/></R></AnimateLib>"
        "<EntitySetting TypeEntinity='5'/>"
        "<Joints><C><EntitySetting TypeEntinity='2' JointType='1'/></C><D><EntitySetting/></D></Joints>");
    ASSERT_EQ(e->m_pictureList.size(), 2u);
    EXPECT_EQ(e->m_pictureList[0]->parent(), e->m_picture->sprite);
    ASSERT_EQ(e->m_animateLib.size(), 2u);
    // The lookup goes by the Name attribute, not by the element's tag, which is R here. A name
    // that is not in the library gives null.
    EXPECT_EQ(e->getAnimate("right"), e->m_animateLib[1].m_picture);
    EXPECT_EQ(e->getAnimate("up"), nullptr);
    // A delayed look has no sprite until it is first used.
    EXPECT_EQ(e->m_animateLib[0].m_picture->sprite, nullptr);
    ASSERT_EQ(e->m_jointChildren.size(), 2u);
    EXPECT_EQ(e->m_jointChildren[0]->parent(), e);
    EXPECT_EQ(e->m_jointChildren[0]->m_jointType, 1);
    // A template's children take the class of the parent's kind.
    EXPECT_NE(dynamic_cast<cEnShip*>(e->m_jointChildren[1]), nullptr);
    EXPECT_EQ(e->m_jointChildren[1]->m_type, gocShip);
}
