/*
 * Returns the system time unless a replacement source function has been set.
 */
#include "engine/clock.h"

namespace eng {

namespace {

std::time_t (*gSource)() = nullptr;

}  // namespace

std::time_t wallClock() { return gSource ? gSource() : std::time(nullptr); }

void setWallClock(std::time_t (*source)()) { gSource = source; }

}  // namespace eng
