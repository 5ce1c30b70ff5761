/*
 * Maps a move type number to a new controller, which the caller owns; cEntity keeps it in a
 * unique_ptr.
 */
#include "game/entities/idol_move.h"

#include "game/entities/gravity_move.h"
#include "game/entities/path_move.h"
#include "game/entities/randome_move.h"

cIdolMove* createIdolMove(int typeMove) {
    switch (typeMove) {
    case 0: return new cGravityMove();
    case 1: return new cRandomeMove();
    case 2: return new cPathMove();
    default: return nullptr;
    }
}
