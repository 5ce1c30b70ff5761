#pragma once
// The game's TTF label: the engine's TTF label plus the two set-ups the text widget needs by name.
#include <string>

#include "engine/label.h"

class cPathLabelTTF : public eng::Label {
public:
    // Built, initialised and autoreleased; none when the font cannot be opened.
    static cPathLabelTTF* create(const std::string& text, const std::string& fontFile, float fontSize,
                                 eng::Size dimensions = eng::Size(), eng::HAlign h = eng::HAlign::Center,
                                 eng::VAlign v = eng::VAlign::Top);

    // The label draws its glyphs itself, so its own global z-order is the one that orders them.
    void setPathGlobalZOrder(float z) { setGlobalZOrder(z); }
    void setTextSize(float size) { setFontSize(size); }

protected:
    cPathLabelTTF() = default;
};
