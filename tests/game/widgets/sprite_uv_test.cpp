// The scrolling sprite: offsets in hundredths of the texture that wrap after a whole texture,
// measured from the quad saved when scrolling was set up.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ref.h"
#include "engine/texture.h"
#include "game/widgets/sprite_uv.h"

namespace {

class SpriteUVTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<uint8_t> rgba(16 * 8 * 4, 255);
        tex = eng::Texture::createFromRGBA(16, 8, rgba.data());
        // Texture and sprite are each retained here and released in TearDown before the pool is
        // drained, so they last for the whole test.
        tex->retain();
        sprite = SpriteUV::CreateUV();
        sprite->retain();
        ASSERT_TRUE(sprite->initWithTexture(tex));
    }
    void TearDown() override {
        sprite->release();
        tex->release();
        eng::AutoreleasePool::current().drain();
    }

    eng::Texture* tex = nullptr;
    SpriteUV* sprite = nullptr;
};

// Compares each corner with the same corner of the saved quad. An equal shift on all four means
// the picture has slid without being stretched or mirrored.
void expectShift(const SpriteUV* s, float du, float dv) {
    const eng::Quad& q = s->quad();
    const eng::Quad& o = s->savedQuad();
    const eng::Vertex* now[4] = {&q.tl, &q.bl, &q.tr, &q.br};
    const eng::Vertex* was[4] = {&o.tl, &o.bl, &o.tr, &o.br};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(now[i]->u - was[i]->u, du, 1e-5f) << "corner " << i;
        EXPECT_NEAR(now[i]->v - was[i]->v, dv, 1e-5f) << "corner " << i;
    }
}

}  // namespace

TEST_F(SpriteUVTest, TextureSetUpForRepeatAndQuadSaved) {
    // Repeat is needed because scrolling takes coordinates outside 0 to 1: a shift of 0.5 moves
    // the right edge from 1 to 1.5.
    EXPECT_EQ(tex->wrapS(), uint32_t(eng::kRepeat));
    EXPECT_EQ(tex->wrapT(), uint32_t(eng::kRepeat));
    EXPECT_EQ(tex->minFilter(), uint32_t(eng::kLinear));
    // The saved quad spans the whole texture, with u = 1 at the right edge and v = 1 at the
    // bottom.
    EXPECT_FLOAT_EQ(sprite->savedQuad().tr.u, 1.0f);
    EXPECT_FLOAT_EQ(sprite->savedQuad().bl.v, 1.0f);
}

TEST_F(SpriteUVTest, OffsetsAccumulateAndWrap) {
    struct Case {
        std::vector<eng::Vec2> steps;
        float du, dv;
    };
    const Case cases[] = {
        {{{100, 0}, {50, 0}}, 0.5f, 0.0f},    // 150 hundredths: a whole texture and a half
        {{{-10, 0}, {-20, 0}}, -0.3f, 0.0f},  // negative x stays negative
        {{{0, -30}}, 0.0f, 0.3f},             // v grows downwards: -30 along y moves v up by 0.3
        {{{0, 40}}, 0.0f, -0.4f},
        {{{250, -130}}, 0.5f, 0.3f},
    };
    // In the last case 250 wraps to 50 and -130 to -30, each keeping its sign, which gives 0.5 in
    // u and, with y turned over, 0.3 in v.
    for (const Case& c : cases) {
        // A new sprite for each case starts the running offset at zero, while the texture is
        // shared.
        SpriteUV* s = SpriteUV::CreateUV();
        ASSERT_TRUE(s->initWithTexture(tex));
        for (eng::Vec2 step : c.steps) s->setTextureOffset(step);
        expectShift(s, c.du, c.dv);
    }
}

TEST_F(SpriteUVTest, ConstOffsetNeitherAccumulatesNorWraps) {
    sprite->setTextureOffset(eng::Vec2(20, 0));
    // This call takes fractions of the texture, not hundredths, and replaces the shift on the
    // quad: the result is 0.25, not 0.2 + 0.25. The running offset of 20 is left for later
    // setTextureOffset calls.
    sprite->setTextureOffsetConst(eng::Vec2(0.25f, 0));
    expectShift(sprite, 0.25f, 0);
    EXPECT_EQ(sprite->accumulatedOffset(), eng::Vec2(20, 0));
    // 1.5 stays 1.5, where the accumulating call would have wrapped it to 0.5.
    sprite->setTextureOffsetConst(eng::Vec2(1.5f, 0));
    expectShift(sprite, 1.5f, 0);
}

TEST_F(SpriteUVTest, FileInitLeavesParametersAndSavedQuadAlone) {
    SpriteUV* s = SpriteUV::CreateUV();
    // Each failed init returns false and leaves the saved quad zeroed. After a successful
    // initWithTexture the same corner has u = 1.
    EXPECT_FALSE(s->initWithFile("images/no_such_picture.png"));
    EXPECT_FALSE(s->initWithTexture(nullptr));
    EXPECT_FALSE(s->initWithSpriteFrameName("no such frame"));
    EXPECT_FLOAT_EQ(s->savedQuad().tr.u, 0.0f);
}

TEST_F(SpriteUVTest, PolygonSizeFollowsContentScale) {
    eng::PolygonInfo info;
    info.rect = eng::Rect(0, 0, 40, 20);
    info.vertices.resize(3);
    info.indices = {0, 1, 2};
    SpriteUV* s = SpriteUV::CreateUV();
    EXPECT_TRUE(s->initWithQelPolygons(info, tex));
    EXPECT_TRUE(s->isPolygon());
    EXPECT_EQ(s->texture(), tex);
    // The size comes from info.rect, not from the 16 by 8 texture.
    EXPECT_EQ(s->contentSize(), eng::Size(40, 20));
}
