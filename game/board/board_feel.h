#pragma once
// How a hit feels, as the board keeps it: the shake of the field, the blink of frozen play after
// a kill, and what the HUD was last told of the bomb and the boss.
#include "engine/math.h"

struct sBoardFeel {
    float shakeLeft = 0;     // seconds of the current shake still to run
    float shakeLength = 0;   // seconds the current shake lasts
    float shakeSize = 0;     // pixels at its start; it dies away to nothing
    float hitPauseLeft = 0;  // seconds of play still frozen
    bool bombShown = false;
};

// The patterns the phone buzzes in: milliseconds on, off, on, ...
namespace buzz {
inline constexpr const char* kMiss = "10";
inline constexpr const char* kKill = "25";
inline constexpr const char* kLifeLost = "70,50,70";
inline constexpr const char* kBossSunk = "60,40,60,40,220";
inline constexpr const char* kGameOver = "200,80,400";
}  // namespace buzz
