#pragma once
// Scripted input: one touch event a line, "FRAME down|move|up X Y", X and Y in design units
// (origin bottom-left). Blank lines and lines starting with '#' are skipped.
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/math.h"

struct TapEvent {
    unsigned frame = 0;  // delivered before that frame's steps; frames are counted from 1
    eng::TouchPhase phase = eng::TouchPhase::Began;
    eng::Vec2 position;
};

// Events in frame order (file order within a frame). On a bad line, false and one message line
// naming the file and the line number.
bool parseTaps(const std::string& text, const std::string& fileName, std::vector<TapEvent>& out, std::string& message);
bool loadTaps(const std::string& path, std::vector<TapEvent>& out, std::string& message);
