// Sprites: quads from texture rectangles and flips, vertex colours, custom coordinates, polygons,
// and the commands they emit into the renderer.
#include <gtest/gtest.h>

#include "engine/sprite.h"
#include "engine/texture.h"

#include "engine/recording_backend.h"

using namespace eng;
using namespace enginefixture;

namespace {

// Follows sprites from their quads to the draw calls that leave the renderer. A test typically
// builds sprites on the fixture's 200 x 100 texture, queues commands by drawing them or visiting a
// node tree, and then renders, which fills a list of recorded calls for the expectations to read.
// Objects from the create functions belong to the autorelease pool until it is drained, so
// whatever must outlive a drain is retained first.
Texture* blankTexture(int w, int h) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4, 255);
    return Texture::createFromRGBA(w, h, px.data());
}

// The backend keeps a pointer to drawn, so drawn is declared before renderer and is destroyed
// after it.
struct SpriteTest : ::testing::Test {
    std::vector<DrawCall> drawn;
    Renderer renderer{std::make_unique<RecordingBackend>(&drawn)};
    Texture* tex = blankTexture(200, 100);

    // The pool holds one reference already; this second one keeps the texture alive when a test
    // drains the pool midway.
    void SetUp() override { tex->retain(); }
    void TearDown() override {
        // Draining first destroys the test's sprites, which give up their references to the
        // texture, and drops the pool's own. The release after it then gives up the fixture's.
        AutoreleasePool::current().drain();
        tex->release();
    }
    // The backend clears drawn at the start of a frame, so after this call it holds that frame's
    // calls alone.
    void render() { renderer.render(750, 1334, Affine(), Color4F()); }
};

void expectUV(const Vertex& v, float u, float vv, const char* what) {
    EXPECT_FLOAT_EQ(v.u, u) << what;
    EXPECT_FLOAT_EQ(v.v, vv) << what;
}

TEST_F(SpriteTest, RectGivesSizeCornersAndTextureCoordinates) {
    struct Case {
        bool flipX, flipY;
        float tlU, tlV, brU, brV;
    };
    // Rect (50, 25, 100, 50) of 200 x 100: u 0.25..0.75, v 0.25..0.75 with v = 0 at the image top.
    const Case cases[] = {
        {false, false, 0.25f, 0.25f, 0.75f, 0.75f},
        {true, false, 0.75f, 0.25f, 0.25f, 0.75f},
        {false, true, 0.25f, 0.75f, 0.75f, 0.25f},
        {true, true, 0.75f, 0.75f, 0.25f, 0.25f},
    };
    // A flip swaps texture coordinates and leaves the corner positions alone: with flipX the left
    // corners take u 0.75 and the right ones 0.25, while bl stays at (0, 0).
    for (const Case& c : cases) {
        Sprite* s = Sprite::createWithTexture(tex);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->contentSize(), Size(200, 100));
        // Flipping before and after choosing the rectangle must agree.
        s->setFlippedX(c.flipX);
        s->setTextureRect(Rect(50, 25, 100, 50));
        s->setFlippedY(c.flipY);
        EXPECT_EQ(s->contentSize(), Size(100, 50));
        const Quad& q = s->quad();
        EXPECT_EQ(q.bl.pos, Vec2(0, 0));
        EXPECT_EQ(q.tr.pos, Vec2(100, 50));
        expectUV(q.tl, c.tlU, c.tlV, "top left");
        expectUV(q.br, c.brU, c.brV, "bottom right");
        expectUV(q.tr, c.brU, c.tlV, "top right");
        expectUV(q.bl, c.tlU, c.brV, "bottom left");
        // Clearing the flips must lead back to the rectangle's own coordinates, so tl.u is 50 /
        // 200 = 0.25 again in all four cases.
        s->setFlippedX(false);
        s->setFlippedY(false);
        expectUV(s->quad().tl, 0.25f, 0.25f, "unflipped again");
    }
}

TEST_F(SpriteTest, ColourAndOpacityReachTheVertices) {
    struct Case {
        Color3B color;
        uint8_t opacity;
        bool modifyRGB;
        BlendFunc blend;
        bool drawn;  // a sprite that leaves no mark is left out
        Color4B expected;
    };
    const BlendFunc usual = BlendFunc::alphaPremultiplied(), multiply{0x0306, 0};  // multiply: darkens the screen
    // With modifyRGB the colour is scaled by opacity and rounded down: 128 * 51 / 255 = 25.6 gives
    // 25. Without it only alpha changes, so at opacity 0 the colour still adds to the screen and
    // the sprite must be drawn. A zero colour adds nothing under the usual or additive blend and
    // is skipped, but under multiply it blackens what lies below, so it must be kept.
    const Case cases[] = {
        {Color3B(255, 255, 255), 255, true, usual, true, Color4B(255, 255, 255, 255)},
        {Color3B(255, 128, 0), 51, true, usual, true, Color4B(51, 25, 0, 51)},
        {Color3B(255, 128, 0), 51, false, usual, true, Color4B(255, 128, 0, 51)},
        {Color3B(255, 128, 0), 0, false, usual, true, Color4B(255, 128, 0, 0)},
        {Color3B(10, 20, 30), 0, true, usual, false, Color4B()},
        {Color3B(10, 20, 30), 0, true, BlendFunc::additive(), false, Color4B()},
        {Color3B(10, 20, 30), 0, true, multiply, true, Color4B(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        Sprite* s = Sprite::createWithTexture(tex);
        EXPECT_TRUE(s->isOpacityModifyRGB());
        s->setColor(c.color);
        s->setOpacity(c.opacity);
        s->setOpacityModifyRGB(c.modifyRGB);
        s->setBlendFunc(c.blend);
        s->draw(renderer, Affine());
        render();
        ASSERT_EQ(drawn.size(), c.drawn ? 1u : 0u);
        // A skipped sprite leaves no recorded call, so there is no drawn[0] to read.
        if (!c.drawn) continue;
        for (const Vertex& v : drawn[0].vertices) {
            EXPECT_EQ(v.color.r, c.expected.r);
            EXPECT_EQ(v.color.g, c.expected.g);
            EXPECT_EQ(v.color.b, c.expected.b);
            EXPECT_EQ(v.color.a, c.expected.a);
        }
    }
}

TEST_F(SpriteTest, DrawPlacesCornersInWorldWithZBlendAndTexture) {
    Sprite* s = Sprite::createWithTexture(tex);
    // This sprite is queued first but has the higher z, so it comes out as drawn[1], after the one
    // at z 1.
    s->setGlobalZOrder(3);
    s->setBlendFunc(BlendFunc::additive());
    Affine toWorld;
    toWorld.tx = 10;
    toWorld.ty = 20;
    // Scale 2 is applied before the offset: the top left corner (0, 100) lands at (10, 2 * 100 +
    // 20) = (10, 220), and the bottom right (200, 0) at (410, 20).
    toWorld.a = toWorld.d = 2;
    s->draw(renderer, toWorld);
    Sprite* under = Sprite::createWithTexture(tex);
    under->setGlobalZOrder(1);
    under->draw(renderer, Affine());
    render();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].blend, BlendFunc::alphaPremultiplied());  // the sprite default, for premultiplied textures
    EXPECT_EQ(drawn[1].texture, tex);
    EXPECT_EQ(drawn[1].blend, BlendFunc::additive());
    // Corners in order tl, bl, tr, br.
    EXPECT_EQ(drawn[1].vertices[0].pos, Vec2(10, 220));
    EXPECT_EQ(drawn[1].vertices[1].pos, Vec2(10, 20));
    EXPECT_EQ(drawn[1].vertices[3].pos, Vec2(410, 20));
}

TEST_F(SpriteTest, CustomCoordinatesSurviveUntilTheRectChanges) {
    Sprite* s = Sprite::createWithTexture(tex);
    // A copy is edited and handed back through setQuad. The whole texture spans u 0..1, so the
    // scrolled quad spans 0.5..1.5, and the flip has to swap those values instead of working them
    // out again from the rectangle.
    Quad q = s->quad();
    for (Vertex* v : {&q.tl, &q.bl, &q.tr, &q.br}) v->u += 0.5f;  // scrolled half a texture
    s->setQuad(q);
    s->setFlippedX(true);
    s->draw(renderer, Affine());
    render();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_FLOAT_EQ(drawn[0].vertices[0].u, 1.5f);  // tl took tr's scrolled u
    EXPECT_FLOAT_EQ(drawn[0].vertices[2].u, 0.5f);
    // A new rectangle replaces the custom coordinates but keeps the flip: its right edge is 100 /
    // 200 = 0.5, now shown at tl.
    s->setTextureRect(Rect(0, 0, 100, 100));
    EXPECT_FLOAT_EQ(s->quad().tl.u, 0.5f);  // flipped: tl shows the rect's right edge
    EXPECT_FLOAT_EQ(s->quad().tr.u, 0.0f);
}

TEST_F(SpriteTest, PolygonDrawsItsTrianglesTinted) {
    Sprite* s = Sprite::createWithTexture(tex);
    PolygonInfo poly;
    poly.vertices.resize(3);
    poly.vertices[0].pos = Vec2(0, 0);
    poly.vertices[1].pos = Vec2(10, 0);
    poly.vertices[2].pos = Vec2(0, 10);
    poly.vertices[2].u = 0.7f;
    poly.vertices[1].color = Color4B(255, 0, 255, 255);
    poly.indices = {0, 1, 2};
    poly.rect = Rect(0, 0, 10, 10);
    s->setPolygon(poly);
    // Opacity scales each vertex's own colour: vertex 1 goes from red 255 to 128, and its green
    // stays 0.
    s->setOpacity(128);
    EXPECT_TRUE(s->isPolygon());
    Affine toWorld;
    toWorld.tx = 5;
    s->draw(renderer, toWorld);
    render();
    ASSERT_EQ(drawn.size(), 1u);
    ASSERT_EQ(drawn[0].vertices.size(), 3u);
    EXPECT_EQ(drawn[0].indices, (std::vector<uint16_t>{0, 1, 2}));
    EXPECT_EQ(drawn[0].vertices[1].pos, Vec2(15, 0));
    EXPECT_FLOAT_EQ(drawn[0].vertices[2].u, 0.7f);
    EXPECT_EQ(drawn[0].vertices[1].color.g, 0);
    EXPECT_EQ(drawn[0].vertices[1].color.r, 128);
    EXPECT_EQ(drawn[0].vertices[0].color.a, 128);
}

TEST_F(SpriteTest, WithoutTextureNothingIsDrawn) {
    Sprite* s = Sprite::create();
    EXPECT_EQ(s->texture(), nullptr);
    s->setTextureRect(Rect(0, 0, 10, 10));
    s->draw(renderer, Affine());
    // The count is read without rendering, since the point is that draw queues no command at all.
    EXPECT_EQ(renderer.pendingCommands(), 0u);
    EXPECT_EQ(Sprite::createWithFile("no/such/image.png"), nullptr);
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
}

TEST_F(SpriteTest, TexturesAndFramesAreRetainedWhileUsed) {
    // The extra reference lets other's count still be read after the drain below has destroyed the
    // sprite.
    Texture* other = blankTexture(4, 4);
    other->retain();
    Sprite* s = Sprite::create();
    s->setTexture(tex);
    EXPECT_EQ(tex->refCount(), 3);                      // pool, fixture, sprite
    EXPECT_EQ(s->textureRect(), Rect(0, 0, 200, 100));  // an empty sprite takes the whole texture
    s->setTexture(other);
    EXPECT_EQ(tex->refCount(), 2);
    EXPECT_EQ(s->textureRect(), Rect(0, 0, 200, 100));  // a set rectangle stays
    // The kept rectangle is 200 wide and the new texture 4, so u at the right edge is 200 / 4 =
    // 50.
    EXPECT_FLOAT_EQ(s->quad().br.u, 50.0f);             // ... in the new texture's units
    AutoreleasePool::current().drain();                 // the sprite goes, and lets go of its texture
    // Pool, fixture-style retain and sprite made three references; the drain removes the pool's
    // and the sprite's, leaving the one released next.
    EXPECT_EQ(other->refCount(), 1);
    other->release();

    SpriteFrameCache::instance().add("ship", SpriteFrame::create(tex, Rect(0, 0, 20, 10)));
    SpriteFrame* frame = SpriteFrameCache::instance().find("ship");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(SpriteFrameCache::instance().find("boat"), nullptr);
    Sprite* fromFrame = Sprite::create();
    ASSERT_TRUE(fromFrame->initWithSpriteFrame(frame));
    EXPECT_EQ(fromFrame->texture(), tex);
    EXPECT_EQ(fromFrame->contentSize(), Size(20, 10));
    // The cache is shared by the whole process, so the frame is removed to keep it out of later
    // tests.
    SpriteFrameCache::instance().clear();
}

TEST_F(SpriteTest, GlobalZReordersAcrossTheTreeAndEqualZKeepsSceneOrder) {
    // Each sprite is found in the output by its world x.
    Node* root = Node::create();
    auto placedAt = [&](float x, float z) {
        // Each sprite gets a texture of its own, so no two can join in one batch and every
        // recorded call stands for one sprite.
        Sprite* s = Sprite::createWithTexture(blankTexture(1, 1));
        // With the anchor at the corner, the sprite's left edge lies exactly at its position,
        // which makes x usable as a tag.
        s->setAnchorPoint(Vec2(0, 0));
        s->setPosition(x, 0);
        s->setGlobalZOrder(z);
        return s;
    };
    Sprite* a = placedAt(10, 0);
    Sprite* a1 = placedAt(5, -1);  // world x 15, child of a
    Sprite* b = placedAt(30, 0);
    // At z -5 this sprite would come first in the output if its visibility were ignored.
    Sprite* hidden = placedAt(40, -5);
    hidden->setVisible(false);
    root->addChild(a);
    a->addChild(a1);
    root->addChild(b);
    root->addChild(hidden);
    root->visit(renderer, Affine());
    render();
    std::vector<float> order;
    // Vertex 1 is the bottom left corner. For a1 its x is the parent's 10 plus its own 5.
    for (const DrawCall& d : drawn) order.push_back(d.vertices[1].pos.x);
    // a1 sits deeper in the tree but its global z puts it first; a and b keep scene order.
    EXPECT_EQ(order, (std::vector<float>{15, 10, 30}));
}

}  // namespace
