/*
 * Plays a looping script of waiting and moving steps and turns it into a displacement for each
 * frame. Loading appends the steps, initRand varies their numbers, and stepStrategy advances one
 * play by the frame time. The step, phase, elapsed time and displacement live in the play, so
 * several plays can run on one strategy.
 */
#include "game/entities/strategic.h"

#include <climits>
#include <cmath>
#include <cstdlib>

#include "game/xml/xml_children.h"
#include "game/xml/xml_node.h"

// Gives a whole number from 0 up to, but not including, the truncated size of the bound; the sign
// is dropped. Both 3.9 and -3.9 give 0, 1 or 2, and a bound smaller than 1 or not finite gives 0.
float randomBelow(float bound) {
    if (!std::isfinite(bound)) return 0;
    double n = std::fabs(std::trunc(double(bound)));
    if (n < 1) return 0;
    long divisor = n > double(INT_MAX) ? long(INT_MAX) : long(n);
    return float(lrand48() % divisor);
}

void sStrategicLib::loadFromXML(cXmlNode* node, float speedFactor) {
    if (!node) return;
    node->getAtribute(m_name, "Name");
    forEachChildElement(node->getXmlNode(), [&](cXmlNode& step) {
        sStrategicRotate s;
        step.getAtribute(s.m_type, "Type");
        step.getAtribute(s.m_direction, "Dir");
        step.getAtribute(s.m_speed, "Speed");
        step.getAtribute(s.m_timeStart, "TimeStart");
        step.getAtribute(s.m_timeRotate, "TimeRotate");
        step.getAtribute(s.m_timeEnd, "TimeEnd");
        step.getAtribute(s.m_timeWait, "TimeWait");
        step.getAtribute(s.m_randSpeed, "RSpeed");
        step.getAtribute(s.m_randStart, "RTimeStart");
        step.getAtribute(s.m_randRotate, "RTimeRotate");
        step.getAtribute(s.m_randEnd, "RTimeEnd");
        // The factor scales the base speed but not the random part: speed 10, factor 2 and
        // "RSpeed" 5 end up between 20 and 24 after initRand.
        s.m_speed *= speedFactor;
        m_steps.push_back(s);
    });
}

// Changes the steps in place, so a second call adds to the result of the first.
void sStrategicLib::initRand() {
    for (sStrategicRotate& s : m_steps) {
        if (s.m_randSpeed != 0) s.m_speed += randomBelow(s.m_randSpeed);
        if (s.m_randStart != 0) s.m_timeStart += randomBelow(s.m_randStart);
        if (s.m_randRotate != 0) s.m_timeRotate += randomBelow(s.m_randRotate);
        if (s.m_randEnd != 0) s.m_timeEnd += randomBelow(s.m_randEnd);
    }
}

namespace {

int nextStep(const sStrategicLib& s, int i) { return i + 1 >= int(s.m_steps.size()) ? 0 : i + 1; }

void stepWait(const sStrategicLib& strategy, const sStrategicRotate& s, sStrategicPlay& p) {
    if (p.m_time > s.m_timeWait || s.m_timeWait == 0) {
        p.m_time = 0;
        p.m_step = nextStep(strategy, p.m_step);
        p.m_phase = 0;
    }
}

// Phase 0 speeds up, phase 1 holds full speed, phase 2 slows down, and a phase with no time is
// passed over. With a start time of 2, speed 8 and dt 0.1, a play at time 0.5 has factor 0.25 and
// moves 0.2.
void stepMove(const sStrategicLib& strategy, const sStrategicRotate& s, int direction, sStrategicPlay& p, float dt) {
    float factor = 0, speed = 0;
    switch (p.m_phase) {
    case 0:
        // The zero test keeps the division from running on a step without a start time.
        if (s.m_timeStart != 0 && p.m_time / s.m_timeStart <= 1) {
            factor = p.m_time / s.m_timeStart;
            speed = s.m_speed;
        } else {
            p.m_time = 0;
            if (s.m_timeRotate > 0) {
                p.m_phase = 1;
            } else if (s.m_timeEnd > 0) {
                p.m_phase = 2;
            } else {
                p.m_step = nextStep(strategy, p.m_step);
                p.m_phase = 0;
            }
            factor = 1;
            // Read through the play's index, which may just have moved to the next step, while s
            // is still the old one.
            speed = strategy.m_steps[p.m_step].m_speed;
        }
        break;
    case 1:
        factor = 1;
        speed = s.m_speed;
        if (p.m_time > s.m_timeRotate) {
            p.m_time = 0;
            if (s.m_timeEnd > 0) {
                p.m_phase = 2;
            } else {
                p.m_step = nextStep(strategy, p.m_step);
                p.m_phase = 0;
            }
        }
        break;
    case 2:
        if (s.m_timeEnd != 0 && p.m_time / s.m_timeEnd <= 1) {
            // Falls from 1 to 0: a quarter of the way through the end time the factor is 0.75.
            factor = 1 - p.m_time / s.m_timeEnd;
            speed = s.m_speed;
        } else {
            p.m_time = 0;
            p.m_step = nextStep(strategy, p.m_step);
            p.m_phase = 0;
        }
        break;
    default: break;
    }
    // The direction is the step's after this frame's change, the speed the one chosen above.
    int stepDirection = strategy.m_steps[p.m_step].m_direction;
    p.m_displacement = factor * speed * dt * float(direction * stepDirection);
}

}  // namespace

void stepStrategy(const sStrategicLib& strategy, int direction, sStrategicPlay& play, float dt) {
    if (strategy.m_steps.empty()) return;
    // Brings an index that does not fit this strategy back to the first step.
    if (play.m_step < 0 || play.m_step >= int(strategy.m_steps.size())) play.m_step = 0;
    const sStrategicRotate& s = strategy.m_steps[play.m_step];
    // An unknown type returns before time is added, so the play stays on that step.
    if (s.m_type != 0 && s.m_type != 1 && s.m_type != 2) return;
    play.m_time += dt;
    if (s.m_type == 0)
        stepWait(strategy, s, play);
    else
        stepMove(strategy, s, direction, play, dt);
}
