// Target strategies: random extensions and the speed profile of each kind of step.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "game/entities/strategic.h"

namespace {

sStrategicRotate move(float speed, float start, float rotate, float end, int dir = 1) {
    sStrategicRotate s;
    s.m_type = 1;
    s.m_direction = dir;
    s.m_speed = speed;
    s.m_timeStart = start;
    s.m_timeRotate = rotate;
    s.m_timeEnd = end;
    return s;
}

sStrategicRotate wait(float seconds) {
    sStrategicRotate s;
    s.m_type = 0;
    // The frame that leaves a cruise for a wait moves by the wait step's direction.
    s.m_direction = 1;
    s.m_timeWait = seconds;
    return s;
}

// Speed (metres per second) of each frame at 60 frames per second.
std::vector<float> speeds(const sStrategicLib& strategy, int direction, float seconds) {
    std::vector<float> out;
    sStrategicPlay play;
    const float dt = 1.0f / 60;
    for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) {
        stepStrategy(strategy, direction, play, dt);
        out.push_back(play.m_displacement / dt);
    }
    return out;
}

}  // namespace

TEST(StrategicTest, RampCruiseRampDownThenAgain) {
    sStrategicLib s{"ramp", {move(3, 1, 2, 1)}};
    std::vector<float> v = speeds(s, 1, 6);
    struct Sample {
        int frame;
        float speed;
    } samples[] = {{0, 0.05f}, {29, 1.5f}, {59, 3}, {90, 3}, {178, 3}, {209, 1.5f}, {238, 0.05f}, {270, 1.5f}};
    for (const Sample& s : samples) EXPECT_NEAR(v[s.frame], s.speed, 0.11f) << "frame " << s.frame;
    float peak = 0;
    for (float x : v) peak = std::max(peak, x);
    EXPECT_NEAR(peak * 32, 96, 1e-3f);
}

TEST(StrategicTest, StepKinds) {
    struct Case {
        const char* name;
        sStrategicLib strategy;
        int direction;
        std::vector<float> expected;  // speeds of the first frames
    } cases[] = {
        // All three times 0: one step per frame, each frame at the next step's speed.
        {"zero times skip", {"", {move(1, 0, 0, 0), move(2, 0, 0, 0), move(4, 0, 0, 0)}}, 1, {2, 4, 1, 2}},
        // A wait after a finished deceleration stands still; the old speed comes back after it.
        {"wait after deceleration", {"", {move(6, 0, 0.05f, 1.0f / 60), wait(0.05f)}}, 1, {6, 6, 6, 6, 0, 0, 0, 0}},
        // A wait after a cruise without deceleration keeps the last speed.
        {"wait after cruise", {"", {move(6, 0, 0.04f, 0), wait(0.05f)}}, 1, {6, 6, 6, 6, 6, 6, 6}},
        {"ship moving left", {"", {move(2, 0, 1, 0, 1)}}, -1, {-2, -2}},
        {"step turning back", {"", {move(2, 0, 1, 0, -1)}}, -1, {2, 2}},
        {"step of unknown type",
         {"", {[] {
              sStrategicRotate s = move(2, 0, 1, 0);
              s.m_type = 7;
              return s;
          }()}},
         1,
         {0, 0}},
        {"no steps", {"", {}}, 1, {0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<float> v = speeds(c.strategy, c.direction, c.expected.size() / 60.0f);
        ASSERT_EQ(v.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < v.size(); ++i) EXPECT_NEAR(v[i], c.expected[i], 1e-3f) << c.name << " frame " << i;
    }
}

TEST(StrategicTest, RandomExtensions) {
    srand48(11);
    std::vector<int> seen(4, 0);
    for (int i = 0; i < 200; ++i) {
        sStrategicRotate step = move(3, 1, 2, 1);
        step.m_randSpeed = 4;
        step.m_randStart = -2;     // the sign of a bound does not matter
        step.m_randRotate = 0.5f;  // below one: no divisor, nothing added
        sStrategicLib s{"", {step}};
        s.initRand();
        const sStrategicRotate& r = s.m_steps[0];
        float extra = r.m_speed - 3;
        ASSERT_TRUE(extra == 0 || extra == 1 || extra == 2 || extra == 3) << extra;
        ++seen[int(extra)];
        EXPECT_TRUE(r.m_timeStart == 1 || r.m_timeStart == 2);
        EXPECT_FLOAT_EQ(r.m_timeRotate, 2);
        EXPECT_FLOAT_EQ(r.m_timeEnd, 1);
    }
    for (int n : seen) EXPECT_GT(n, 20);
}
