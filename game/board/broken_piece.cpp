/*
 * Turns one piece of a break pattern into a drawable mesh: outline points in 0 to 1 units become
 * positions in the rect's size and texture coordinates inside its region, and neighbouring
 * vertices are then joined into triangles.
 */
#include "game/board/broken_piece.h"

#include <algorithm>

eng::PolygonInfo brokenPiecePolygon(const sBroken& piece, eng::Rect rect, eng::Size texture, bool flipX, bool flipY) {
    eng::PolygonInfo info;
    info.rect = eng::Rect(0, 0, rect.size.width, rect.size.height);
    if (texture.width <= 0 || texture.height <= 0) return info;
    // Indices are 16-bit: an outline longer than that could not be drawn and is cut short.
    const size_t n = std::min({piece.m_up.size(), piece.m_dwn.size(), size_t(32767)});
    const float u0 = rect.origin.x / texture.width, du = rect.size.width / texture.width;
    const float v0 = rect.origin.y / texture.height, dv = rect.size.height / texture.height;
    auto vertex = [&](eng::Vec2 p) {
        eng::Vertex v;
        v.pos = eng::Vec2(rect.size.width * p.x, rect.size.height * p.y);
        v.color = eng::Color4B(255, 255, 255, 255);
        v.u = u0 + du * (flipX ? 1 - p.x : p.x);
        // Pattern y grows upward while v grows down the texture, so the unflipped case is the
        // inverted one: y = 0 gives v0 + dv, the region's bottom edge.
        v.v = v0 + dv * (flipY ? p.y : 1 - p.y);
        return v;
    };
    for (size_t i = 0; i < n; ++i) {
        info.vertices.push_back(vertex(piece.m_dwn[i]));
        info.vertices.push_back(vertex(piece.m_up[i]));
    }
    // Outlines of 3 points give 6 vertices, so k runs from 0 to 3 and yields 4 triangles.
    for (size_t k = 0; n >= 2 && k + 2 < 2 * n; ++k)
        for (size_t corner = k; corner < k + 3; ++corner) info.indices.push_back(uint16_t(corner));
    return info;
}
