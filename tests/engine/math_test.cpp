// Value types: affine composition and inversion, boxes of transformed rectangles, rectangle union.
#include <gtest/gtest.h>

#include "engine/math.h"

using namespace eng;

namespace {

// Checks Affine and Rect on points worked out by hand, mostly through this transform, which maps
// (x, y) to (2y + 5, 7 - 2x).
Affine turnAndMove() {
    Affine t;  // a quarter turn clockwise, doubled, then moved
    t.a = 0;
    t.b = -2;
    t.c = 2;
    t.d = 0;
    t.tx = 5;
    t.ty = 7;
    return t;
}

}  // namespace

TEST(MathTest, ComposeAppliesTheChildFirst) {
    Affine move;
    move.tx = 10;
    Affine turn = turnAndMove();
    // Moving first gives (11, 1), then (7, -15); the reverse order would give (17, 5).
    Vec2 p = (turn * move).apply({1, 1});
    Vec2 q = turn.apply(move.apply({1, 1}));
    EXPECT_FLOAT_EQ(p.x, q.x);
    EXPECT_FLOAT_EQ(p.y, q.y);
}

TEST(MathTest, InverseUndoesAndSingularGivesIdentity) {
    Affine t = turnAndMove();
    Vec2 back = t.inverse().apply(t.apply({3, -4}));
    EXPECT_NEAR(back.x, 3, 1e-5);
    EXPECT_NEAR(back.y, -4, 1e-5);

    Affine flat;
    // A zero d makes the determinant zero, so no inverse exists.
    flat.d = 0;
    Vec2 same = flat.inverse().apply({3, 4});
    EXPECT_EQ(same, Vec2(3, 4));
}

TEST(MathTest, BoxesAndUnions) {
    Rect box = turnAndMove().applyToRect(Rect(0, 0, 10, 5));
    // x runs from 5 to 2 * 5 + 5 = 15, y from 7 - 20 = -13 to 7.
    EXPECT_EQ(box, Rect(5, -13, 10, 20));
    EXPECT_EQ(Rect(0, 0, 1, 1).unionWith(Rect(5, -2, 1, 1)), Rect(0, -2, 6, 3));
    EXPECT_TRUE(Rect(0, 0, 10, 10).containsPoint({10, 0}));  // edges included
    EXPECT_FALSE(Rect(0, 0, 10, 10).containsPoint({10.01f, 5}));
}
