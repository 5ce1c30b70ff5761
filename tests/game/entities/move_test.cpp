// Movement controllers: spin, random wandering, path running in each direction kind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "game/entities/gravity_move.h"
#include "game/entities/path_move.h"
#include "game/entities/randome_move.h"

namespace {

cPathMove pathOf(std::vector<b2Vec2> points, eIdolMoveDirectionType kind = imdLoop) {
    cPathMove m;
    m.m_path = points;
    m.m_kind = kind;
    m.m_speedNormal = 60;
    m.start_directions();
    return m;
}

// Runs the path with the controller's own position carried along, as an entity whose body
// follows the velocity would; returns the targets in the order they were taken.
std::vector<b2Vec2> targetsTaken(cPathMove& m, int frames) {
    std::vector<b2Vec2> taken{m.m_target};
    b2Vec2 pos = m.m_position;
    const float dt = 1.0f / 60;
    for (int i = 0; i < frames; ++i) {
        m.updatePos(pos, 0);
        m.updateMove(dt);
        pos = m.m_position + dt * m.get_LinearVelocity();
        if (!(m.m_target == taken.back())) taken.push_back(m.m_target);
    }
    return taken;
}

}  // namespace

TEST(MoveTest, GravitySpinReversesAtWalls) {
    cGravityMove g;
    g.m_rotateMode = true;
    g.m_rotateSpeed = 3;
    g.updateMove(0.5f);
    EXPECT_FLOAT_EQ(g.get_AngularVelocity(), 1.5f);
    g.detectCollisenWall();
    g.updateMove(0.5f);
    EXPECT_FLOAT_EQ(g.get_AngularVelocity(), -1.5f);
    EXPECT_FLOAT_EQ(g.m_elapsed, 1.0f);
    EXPECT_EQ(g.get_LinearVelocity(), b2Vec2(0, 0));
}

TEST(MoveTest, RandomWanderStaysOnTheField) {
    srand48(7);
    cRandomeMove r;
    r.m_speedNormal = 2;
    r.m_speedFast = 5;
    r.m_timeOut = 0;
    b2Vec2 last = r.m_target;
    for (int i = 0; i < 50; ++i) {
        r.updateMove(1.0f / 60);
        // A zero time-out draws a new target every frame.
        EXPECT_FALSE(r.m_target == last);
        last = r.m_target;
        EXPECT_GE(r.m_target.x * 32, 50 - 1e-3f);
        EXPECT_LT(r.m_target.x * 32, 300);
        EXPECT_GE(r.m_target.y * 32, 50 - 1e-3f);
        EXPECT_LT(r.m_target.y * 32, 450);
        EXPECT_FLOAT_EQ(r.m_elapsed, 0);
    }
    r.m_timeOut = 100;
    r.updatePos(b2Vec2(0, 0), 0);
    r.updateMove(1.0f / 60);
    float speed = r.get_LinearVelocity().Length();
    EXPECT_NEAR(speed, r.m_fast ? 5 : 2, 1e-4f);
}

TEST(MoveTest, PathOrders) {
    b2Vec2 p0(0, 0), p1(1, 0), p2(1, 1), p3(0, 1);
    struct Case {
        const char* name;
        std::vector<b2Vec2> path;
        eIdolMoveDirectionType kind;
        std::vector<b2Vec2> expected;
    } cases[] = {
        // The start leaves the index one past the first target, so the first lap skips P2.
        {"loop", {p0, p1, p2, p3}, imdLoop, {p1, p3, p0, p1, p2, p3, p0}},
        {"forward stops after the second point", {p0, p1, p2}, imdForward, {p1, p2}},
        {"one point keeps re-targeting itself", {p0}, imdLoop, {p0}},
    };
    for (const Case& c : cases) {
        cPathMove m = pathOf(c.path, c.kind);
        std::vector<b2Vec2> taken = targetsTaken(m, 400);
        taken.resize(std::min(taken.size(), c.expected.size()));
        EXPECT_EQ(taken, c.expected) << c.name;
    }
    cPathMove forward = pathOf({p0, p1, p2}, imdForward);
    targetsTaken(forward, 400);
    EXPECT_EQ(forward.m_kind, imdStopped);
    EXPECT_EQ(forward.get_LinearVelocity(), b2Vec2(0, 0));
}

TEST(MoveTest, PathTurnsBackAndStopsAtTheFirstPoint) {
    cPathMove m = pathOf({b2Vec2(0, 0), b2Vec2(1, 0), b2Vec2(2, 0), b2Vec2(3, 0)});
    m.setTypeDirectionMove(imdBackward);
    EXPECT_EQ(m.m_target, b2Vec2(1, 0));
    std::vector<b2Vec2> taken = targetsTaken(m, 400);
    EXPECT_EQ(taken.back(), b2Vec2(0, 0));
    EXPECT_EQ(m.m_kind, imdStopped);
    // The same kind again changes nothing.
    b2Vec2 target = m.m_target;
    m.setTypeDirectionMove(imdStopped);
    EXPECT_EQ(m.m_target, target);
    // A path stopped right after its start keeps an index inside the path.
    cPathMove fresh = pathOf({b2Vec2(0, 0), b2Vec2(1, 0)});
    fresh.setTypeDirectionMove(imdStopped);
    EXPECT_EQ(fresh.m_target, b2Vec2(1, 0));
}

TEST(MoveTest, FrozenPathStandsStill) {
    cPathMove m = pathOf({b2Vec2(0, 0), b2Vec2(5, 0)});
    m.m_rotateMode = true;
    m.m_rotateSpeed = 2;
    m.freeze(true);
    m.updateMove(0.1f);
    EXPECT_EQ(m.get_LinearVelocity(), b2Vec2(0, 0));
    EXPECT_FLOAT_EQ(m.get_AngularVelocity(), 0);
    EXPECT_FLOAT_EQ(m.m_elapsed, 0);
    m.freeze(false);
    m.updateMove(0.1f);
    EXPECT_FLOAT_EQ(m.get_LinearVelocity().x, 0.1f * 60);
    m.correct_pos(b2Vec2(32, 64));
    EXPECT_EQ(m.m_position, b2Vec2(1, 2));
    EXPECT_EQ(m.m_target, b2Vec2(6, 2));
}
