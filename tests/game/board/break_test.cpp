// Breaking: pieces cut out of the region of the texture a picture shows, flying, spinning and
// fading on the board's clock; swords in flight fly off whole.
#include <cstdlib>
#include <vector>

#include "board_fixture.h"
#include "game/board/broken_piece.h"
#include "game/entities/en_knife.h"
#include "game/widgets/picture.h"

namespace {

sBroken pieceOf(std::vector<eng::Vec2> up, std::vector<eng::Vec2> down) {
    sBroken piece;
    piece.m_up = std::move(up);
    piece.m_dwn = std::move(down);
    return piece;
}

TEST(BrokenPiece, StripBetweenTheOutlines) {
    struct Case {
        size_t up, down;
        size_t vertices, indices;
    };
    // n points a side give 2n vertices and 2n - 2 triangles; unequal sides go as far as the shorter.
    for (Case c : {Case{1, 1, 2, 0}, Case{2, 2, 4, 6}, Case{3, 3, 6, 12}, Case{4, 2, 4, 6}, Case{2, 5, 4, 6},
                   Case{0, 3, 0, 0}}) {
        std::vector<eng::Vec2> up, down;
        for (size_t i = 0; i < c.up; ++i) up.push_back(eng::Vec2(float(i) / 4, 1));
        for (size_t i = 0; i < c.down; ++i) down.push_back(eng::Vec2(float(i) / 4, 0));
        eng::PolygonInfo info = brokenPiecePolygon(pieceOf(up, down), eng::Rect(0, 0, 100, 100), eng::Size(100, 100),
                                                   false, false);
        EXPECT_EQ(info.vertices.size(), c.vertices) << c.up << "/" << c.down;
        EXPECT_EQ(info.indices.size(), c.indices) << c.up << "/" << c.down;
    }
    eng::PolygonInfo quad = brokenPiecePolygon(pieceOf({{0, 1}, {1, 1}}, {{0, 0}, {1, 0}}), eng::Rect(0, 0, 8, 8),
                                               eng::Size(8, 8), false, false);
    EXPECT_EQ(quad.indices, (std::vector<uint16_t>{0, 1, 2, 1, 2, 3}));
}

// A picture showing the region (64, 32, 128, 96) of a 512 x 256 atlas: positions span the region's
// size, texture coordinates stay inside the region, v growing downwards.
TEST(BrokenPiece, MapsOntoTheAtlasRegion) {
    const eng::Rect region(64, 32, 128, 96);
    const sBroken piece = pieceOf({{0, 1}, {1, 0.5f}}, {{0, 0}, {1, 0}});
    struct Case {
        bool flipX, flipY;
        size_t vertex;
        float x, y, u, v;
    };
    const Case cases[] = {
        {false, false, 0, 0, 0, 64 / 512.0f, 128 / 256.0f},     // lower left
        {false, false, 1, 0, 96, 64 / 512.0f, 32 / 256.0f},     // upper left
        {false, false, 3, 128, 48, 192 / 512.0f, 80 / 256.0f},  // upper right, half way up
        {true, false, 0, 0, 0, 192 / 512.0f, 128 / 256.0f},     // shown mirrored: cut mirrored
        {false, true, 1, 0, 96, 64 / 512.0f, 128 / 256.0f},
    };
    for (const Case& c : cases) {
        eng::PolygonInfo info = brokenPiecePolygon(piece, region, eng::Size(512, 256), c.flipX, c.flipY);
        ASSERT_EQ(info.vertices.size(), 4u);
        const eng::Vertex& v = info.vertices[c.vertex];
        EXPECT_FLOAT_EQ(v.pos.x, c.x) << c.vertex;
        EXPECT_FLOAT_EQ(v.pos.y, c.y) << c.vertex;
        EXPECT_FLOAT_EQ(v.u, c.u) << c.vertex << " flip " << c.flipX;
        EXPECT_FLOAT_EQ(v.v, c.v) << c.vertex << " flip " << c.flipY;
        EXPECT_EQ(v.color.a, 255);
        EXPECT_TRUE(info.rect == eng::Rect(0, 0, 128, 96));
    }
}

class BreakTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        srand48(3);
        std::vector<uint8_t> pixels(512 * 256 * 4, 200);
        atlas = eng::Texture::createFromRGBA(512, 256, pixels.data());
        atlas->retain();
        // Two bands over the whole picture.
        sBrokenShild pattern;
        pattern.m_pieces = {pieceOf({{0, 0.5f}, {1, 0.5f}}, {{0, 0}, {1, 0}}),
                            pieceOf({{0, 1}, {1, 1}}, {{0, 0.5f}, {1, 0.5f}})};
        board->m_broken = {pattern};
    }

    void TearDown() override {
        atlas->release();
        BoardTest::TearDown();
    }

    // An object whose picture shows that region of the atlas, its sprite anchored at its
    // bottom-left corner as a ship's is.
    cEntity* object(eng::Rect region, eng::Vec2 at, bool textured = true) {
        cEntity* e = eng::make<cEntity>();
        e->m_picture = cPicture::create();
        e->addChild(e->m_picture);
        SpriteUV* s = SpriteUV::CreateUV();
        if (textured) s->initWithTexture(atlas, region);
        e->m_picture->sprite = s;
        e->m_picture->addChild(s);
        s->setAnchorPoint(eng::Vec2(0, 0));
        s->setPosition(at);
        board->getPlayLayer()->addChild(e);
        return e;
    }

    eng::Texture* atlas = nullptr;
};

TEST_F(BreakTest, PiecesShareTheTextureAndLieOverTheObject) {
    cEntity* e = object(eng::Rect(64, 32, 128, 96), eng::Vec2(300, 500));
    board->convertToBrokenAnyIdol(e);
    ASSERT_EQ(board->m_parts.size(), 2u);
    for (const sExplosionParts& part : board->m_parts) {
        SpriteUV* s = part.picture->sprite;
        EXPECT_EQ(s->texture(), atlas);
        EXPECT_EQ(part.picture->parent(), board->getPlayLayer());
        ASSERT_TRUE(s->isPolygon());
        EXPECT_FLOAT_EQ(s->polygon().vertices[0].u, 64 / 512.0f);
        EXPECT_EQ(s->globalZOrder(), 5000);
        // The middle of the object, which the piece turns about.
        EXPECT_FLOAT_EQ(part.position.x, 364);
        EXPECT_FLOAT_EQ(part.position.y, 548);
        EXPECT_FLOAT_EQ(s->contentSize().width, 128);
        EXPECT_EQ(part.birthTime, board->m_totalTime);
    }
    // Nothing to cut: no texture, or no pattern.
    board->convertToBrokenAnyIdol(object(eng::Rect(0, 0, 10, 10), eng::Vec2(), false));
    board->convertToBrokenAnyIdol(nullptr);
    EXPECT_EQ(board->m_parts.size(), 2u);
    board->m_broken.clear();
    board->convertToBrokenAnyIdol(e);
    EXPECT_EQ(board->m_parts.size(), 2u);
}

TEST_F(BreakTest, LaunchPointsUpOrSideways) {
    bool left = false, right = false;
    for (int i = 0; i < 300; ++i) {
        sExplosionParts part;
        board->launchPart(part, eng::Vec2(10, 20), 30);
        float length = part.direction.length();
        EXPECT_TRUE(length == 0 || std::fabs(length - 1) < 1e-5f);
        EXPECT_GE(part.direction.y, 0);
        EXPECT_GE(part.angularSpeed, 0);
        EXPECT_LT(part.angularSpeed, 200);
        EXPECT_TRUE(part.spin == 1 || part.spin == -1);
        EXPECT_FLOAT_EQ(part.fadeTime, 2.5f);
        EXPECT_EQ(part.position, eng::Vec2(10, 20));
        left |= part.direction.x < 0;
        right |= part.direction.x > 0;
    }
    EXPECT_TRUE(left && right);
}

// 600 pixels a second along the direction, which falls 1.1 a second.
TEST_F(BreakTest, PartsFlyAndFall) {
    board->convertToBrokenAnyIdol(object(eng::Rect(0, 0, 100, 100), eng::Vec2(0, 0)));
    sExplosionParts& part = board->m_parts[0];
    part.direction = eng::Vec2(0, 1);
    part.position = eng::Vec2(0, 0);
    float rotation = part.picture->sprite->rotation();
    board->updateExplosionPartsPos(0.5f);
    EXPECT_FLOAT_EQ(part.direction.y, 1 - 0.55f);
    EXPECT_FLOAT_EQ(part.position.y, 0.45f * 600 * 0.5f);
    EXPECT_EQ(part.picture->sprite->position(), part.position);
    EXPECT_NEAR(part.picture->sprite->rotation(), rotation + part.angularSpeed * float(part.spin) * 0.5f, 1e-3f);
}

// The fade and the removal follow the total-time clock, which runs while nothing moves.
TEST_F(BreakTest, PartsFadeOnTheClockAndGoAfterTenSeconds) {
    board->m_totalTime = 100;
    board->convertToBrokenAnyIdol(object(eng::Rect(0, 0, 100, 100), eng::Vec2(0, 0)));
    ASSERT_EQ(board->m_parts.size(), 2u);
    cPicture* first = board->m_parts[0].picture;
    first->retain();
    const eng::Vec2 still = board->m_parts[0].position;
    struct Case {
        float age;
        int opacity;
        size_t parts;
    };
    for (Case c : {Case{0, 255, 2}, Case{1.25f, 127, 2}, Case{2.5f, 0, 2}, Case{9.9f, 0, 2}, Case{10.01f, 0, 0}}) {
        board->m_totalTime = 100 + c.age;
        board->updateExplosionPartsPos(0);
        ASSERT_EQ(board->m_parts.size(), c.parts) << c.age;
        if (c.parts) {
            EXPECT_NEAR(board->m_parts[0].picture->sprite->opacity(), c.opacity, 1) << c.age;
            EXPECT_TRUE(board->m_parts[0].picture->sprite->isOpacityModifyRGB());
            EXPECT_EQ(board->m_parts[0].position, still);
        }
    }
    EXPECT_EQ(first->parent(), nullptr);
    first->release();
}

// At stage clear every sword with a body flies off whole; the waiting sword and the ships stay.
TEST_F(BreakTest, SwordsInFlightFlyOffWhole) {
    cEntity* flying = object(eng::Rect(0, 0, 40, 160), eng::Vec2(200, 300));
    flying->m_type = gocSword;
    b2BodyDef def;
    flying->m_userData.m_body = board->getWorld()->CreateBody(&def);
    cEntity* waiting = object(eng::Rect(0, 0, 40, 160), eng::Vec2(400, 0));
    waiting->m_type = gocSword;
    cEntity* ship = object(eng::Rect(0, 0, 200, 100), eng::Vec2(0, 600));
    ship->m_type = gocShip;
    ship->m_userData.m_body = board->getWorld()->CreateBody(&def);
    board->m_live = {flying, waiting, ship};
    flying->m_picture->sprite->setScale(0.5f);
    board->convertToExplosionParts();
    ASSERT_EQ(board->m_parts.size(), 1u);
    SpriteUV* s = board->m_parts[0].picture->sprite;
    EXPECT_EQ(s->texture(), atlas);
    EXPECT_TRUE(s->textureRect() == eng::Rect(0, 0, 40, 160));
    EXPECT_EQ(s->anchorPoint(), eng::Vec2(0.5f, 0.5f));
    // Half size, so its middle is a quarter of the picture from its corner.
    EXPECT_FLOAT_EQ(board->m_parts[0].position.x, 210);
    EXPECT_FLOAT_EQ(board->m_parts[0].position.y, 340);
    EXPECT_FLOAT_EQ(s->scaleX(), 0.5f);
    board->m_live.clear();
}

}  // namespace
