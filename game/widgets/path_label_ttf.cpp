/*
 * Creates the label and initialises it; a failed initialisation deletes it and returns null, so
 * callers must check the result.
 */
#include "game/widgets/path_label_ttf.h"

cPathLabelTTF* cPathLabelTTF::create(const std::string& text, const std::string& fontFile, float fontSize,
                                     eng::Size dimensions, eng::HAlign h, eng::VAlign v) {
    auto* label = new cPathLabelTTF();
    if (!label->initTTF(text, fontFile, fontSize, dimensions, h, v)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}
