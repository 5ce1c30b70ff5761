#pragma once
// One contact recorded during a physics step, handed to both owners after the step.
#include <box2d/box2d.h>

#include "game/entities/phisic_obj.h"

struct sPhisicsContact {
    b2WorldManifold manifold;  // points in metres
    cGamePhisicObj recordA;
    cGamePhisicObj recordB;
    float tangentSpeed = 0;
};
