// The target ship: its strategy moves the body sideways, its life bar shrinks with its life.
#include "entity_fixture.h"
#include "game/entities/en_ship.h"
#include "game/widgets/picture.h"

namespace {

const char* kShip =
    "<Entity_pic><Picture Rect='0 0 200 100'/></Entity_pic>"
    "<Picture_List><Bar><Picture Texture='game/lifebar.png' Rect='0 0 90 12' Pos='50 110'/></Bar></Picture_List>"
    "<EntitySetting Pos='64 320' TypeBody='1'/>";

}  // namespace

TEST_F(EntityTest, ShipLifeBar) {
    cEnShip* ship = static_cast<cEnShip*>(load(kShip, static_cast<cEntity*>(createEntityOfKind(toShip))));
    SpriteUV* bar = ship->m_pictureList[0]->sprite;
    ASSERT_NE(bar, nullptr);
    ship->setShipLife(3);
    ship->pre_work();
    EXPECT_FLOAT_EQ(bar->textureRect().size.width, 90);
    for (int life : {2, 1, 0}) {
        ship->m_life = life;
        ship->updateProgressLife();
        EXPECT_FLOAT_EQ(bar->textureRect().size.width, 30.0f * life) << life;
        EXPECT_FLOAT_EQ(bar->textureRect().size.height, 12);
    }
    cEnShip* single = static_cast<cEnShip*>(load(kShip, static_cast<cEntity*>(createEntityOfKind(toShip))));
    single->setShipLife(1);
    single->pre_work();
    EXPECT_FALSE(single->m_pictureList[0]->isVisible());
    // A ship set up without life gets one.
    single->setShipLife(0);
    single->pre_work();
    EXPECT_EQ(single->m_life, 1);
}

TEST_F(EntityTest, ShipFollowsItsStrategy) {
    cEnShip* ship = static_cast<cEnShip*>(load(kShip, static_cast<cEntity*>(createEntityOfKind(toShip))));
    ship->create_phisic_obj(world.get());
    sStrategicRotate cruise;
    cruise.m_type = 1;
    cruise.m_direction = 1;
    cruise.m_speed = 3;
    cruise.m_timeRotate = 100;
    ship->m_strategic.m_steps = {cruise};
    ship->m_direction = -1;
    ship->pre_work();
    float dt = 0.5f;
    for (int i = 0; i < 4; ++i) ship->math_move(dt);
    // 3 m/s to the left for two seconds; the height and angle stay.
    EXPECT_NEAR(ship->getBody()->GetPosition().x, 2 - 6, 1e-4f);
    EXPECT_FLOAT_EQ(ship->getBody()->GetPosition().y, 10);
    ship->updatePicturePos(eng::Rect(-1000, 0, 3000, 2000));
    EXPECT_NEAR(ship->m_picture->sprite->position().x, -128, 1e-2f);
}

// Box2D sees no speed on a ship moved by its strategy; a ship that sails on must still carry
// what hangs on it, and one that stops may rest with it.
TEST_F(EntityTest, ShipCarriesItsPickups) {
    const std::string ship =
        std::string(kShip) + squareIndex("EntityIndex", 64) +
        "<Joints><Coin>"
        "<Entity_pic><Picture Rect='0 0 48 48'/></Entity_pic>"
        "<EntitySetting TypeBody='2' TypeFixture='1' Radius='22' Density='0.4' IdBody='1' JointType='8'/>"
        "<JointSetting LocalAnchorA='32 96' LocalAnchorB='0 0' ConnectIdBody='0'/>"
        "</Coin></Joints>";
    cEnShip* s = static_cast<cEnShip*>(load(ship, static_cast<cEntity*>(createEntityOfKind(toShip))));
    s->create_phisic_obj(world.get());
    sStrategicRotate cruise;
    cruise.m_type = 1;
    cruise.m_direction = 1;
    cruise.m_speed = 3;
    cruise.m_timeRotate = 100;
    s->m_strategic.m_steps = {cruise};
    s->pre_work();
    b2Body* coin = s->m_jointChildren[0]->getBody();
    const b2Vec2 hold = coin->GetPosition() - s->getBody()->GetPosition();
    auto sail = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            world->Step(1.0f / 60, 10, 10);
            float dt = 1.0f / 60;
            s->math_move(dt);
        }
    };
    sail(180);
    // Three seconds at 3 m/s: nine metres sailed, the coin still on its mast.
    EXPECT_NEAR(s->getBody()->GetPosition().x, 2 + 9, 0.1f);
    b2Vec2 now = coin->GetPosition() - s->getBody()->GetPosition();
    EXPECT_NEAR(now.x, hold.x, 0.1f);
    EXPECT_NEAR(now.y, hold.y, 0.1f);
    // Stopped, the ship and its coin may fall asleep together, the coin where it belongs.
    s->m_strategic.m_steps[0].m_speed = 0;
    sail(120);
    EXPECT_FALSE(s->getBody()->IsAwake());
    now = coin->GetPosition() - s->getBody()->GetPosition();
    EXPECT_NEAR(now.x, hold.x, 0.1f);
    EXPECT_NEAR(now.y, hold.y, 0.1f);
}

// A ship is gone once its picture has wholly passed the far edge for its direction: past 750 on
// the right, past 50 pixels beyond the left edge on the left.
TEST_F(EntityTest, ShipLeavesPastTheFarEdge) {
    struct Case {
        int direction;
        float originX;
        bool gone;
    };
    // The picture is 200 wide and stands on its bottom-left corner.
    const Case cases[] = {{1, 700, false},   {1, 750, false},   {1, 751, true},   {1, -300, false},
                          {-1, -240, false}, {-1, -250, false}, {-1, -251, true}, {-1, 1050, false}};
    for (const Case& c : cases) {
        cEnShip* ship = static_cast<cEnShip*>(load(kShip, static_cast<cEntity*>(createEntityOfKind(toShip))));
        ship->m_position = eng::Vec2(c.originX, 320);
        ship->create_phisic_obj(world.get());
        ship->m_direction = c.direction;
        EXPECT_EQ(ship->hasLeftScreen(), c.gone) << c.direction << " at " << c.originX;
    }
}
