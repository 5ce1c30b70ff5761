// The Verlet rope: how many points a span gives, and that the chain keeps its sticks.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ref.h"
#include "game/entities/vrope.h"

namespace {

float stickLength(const VStick* s) {
    return std::hypot(s->m_pointB->x - s->m_pointA->x, s->m_pointB->y - s->m_pointA->y);
}

VRope* rope(eng::Vec2 a, eng::Vec2 b) {
    VRope* r = eng::make<VRope>(nullptr, nullptr);
    r->createRope(a, b, (b - a).length());
    return r;
}

}  // namespace

TEST(RopeTest, PointsPerSpan) {
    struct Case {
        float length;
        size_t points, sticks;
    } cases[] = {{10, 0, 0}, {19.9f, 0, 0}, {25, 1, 0}, {39, 1, 0}, {40, 2, 1}, {100, 5, 4}, {209, 10, 9}};
    for (const Case& c : cases) {
        VRope* r = rope(eng::Vec2(0, 0), eng::Vec2(c.length, 0));
        EXPECT_EQ(r->m_points.size(), c.points) << c.length;
        EXPECT_EQ(r->m_sticks.size(), c.sticks) << c.length;
        EXPECT_TRUE(r->m_segments.empty());
        r->updateWithPoints(eng::Vec2(0, 0), eng::Vec2(c.length, 0), 0, -1);
        r->updateSprites();
    }
    // The chain is laid over 90 % of the span.
    VRope* r = rope(eng::Vec2(0, 0), eng::Vec2(100, 0));
    EXPECT_FLOAT_EQ(r->m_points.back()->x, 90);
    EXPECT_FLOAT_EQ(r->m_sticks[0]->m_rest, 22.5f);
    eng::AutoreleasePool::current().drain();
}

TEST(RopeTest, SettlesStraightWithoutGravity) {
    VRope* r = rope(eng::Vec2(0, 0), eng::Vec2(160, 120));
    for (int i = 0; i < 300; ++i) r->updateWithPoints(eng::Vec2(0, 0), eng::Vec2(160, 120), 0, 0);
    // Every point on the line between the anchors, the sticks evenly stretched between rest
    // length and an even share of the span.
    for (VPoint* p : r->m_points) EXPECT_NEAR(p->x * 120 - p->y * 160, 0, 1e-1f);
    float share = 200.0f / r->m_sticks.size();
    for (VStick* s : r->m_sticks) {
        EXPECT_GE(stickLength(s), s->m_rest - 1e-3f);
        EXPECT_LE(stickLength(s), share);
    }
    eng::AutoreleasePool::current().drain();
}

TEST(RopeTest, SticksHoldUnderGravity) {
    // Ends closer than the rope is long: the rope sags, and its sticks keep their rest length.
    VRope* r = rope(eng::Vec2(0, 0), eng::Vec2(300, 0));
    float rest = r->m_sticks[0]->m_rest;
    for (int i = 0; i < 600; ++i) r->updateWithPoints(eng::Vec2(0, 0), eng::Vec2(200, 0), 0, 0.5f);
    float lowest = 0;
    for (VPoint* p : r->m_points) lowest = std::min(lowest, p->y);
    EXPECT_LT(lowest, -50);
    for (VStick* s : r->m_sticks) EXPECT_NEAR(stickLength(s), rest, rest * 0.05f);
    eng::AutoreleasePool::current().drain();
}
