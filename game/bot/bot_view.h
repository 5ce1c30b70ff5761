#pragma once
// What the built-in player sees of the field: the ships, what they carry and the sword, read
// from the board as it stands this frame. Nothing here changes the board.
#include <vector>

#include "game/bot/bot_aim.h"

class cBoard;

// Every ship and pickup in play, moving at the speed its last step moved it; `boardDt` is the
// board time that step took.
std::vector<sBotTarget> viewTargets(const cBoard& board, float boardDt);
// The sword the board throws next, from the sword template's outline.
sBotSword viewSword(const cBoard& board);
