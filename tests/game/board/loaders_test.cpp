// The board file, the game library and the level file read into the board's records.
#include "board_fixture.h"
#include "game/entities/entity.h"
#include "game/widgets/picture.h"

namespace {

// The markup that the library tests below use for an entity that loads: a picture and an empty
// settings element, which leaves the settings at their defaults.
const char* kEntity = "<Entity_pic><Picture Texture='game/none.png'/></Entity_pic><EntitySetting/>";

}  // namespace

// Loads the points template, the break patterns and the horizon from one board file, then checks
// the play layer and the drawing order of the board.
TEST_F(BoardTest, BoardFile) {
    board->loadBoardFile(
        parse("<Points><Picture ZSort='9'/></Points>"
              "<Broken>"
              "<P1><A><up><p Pos='0 370'/><p Pos='185 370'/></up><dwn><p Pos='0 0'/><p Pos='370 0'/></dwn></A>"
              "<B><up><p Pos='0 10'/></up></B></P1>"
              "<P2><A><up><p Pos='0 1'/></up><dwn><p Pos='0 0'/></dwn></A></P2>"
              "</Broken>"
              "<Horizont><Entity_pic><Picture Texture='game/none.png'/></Entity_pic>"
              "<EntitySetting Pos='0 1300' TypeBody='0'/><EntityIndex><p Pos='0 0'/><p Pos='750 0'/><p Pos='750 20'/>"
              "<p Pos='0 20'/></EntityIndex></Horizont>"));
    ASSERT_NE(board->m_pointsTemplate, nullptr);
    // The template is kept hidden, as it is a model and not something on show.
    EXPECT_FALSE(board->m_pointsTemplate->isVisible());
    EXPECT_EQ(board->m_pointsTemplate->ZSort, 9);
    // The piece without a lower outline cannot be cut and is left out of its pattern.
    ASSERT_EQ(board->m_broken.size(), 2u);
    ASSERT_EQ(board->m_broken[0].m_pieces.size(), 1u);
    const sBroken& piece = board->m_broken[0].m_pieces[0];
    // Outline points are divided by 370 into fractions of the picture: 185 becomes 0.5 and 370
    // becomes 1.
    EXPECT_EQ(piece.m_up[1], eng::Vec2(0.5f, 1.0f));
    EXPECT_EQ(piece.m_dwn[1], eng::Vec2(1.0f, 0));
    ASSERT_NE(board->m_horizont, nullptr);
    EXPECT_EQ(board->m_horizont->m_type, gocHorizon);
    ASSERT_NE(board->m_horizont->getBody(), nullptr);
    // The type has to be reachable from the fixture through its record as well as from the entity,
    // since physics code starts from fixtures.
    EXPECT_EQ(recordOf(board->m_horizont->getBody()->GetFixtureList())->m_type, gocHorizon);
    // Positions in the file are in pixels and the physics world uses 32 pixels to a unit, so 1300
    // becomes 40.625.
    EXPECT_EQ(board->m_horizont->getBody()->GetPosition().y, 1300 / 32.0f);
    ASSERT_NE(board->getPlayLayer(), nullptr);
    EXPECT_EQ(board->getPlayLayer()->parent(), board);
    EXPECT_EQ(board->getPlayLayer()->globalZOrder(), 1);
    EXPECT_EQ(board->globalZOrder(), 10);
}

// Reads one piece by itself. A point without Pos still counts and lands at (0, 0), and a missing
// lower outline leaves that list empty. Dropping such a piece is left to the board file loader,
// not done here.
TEST_F(BoardTest, PiecesRead) {
    pugi::xml_document d;
    d.load_string("<A><up><p Pos='185 370'/><p/></up></A>");
    cXmlNode n(d.first_child());
    sBroken piece;
    piece.loadFromXML(&n);
    ASSERT_EQ(piece.m_up.size(), 2u);
    EXPECT_EQ(piece.m_up[0], eng::Vec2(0.5f, 1.0f));
    EXPECT_EQ(piece.m_up[1], eng::Vec2(0, 0));
    EXPECT_TRUE(piece.m_dwn.empty());
}

// Reads the whole library in one go: shields, the sword template, sword pictures, strategies and
// sounds. Entries keep the order of the file, which matters because the lookups fall back to the
// first one.
TEST_F(BoardTest, GameLibrary) {
    board->loadGameLib(parse(
        std::string("<Shields>") + "<S Name='sloop' Points='25'>" + kEntity +
        "</S>"
        "<S Name='brig'>" +
        kEntity +
        "</S>"
        "<S Name='ghost'><EntitySetting/></S>"
        "</Shields>"
        "<Sword_idol>" +
        kEntity +
        "</Sword_idol>"
        "<SwordsPic><A Name='gold'><Picture Texture='game/none.png'/></A><B Name='iron'><Picture/></B></SwordsPic>"
        "<Strategic>"
        "<S Name='cruise'><Step Type='1' Dir='1' Speed='10' RSpeed='4' TimeStart='1' TimeRotate='2' TimeEnd='3' "
        "TimeWait='4' RTimeStart='5' RTimeRotate='6' RTimeEnd='7'/><Step Dir='-1'/></S>"
        "<S Name='empty'/>"
        "</Strategic>"
        "<SoundLib><A Name='hit'><Sound file='sounds/hit.wav'/></A><B Name='coins'><Sound file='sounds/coins.wav' "
        "loop='1'/></B></SoundLib>"));
    // A shield without a picture is left out.
    ASSERT_EQ(board->m_shields.size(), 2u);
    EXPECT_EQ(board->m_shields[0].m_name, "sloop");
    EXPECT_EQ(board->m_shields[0].m_points, 25);
    // This shield gives no Points, so it gets the default of 10.
    EXPECT_EQ(board->m_shields[1].m_points, 10);
    EXPECT_EQ(board->m_shields[1].m_entity->parent(), board->getPlayLayer());
    // A library shield is a template, so it has a place in the play layer but no body in the
    // physics world.
    EXPECT_EQ(board->m_shields[1].m_entity->getBody(), nullptr);
    ASSERT_NE(board->m_swordTemplate, nullptr);
    EXPECT_FALSE(board->m_swordTemplate->isVisible());
    ASSERT_EQ(board->m_swordPics.size(), 2u);
    // The entry is kept although its Picture names no texture; having the element is enough.
    EXPECT_EQ(board->m_swordPics[1].m_name, "iron");
    EXPECT_FALSE(board->m_swordPics[0].m_picture->isVisible());
    // The strategy without steps is left out; speeds are scaled, bounds are not.
    ASSERT_EQ(board->m_strategics.size(), 1u);
    const sStrategicLib& s = board->m_strategics[0];
    EXPECT_EQ(s.m_name, "cruise");
    ASSERT_EQ(s.m_steps.size(), 2u);
    const sStrategicRotate& a = s.m_steps[0];
    EXPECT_EQ(a.m_type, 1);
    EXPECT_EQ(a.m_direction, 1);
    // Speed is multiplied by 0.3, so 10 in the file becomes 3. The random bound on the next line
    // stays at the 4 that was written.
    EXPECT_FLOAT_EQ(a.m_speed, 3);
    EXPECT_FLOAT_EQ(a.m_randSpeed, 4);
    EXPECT_FLOAT_EQ(a.m_timeStart, 1);
    EXPECT_FLOAT_EQ(a.m_timeRotate, 2);
    EXPECT_FLOAT_EQ(a.m_timeEnd, 3);
    EXPECT_FLOAT_EQ(a.m_timeWait, 4);
    EXPECT_FLOAT_EQ(a.m_randStart, 5);
    EXPECT_FLOAT_EQ(a.m_randRotate, 6);
    EXPECT_FLOAT_EQ(a.m_randEnd, 7);
    // The second step gives just a direction, so its type falls back to 0.
    EXPECT_EQ(s.m_steps[1].m_type, 0);
    EXPECT_EQ(s.m_steps[1].m_direction, -1);
    ASSERT_EQ(board->m_sounds.size(), 2u);
    EXPECT_EQ(board->m_sounds[1].m_name, "coins");
    EXPECT_EQ(board->m_sounds[1].m_sound.m_file, "sounds/coins.wav");
    EXPECT_TRUE(board->m_sounds[1].m_sound.m_loop);
}

// An unknown name gives the first entry, and an empty list gives a null pointer. The index lookup
// gives 0 in both cases, so 0 does not prove that an entry exists and the list has to be checked
// before indexing.
TEST_F(BoardTest, LookupsFallBackToTheFirstEntry) {
    EXPECT_EQ(board->findShield("x"), nullptr);
    EXPECT_EQ(board->findStrategic("x"), nullptr);
    EXPECT_EQ(board->findSound("x"), nullptr);
    EXPECT_EQ(board->findSwordPic("x"), nullptr);
    EXPECT_EQ(board->findSoundIndex("x"), 0);
    board->m_sounds.resize(3);
    // Two entries share a name to show that the first match wins, at index 1. Names are compared
    // with case, so "WOW" matches neither and falls back to entry 0.
    board->m_sounds[1].m_name = "wow";
    board->m_sounds[2].m_name = "wow";
    EXPECT_EQ(board->findSoundIndex("wow"), 1);
    EXPECT_EQ(board->findSound("wow"), &board->m_sounds[1]);
    EXPECT_EQ(board->findSound("WOW"), &board->m_sounds[0]);
}

// Reads levels, their variants, the ship lines and the skins of a ship. Levels for the main menu
// use the same layout but go into a list of their own.
TEST_F(BoardTest, LevelFile) {
    const char* levels =
        "<Levels>"
        "<L><V CountTorpedo='9' CountEnemy='4'>"
        "<Ship Dir='-1' RandDir='1' CountShip='3' WMinTime='2' WMaxTime='3' WStartTime='1.5' Enemy='4' "
        "RandPosX='100 400' Skin_0='sloop' Strategic_0='cruise' Life_0='2' Line_0='3' Skin_1='brig' Life_1='1' "
        "Line_1='1' Skin_3='lost'/>"
        "<Ship Skin_0='sloop'/>"
        "<Ship Skin_1='unreachable'/>"
        "</V><V/></L>"
        "<L/>"
        "</Levels>"
        "<MainMenuLevels><L><V CountEnemy='1'><Ship Skin_0='brig' WStartTime='2'/></V></L></MainMenuLevels>";
    // Loading twice shows that the lists are replaced, not added to; otherwise two levels would be
    // found below. The snippet is parsed again for each pass, as parse replaces the previous node.
    for (int pass = 0; pass < 2; ++pass) board->loadLevels(parse(levels));
    // The level without variants and the ship line without a first skin are left out.
    ASSERT_EQ(board->m_levels.size(), 1u);
    // The second variant is an empty element and is still kept, unlike a level with no variants.
    ASSERT_EQ(board->m_levels[0].m_variants.size(), 2u);
    const sLevelVariant& v = board->m_levels[0].m_variants[0];
    EXPECT_EQ(v.m_countTorpedo, 9);
    EXPECT_EQ(v.m_countEnemy, 4);
    ASSERT_EQ(v.m_ships.size(), 2u);
    const sLevelShip& s = v.m_ships[0];
    EXPECT_EQ(s.m_dir, -1);
    EXPECT_TRUE(s.m_randDir);
    EXPECT_EQ(s.m_countShip, 3);
    EXPECT_EQ(s.m_wMinTime, 2);
    EXPECT_EQ(s.m_wMaxTime, 3);
    EXPECT_FLOAT_EQ(s.m_wStartTime, 1.5f);
    EXPECT_EQ(s.m_enemy, 4);
    EXPECT_EQ(s.m_randPosX, eng::Vec2(100, 400));
    // The spawn state is prepared while loading: no ship has been spawned, and the first is due at
    // WStartTime, here 1.5.
    EXPECT_EQ(s.m_data.m_spawned, 0);
    EXPECT_FLOAT_EQ(s.m_data.m_next, 1.5f);
    // Skins stop at the first missing number.
    ASSERT_EQ(s.m_skins.size(), 2u);
    EXPECT_EQ(s.m_skins[0].m_shield, "sloop");
    EXPECT_EQ(s.m_skins[0].m_strategic, "cruise");
    EXPECT_EQ(s.m_skins[0].m_life, 2);
    EXPECT_EQ(s.m_skins[0].m_line, 3);
    // A skin may leave out its strategy, which is then an empty name and no reason to drop the
    // skin.
    EXPECT_EQ(s.m_skins[1].m_strategic, "");
    // Without RandPosX the range is (0, 0), and without Enemy the number is 0.
    EXPECT_EQ(v.m_ships[1].m_randPosX, eng::Vec2(0, 0));
    EXPECT_EQ(v.m_ships[1].m_enemy, 0);
    ASSERT_EQ(board->m_mainMenuLevels.size(), 1u);
    EXPECT_FLOAT_EQ(board->m_mainMenuLevels[0].m_variants[0].m_ships[0].m_data.m_next, 2);
}

TEST_F(BoardTest, SkinsBeyondTheWaveLinesAreLeftOut) {
    // Four wave lines make 0 to 3 the valid numbers. They have to exist before the levels are
    // loaded, because the loader checks each skin's line against them.
    board->m_waves.resize(4);
    board->loadLevels(
        parse("<Levels><L><V><Ship Skin_0='a' Line_0='3' Skin_1='b' Line_1='4' Skin_2='c' Line_2='-1'/>"
              "<Ship Skin_0='d' Line_0='9'/></V></L></Levels>"));
    ASSERT_EQ(board->m_levels.size(), 1u);
    const sLevelVariant& v = board->m_levels[0].m_variants[0];
    ASSERT_EQ(v.m_ships.size(), 1u);
    ASSERT_EQ(v.m_ships[0].m_skins.size(), 1u);
    EXPECT_EQ(v.m_ships[0].m_skins[0].m_shield, "a");
    EXPECT_NE(board->waveLine(3), nullptr);
    EXPECT_EQ(board->waveLine(4), nullptr);
}

// Maps the kind numbers 1 to 5 to entity types. Numbers just outside that range, 0 and 6, give a
// null pointer, so callers with a number from data have to check the result.
TEST_F(BoardTest, EntityKinds) {
    struct Case {
        int kind;
        int code;
    } cases[] = {{1, gocSword}, {2, gocCoin}, {3, gocDiamond}, {4, gocHeart}, {5, gocShip}};
    for (const Case& c : cases) {
        cEntity* e = board->createEntinityByType(c.kind);
        ASSERT_NE(e, nullptr) << c.kind;
        EXPECT_EQ(e->m_type, c.code);
        // Creating an entity does not put it into the physics world; its body is made in a
        // separate step.
        EXPECT_EQ(e->getBody(), nullptr);
    }
    EXPECT_EQ(board->createEntinityByType(5)->m_maskBits, 16);
    EXPECT_EQ(board->createEntinityByType(0), nullptr);
    EXPECT_EQ(board->createEntinityByType(6), nullptr);
    ASSERT_NE(board->getWorld(), nullptr);
    // Gravity pulls down the y axis, in world units and not in pixels.
    EXPECT_EQ(board->getWorld()->GetGravity(), b2Vec2(0, -20));
    EXPECT_TRUE(board->getWorld()->GetAllowSleeping());
    // The board registers itself as the single shared instance, which code without a pointer to it
    // can use.
    EXPECT_EQ(cSingleton<cBoard>::m_this, board);
}
