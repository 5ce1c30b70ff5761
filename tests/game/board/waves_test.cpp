// Waves: emitters release targets at their times and from their sides, each target made from a
// random skin of its line; bad lines and skins leave the board standing.
#include <climits>
#include <cstdlib>
#include <vector>

#include "board_fixture.h"
#include "game/entities/en_ship.h"
#include "game/widgets/picture.h"

namespace {

// Two ship looks (one carrying a coin on a mast near its stern end and a life bar) and two
// strategies; the board makes targets from these.
const char* kLibrary =
    "<Shields>"
    "<Shield Name='sloop' Points='10'>"
    "<Entity_pic><Picture Texture='game/ship_sloop.png' Rect='0 0 220 180'/></Entity_pic>"
    "<Picture_List><Bar><Picture Texture='game/lifebar.png' Rect='0 0 100 12' Pos='20 200' Anchor='0 0.5' "
    "ZSort='2'/></Bar></Picture_List>"
    "<AnimateLib><Left Name='left'><Picture Texture='game/ship_sloop.png' Rect='0 0 220 180'/></Left>"
    "<Right Name='right'><Picture Texture='game/ship_sloop.png' Rect='0 0 220 180'/></Right></AnimateLib>"
    "<EntitySetting Pos='0 -40' TypeBody='1' TypeEntinity='5' GravityScale='0' FixRotation='1'/>"
    "<EntityIndex><P Pos='10 0'/><P Pos='200 0'/><P Pos='200 60'/><P Pos='10 60'/></EntityIndex>"
    "<Joints><Coin>"
    "<Entity_pic><Picture Texture='game/coin.png' Rect='0 0 48 48' ZSort='1'/></Entity_pic>"
    "<EntitySetting TypeEntinity='2' TypeBody='2' TypeFixture='1' Radius='22' Density='0.4' GravityScale='1' "
    "IdBody='1' JointType='8'/>"
    "<JointSetting LocalAnchorA='180 170' LocalAnchorB='0 0' ConnectIdBody='0'/>"
    "</Coin></Joints>"
    "</Shield>"
    "<Shield Name='skiff' Points='5'>"
    "<Entity_pic><Picture Texture='game/ship_skiff.png' Rect='0 0 180 140'/></Entity_pic>"
    "<EntitySetting Pos='0 -34' TypeBody='1' TypeEntinity='5'/>"
    "<EntityIndex><P Pos='10 0'/><P Pos='170 0'/><P Pos='170 50'/><P Pos='10 50'/></EntityIndex>"
    "</Shield>"
    "</Shields>"
    "<Strategic>"
    "<Strategy Name='cruise'><Step Type='1' Dir='1' Speed='10' TimeStart='0' TimeRotate='100'/></Strategy>"
    "<Strategy Name='wait'><Step Type='0' Dir='1' TimeWait='100'/></Strategy>"
    "</Strategic>";

class WavesTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        srand48(7);
        board->loadGameLib(parse(kLibrary));
        // Ten wave lines as the HUD's water rows lay them out.
        for (int i = 0; i < 10; ++i) board->m_waves.push_back(sWaves{1000 - 25 * i - 2 * i * i, i * (25 + 2 * i) - 11});
    }

    // One level of one variant holding these ship lines; the stage starts.
    void stage(const std::string& ships, int countEnemy = 3) {
        board->loadLevels(parse("<Levels><Level><Variant CountTorpedo='10' CountEnemy='" + std::to_string(countEnemy) +
                                "'>" + ships + "</Variant></Level></Levels>"));
        ASSERT_EQ(board->m_levels.size(), 1u);
        restart();
    }

    void restart() {
        board->destroyAllLive();
        board->m_stage = 0;
        board->m_variant = 0;
        board->addNewLevelShips();
    }

    std::vector<cEnShip*> ships() const {
        std::vector<cEnShip*> out;
        for (cIdol* idol : board->m_live)
            if (idol->m_type == gocShip) out.push_back(static_cast<cEnShip*>(idol));
        return out;
    }

    // Runs the emitters for `seconds` of frames; the play time of each release.
    std::vector<float> emit(float seconds, float dt = 1.0f / 60) {
        std::vector<float> times;
        float t = 0;
        for (int frame = 0; frame * dt < seconds; ++frame) {
            size_t before = board->m_live.size();
            t += dt;
            board->updateEmitterShips(dt);
            for (size_t i = before; i < board->m_live.size(); ++i) times.push_back(t);
        }
        return times;
    }

    float bodyX(cEnShip* s) const { return s->getBody()->GetPosition().x * 32; }
};

TEST_F(WavesTest, LineReleasesAtItsWaitsAndNoMore) {
    stage(
        "<Ship Enemy='1' Dir='1' CountShip='3' WMinTime='2' WMaxTime='1' WStartTime='1.5' Skin_0='sloop' "
        "Strategic_0='cruise' Life_0='2' Line_0='4'/>");
    std::vector<float> times = emit(12);
    ASSERT_EQ(times.size(), 3u);
    // Each at the first frame that reaches its wait, counted from the frame of the last release:
    // about 1.5, 3.5 and 5.5 s.
    const float frame = 1.0f / 60;
    EXPECT_GE(times[0], 1.5f - 1e-3f);
    EXPECT_LE(times[0], 1.5f + 1.5f * frame);
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_GE(times[i] - times[i - 1], 2 - 1e-3f) << i;
        EXPECT_LE(times[i] - times[i - 1], 2 + 1.5f * frame) << i;
    }
    EXPECT_EQ(board->currentVariant()->m_ships[0].m_data.m_spawned, 3);
    EXPECT_EQ(board->m_targetsLeft, 3);

    // Each target as its skin and line say: life, points, height, drawing order.
    cEnShip* s = ships()[0];
    EXPECT_EQ(s->m_life, 2);
    EXPECT_EQ(s->m_reward, 2 * 10);
    EXPECT_EQ(s->m_shipKind, 1);
    EXPECT_EQ(s->m_strategic.m_name, "cruise");
    EXPECT_NEAR(s->getBody()->GetPosition().y * 32, board->m_waves[4].m_y - 40, 1e-3f);
    EXPECT_EQ(s->m_picture->sprite->globalZOrder(), float(board->m_waves[4].m_zOrder));

    // A new stage starts the line again.
    restart();
    EXPECT_EQ(emit(12).size(), 3u);
}

TEST_F(WavesTest, RandomSideIsDrawnOncePerStage) {
    stage(
        "<Ship Enemy='1' Dir='1' RandDir='1' CountShip='6' WMinTime='0' WMaxTime='0' WStartTime='0' Skin_0='sloop' "
        "Strategic_0='cruise' Life_0='1' Line_0='2'/>");
    int fromLeft = 0, fromRight = 0;
    for (int round = 0; round < 20; ++round) {
        restart();
        emit(0.5f);
        std::vector<cEnShip*> made = ships();
        ASSERT_EQ(made.size(), 6u);
        for (cEnShip* s : made) EXPECT_EQ(s->m_direction, made[0]->m_direction);
        (made[0]->m_direction > 0 ? fromLeft : fromRight)++;
    }
    EXPECT_GT(fromLeft, 0);
    EXPECT_GT(fromRight, 0);
}

TEST_F(WavesTest, BonusLineWithRandomSideMakesAboutThreeInTen) {
    stage(
        "<Ship Enemy='3' Dir='1' RandDir='1' CountShip='10' WMinTime='0' WMaxTime='0' WStartTime='0' Skin_0='skiff' "
        "Strategic_0='cruise' Life_0='1' Line_0='2'/>");
    int made = 0;
    const int rounds = 40;
    for (int round = 0; round < rounds; ++round) {
        restart();
        emit(0.5f);
        EXPECT_EQ(board->currentVariant()->m_ships[0].m_data.m_spawned, 10);
        made += int(ships().size());
    }
    EXPECT_NEAR(double(made) / (10 * rounds), 0.3, 0.08);
}

// Direction 0 enters on the left and sails right, shown mirrored; -1 enters on the right as drawn.
TEST_F(WavesTest, SideOfEntryAndLook) {
    struct Case {
        int dir;
        float startX;
        bool flipped;
    };
    for (Case c : {Case{0, -300, true}, Case{1, -300, true}, Case{-1, 1050, false}}) {
        stage("<Ship Enemy='1' Dir='" + std::to_string(c.dir) +
              "' CountShip='1' WMinTime='1' WMaxTime='1' WStartTime='0' Skin_0='sloop' Strategic_0='cruise' Life_0='1' "
              "Line_0='3'/>");
        emit(0.1f);
        ASSERT_EQ(ships().size(), 1u) << c.dir;
        cEnShip* s = ships()[0];
        EXPECT_FLOAT_EQ(bodyX(s), c.startX) << c.dir;
        EXPECT_EQ(s->m_picture->sprite->isFlippedX(), c.flipped) << c.dir;
        float x0 = bodyX(s);
        for (int i = 0; i < 30; ++i) {
            float dt = 1.0f / 60;
            s->math_move(dt);
        }
        EXPECT_EQ(bodyX(s) > x0, c.dir >= 0) << c.dir;
    }
}

TEST_F(WavesTest, KindFourStartsInItsRange) {
    stage(
        "<Ship Enemy='4' Dir='-1' CountShip='200' WMinTime='0' WMaxTime='0' WStartTime='0' RandPosX='100 400' "
        "Skin_0='skiff' Strategic_0='wait' Life_0='1' Line_0='1'/>");
    emit(4);
    ASSERT_EQ(ships().size(), 200u);
    float low = 1e9f, high = -1e9f;
    for (cEnShip* s : ships()) {
        float x = bodyX(s);
        EXPECT_EQ(x, float(int(x)));
        low = std::min(low, x);
        high = std::max(high, x);
    }
    EXPECT_GE(low, 100);
    EXPECT_LE(high, 499);
    EXPECT_LT(low, 150);
    EXPECT_GT(high, 450);
}

// Content the loaders would drop, put straight into the board, and names the library lacks: the
// emitters neither divide by zero nor crash, and every target that can be made is made.
// Numbers from content at int's end stop there: the next wait stays an age away instead of
// wrapping to a release every frame, the reward is the most a ship can give, the score holds.
TEST_F(WavesTest, HugeContentNumbersSaturate) {
    stage(
        "<Ship Enemy='1' Dir='1' CountShip='3' WMinTime='2147483647' WMaxTime='2147483647' WStartTime='0' "
        "Skin_0='sloop' Strategic_0='cruise' Life_0='2147483647' Line_0='4'/>");
    EXPECT_EQ(emit(2).size(), 1u);
    ASSERT_EQ(ships().size(), 1u);
    EXPECT_EQ(ships()[0]->m_reward, INT_MAX);
    board->m_score = INT_MAX - 5;
    board->addPoints(eng::Vec2(100, 100), ships()[0]->m_reward, eng::Color3B(255, 255, 255));
    EXPECT_EQ(board->m_score, INT_MAX);
}

TEST_F(WavesTest, BadLinesAndSkinsLeaveTheBoardStanding) {
    sStrategicLib empty;
    empty.m_name = "empty";
    board->m_strategics.push_back(empty);
    stage(
        "<Ship Enemy='1' Dir='-1' CountShip='1' WMinTime='0' WMaxTime='0' WStartTime='0' Skin_0='sloop' "
        "Strategic_0='cruise' Life_0='1' Line_0='0'/>");
    sLevelVariant& v = *board->currentVariant();
    sLevelShip line = v.m_ships[0];
    auto withSkin = [&](const char* shield, const char* strategy, int wave) {
        sLevelShip l = line;
        l.m_skins = {sLevelShipSkins{strategy, shield, 1, wave}};
        return l;
    };
    sLevelShip noSkins = line;
    noSkins.m_skins.clear();
    sLevelShip narrowKindFour = line;
    narrowKindFour.m_enemy = 4;
    narrowKindFour.m_randPosX = eng::Vec2(120, 0.5f);
    sLevelShip negativeWaits = line;
    negativeWaits.m_wMaxTime = -3;
    v.m_ships = {noSkins,
                 narrowKindFour,
                 negativeWaits,
                 withSkin("sloop", "cruise", 99),
                 withSkin("sloop", "cruise", -1),
                 withSkin("galleon", "cruise", 3),
                 withSkin("sloop", "no such", 3),
                 withSkin("sloop", "empty", 3)};
    restart();
    emit(1);
    std::vector<cEnShip*> made = ships();
    ASSERT_EQ(made.size(), v.m_ships.size() - 1);
    EXPECT_FLOAT_EQ(bodyX(made[0]), 120);
    // A line the HUD lacks is taken as its nearest line.
    EXPECT_NEAR(made[2]->getBody()->GetPosition().y * 32, board->m_waves.back().m_y - 40, 1e-3f);
    EXPECT_NEAR(made[3]->getBody()->GetPosition().y * 32, board->m_waves.front().m_y - 40, 1e-3f);
    // Names not in the library take entry 0; a strategy without steps still sails across.
    EXPECT_EQ(made[4]->m_reward, 10);
    EXPECT_EQ(made[5]->m_strategic.m_name, "cruise");
    ASSERT_FALSE(made[6]->m_strategic.m_steps.empty());
    float x0 = bodyX(made[6]);
    for (int i = 0; i < 60; ++i) {
        float dt = 1.0f / 60;
        made[6]->math_move(dt);
    }
    EXPECT_LT(bodyX(made[6]), x0);

    // Without wave lines at all (a board without HUD) the target sails at its template's height.
    board->m_waves.clear();
    board->addNewShip(v.m_ships[3]);
    EXPECT_NEAR(ships().back()->getBody()->GetPosition().y * 32, -40, 1e-3f);
}

// An enemy that sails off the far edge costs one life once and is queued for removal once;
// a decoy that does so costs nothing.
TEST_F(WavesTest, EscapeCostsOneLifeOnce) {
    for (int kind : {1, 2}) {
        stage("<Ship Enemy='" + std::to_string(kind) +
                  "' Dir='-1' CountShip='1' WMinTime='0' WMaxTime='0' WStartTime='0' Skin_0='skiff' "
                  "Strategic_0='cruise' Life_0='1' Line_0='3'/>",
              5);
        board->m_status = bsPlay;
        board->m_lives = 3;
        emit(0.1f);
        ASSERT_EQ(ships().size(), 1u);
        cEnShip* s = ships()[0];
        // 1050 to past -50 - 180: about 1,300 pixels at 96 pixels a second.
        int framesToLeave = 0;
        for (int i = 0; i < 60 * 20; ++i) {
            float dt = 1.0f / 60;
            s->math_move(dt);
            if (!s->m_gone) framesToLeave = i + 1;
        }
        EXPECT_TRUE(s->m_gone) << kind;
        EXPECT_NEAR(framesToLeave / 60.0f, (1050 + 50 + 180) / 96.0f, 0.5f) << kind;
        EXPECT_EQ(board->m_lives, kind == 1 ? 2 : 3) << kind;
        EXPECT_EQ(std::count(board->m_deleteList.begin(), board->m_deleteList.end(), s), 1) << kind;
        board->cleanUp();
    }
}

// The packaged brig carries a coin at its bow and a diamond hanging from it: sailing right it is
// drawn mirrored, and both sit at the bow of the picture as shown, as does the life bar.
TEST_F(WavesTest, MirroredShipKeepsItsPickupsWhereThePictureShowsThem) {
    board->m_shields.clear();
    board->loadGameLibFromXML("levels/g_lib.xml");
    sLevelShip line;
    line.m_enemy = 1;
    line.m_skins = {sLevelShipSkins{"cruise", "brig", 3, 4}};
    struct Look {
        float coinX, diamondX, barMiddle, width;
    };
    auto look = [&](int dir) {
        line.m_dir = dir;
        board->addNewShip(line);
        cEnShip* s = ships().back();
        for (int i = 0; i < 120; ++i) {
            board->getWorld()->Step(1.0f / 60, 10, 10);
            float dt = 1.0f / 60;
            s->math_move(dt);
        }
        float origin = bodyX(s);
        cPicture* bar = s->m_pictureList[0];
        float barWidth = bar->sprite->contentSize().width;
        return Look{s->m_jointChildren[0]->getBody()->GetPosition().x * 32 - origin,
                    s->m_jointChildren[1]->getBody()->GetPosition().x * 32 - origin,
                    bar->sprite->position().x + barWidth * (0.5f - bar->sprite->anchorPoint().x),
                    s->m_picture->sprite->contentSize().width};
    };
    Look asDrawn = look(-1), mirrored = look(1);
    ASSERT_FLOAT_EQ(asDrawn.width, 260);
    EXPECT_LT(asDrawn.coinX, 40);
    EXPECT_NEAR(mirrored.coinX, asDrawn.width - asDrawn.coinX, 2);
    EXPECT_NEAR(mirrored.diamondX, asDrawn.width - asDrawn.diamondX, 4);
    EXPECT_NEAR(mirrored.barMiddle, asDrawn.width - asDrawn.barMiddle, 1e-3f);
    // The template the next ship is copied from is left as it was.
    cEntity* brig = board->findShield("brig")->m_entity;
    EXPECT_NEAR(brig->m_jointChildren[0]->m_localAnchorA.x * 32, 6, 1e-3f);
    EXPECT_NEAR((*brig->m_points)[0].x * 32, 21, 1e-3f);
}

}  // namespace
