#pragma once
// What the board's rule files reach outside the board: the profile (absent in content tests that
// build a bare board) and the usage events that leave through it.
#include <string>

#include "game/net/qel_convert.h"
#include "game/profile/profile.h"

inline cProfile* boardProfile() { return cSingleton<cProfile>::m_this; }

// A usage event named by a prefix and a stage number, value "1".
inline void sendStageEvent(const std::string& prefix, int stage) {
    if (cProfile* p = boardProfile()) p->SendStatistic(prefix + cQelConvert::convert_int_to_txt_string(stage), "1");
}
