#include "game/entities/polygon_check.h"

#include <cmath>

#include "game/entities/box2d_input.h"

bool isUsablePolygon(const b2Vec2* points, int count) {
    if (count < 3 || count > b2_maxPolygonVertices) return false;
    // Weld near points as Box2D does, then ask for a hull of some area: some pair of the kept
    // points must span a real triangle with the first one.
    b2Vec2 kept[b2_maxPolygonVertices];
    int n = 0;
    const float weld = 0.5f * b2_linearSlop;
    for (int i = 0; i < count; ++i) {
        if (!(std::fabs(points[i].x) < kMaxMetres) || !(std::fabs(points[i].y) < kMaxMetres)) return false;
        bool unique = true;
        for (int j = 0; j < n && unique; ++j) unique = b2DistanceSquared(points[i], kept[j]) >= weld * weld;
        if (unique) kept[n++] = points[i];
    }
    const float minCross = 4 * b2_linearSlop * b2_linearSlop;
    for (int i = 1; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (std::fabs(b2Cross(kept[i] - kept[0], kept[j] - kept[0])) > minCross) return true;
    return false;
}
