#pragma once
// Movement strategies of the targets: a looping list of steps, each a wait or a move with an
// acceleration, a cruise and a deceleration phase. Speeds in metres per second, times in seconds.
#include <string>
#include <vector>

class cXmlNode;

// Every step's "Speed" is scaled by this when the library is read.
constexpr float kStrategySpeedFactor = 0.3f;

struct sStrategicRotate {
    int m_type = 0;       // 0 wait, 1 and 2 move, other: stay on this step for ever
    int m_direction = 0;  // factor on the target's own direction
    float m_speed = 0;
    float m_timeStart = 0, m_timeRotate = 0, m_timeEnd = 0, m_timeWait = 0;
    // Upper bounds of the whole-number extensions drawn when a target is set up.
    float m_randSpeed = 0, m_randStart = 0, m_randRotate = 0, m_randEnd = 0;
};

struct sStrategicLib {
    std::string m_name;
    std::vector<sStrategicRotate> m_steps;

    // Reads "Name" and one step per child element, scaling each speed by `speedFactor`.
    void loadFromXML(cXmlNode* node, float speedFactor = kStrategySpeedFactor);
    // Adds the random extensions to this copy's steps.
    void initRand();
};

// Where a target stands in its strategy.
struct sStrategicPlay {
    int m_step = 0;
    int m_phase = 0;  // 0 accelerate, 1 cruise, 2 decelerate
    float m_time = 0;
    float m_displacement = 0;  // metres this frame
};

// Advances the play by dt for a target moving in direction `direction`; the play's displacement
// is the distance to move the target this frame. A strategy without steps leaves it standing.
void stepStrategy(const sStrategicLib& strategy, int direction, sStrategicPlay& play, float dt);

// A whole number from 0 to |n| - 1 with n the truncated bound; 0 when n is 0 (a bound below one
// in size would divide by zero) or not a number.
float randomBelow(float bound);
