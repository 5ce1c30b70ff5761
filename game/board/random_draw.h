#pragma once
// Gameplay draws: lrand48 reduced modulo n. A zero n (empty list, zero range in content) would
// divide by zero; it draws 0 instead, which is also what a range of one gives.
#include <cstdlib>

inline int drawModulo(int n) { return n == 0 ? 0 : int(lrand48() % n); }
