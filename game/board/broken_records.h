#pragma once
// Break patterns: how a broken picture is cut into pieces. Points are in pattern units: 1.0 is
// the full width (x) or height (y) of the picture being cut, (0, 0) its bottom-left corner.
#include <vector>

#include "engine/math.h"

class cXmlNode;

// The size of the drawing the patterns were authored on.
constexpr float kBrokenPatternUnits = 370.0f;

struct sBroken {
    std::vector<eng::Vec2> m_up;   // upper outline
    std::vector<eng::Vec2> m_dwn;  // lower outline

    void loadFromXML(cXmlNode* node);
};

struct sBrokenShild {
    std::vector<sBroken> m_pieces;

    void loadFromXML(cXmlNode* node);
};
