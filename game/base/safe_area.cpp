#include "game/base/safe_area.h"

#include <algorithm>

#include "engine/director.h"

namespace {

float g_hostTop = 0, g_hostBottom = 0;

constexpr float kTopPoints = 44, kBottomPoints = 34;
// A point is a window pixel on a phone-sized view and never less than two design units (a view
// of 375 points), so a screen of many small pixels keeps the same clear edges.
constexpr float kLeastUnitsPerPoint = 2;
// 16:9 itself, within rounding, is not tall: the design fills it edge to edge.
constexpr float kTallAspect = 16.0f / 9.0f * 1.01f;

}  // namespace

void setHostSafeInsets(float topPixels, float bottomPixels) {
    g_hostTop = std::max(0.0f, topPixels);
    g_hostBottom = std::max(0.0f, bottomPixels);
    if (!(g_hostTop < 1e6f)) g_hostTop = 0;
    if (!(g_hostBottom < 1e6f)) g_hostBottom = 0;
}

sSafeArea safeArea() {
    eng::Director& d = eng::Director::instance();
    eng::Size frame = d.frameSize();
    if (!(frame.width > 0) || !(frame.height > 0)) return {};
    float unitsPerPixel = d.designSize().width / frame.width;
    sSafeArea area{g_hostTop * unitsPerPixel, g_hostBottom * unitsPerPixel};
    if (frame.height / frame.width > kTallAspect) {
        float unitsPerPoint = std::max(unitsPerPixel, kLeastUnitsPerPoint);
        area.top = std::max(area.top, kTopPoints * unitsPerPoint);
        area.bottom = std::max(area.bottom, kBottomPoints * unitsPerPoint);
    }
    return area;
}
