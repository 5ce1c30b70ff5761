#pragma once
// One piece of a break pattern as a textured polygon: the band between its lower and upper
// outline, cut out of the region of a texture that a picture shows.
#include "engine/sprite.h"
#include "game/board/broken_records.h"

// Vertices alternate lower and upper outline (2n of them for outlines of n points; outlines of
// unequal length are walked as far as the shorter goes), joined into a strip of 2n - 2
// triangles. Positions span rect's size; texture coordinates map pattern (0, 0) to the region's
// bottom-left corner and (1, 1) to its top-right. A picture shown flipped is cut flipped, so the
// pieces look like what broke.
eng::PolygonInfo brokenPiecePolygon(const sBroken& piece, eng::Rect rect, eng::Size texture, bool flipX, bool flipY);
