// Any bytes as a bitmap-font description, then laid out: short texts, wrapped and aligned, and a
// text taken from the input itself. Nothing may crash or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/bmfont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    eng::BMFont font;
    std::string error;
    if (!eng::parseBMFont(text, font, &error)) return 0;
    const eng::HAlign aligns[] = {eng::HAlign::Left, eng::HAlign::Center, eng::HAlign::Right};
    for (eng::HAlign a : aligns) {
        eng::layoutBMText(font, "0123456789+%x/ 1 22 333\n4444", a, 0);
        eng::layoutBMText(font, "0123456789+%x/ 1 22 333\n4444", a, 40);
    }
    // The tail of the input as text: any bytes, any code points.
    eng::layoutBMText(font, text.substr(text.size() / 2, 512), eng::HAlign::Center, float(size % 97));
    return 0;
}
