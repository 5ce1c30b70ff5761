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
