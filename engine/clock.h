#pragma once
// The wall clock the game reads (the daily bonus, the stamps of kept-aside saves), in seconds since
// 1970. A recorded or replayed run puts its own source in, so a replay reads the clock its
// recording read.
#include <ctime>

namespace eng {

std::time_t wallClock();
// Reads this source instead of the system clock from now on; none goes back to the system clock.
void setWallClock(std::time_t (*source)());

}  // namespace eng
