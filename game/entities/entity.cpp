/*
 * Movement adds nothing of its own here: the step goes straight to cIdol.
 */
#include "game/entities/entity.h"

cEntity::cEntity() = default;

cEntity::~cEntity() = default;

void cEntity::math_move(float& dt) { cIdol::math_move(dt); }
