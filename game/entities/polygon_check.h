#pragma once
// Whether a run of points can be a Box2D polygon: Box2D silently swaps a degenerate outline for
// a 2 m box and overflows on more than eight points, so such runs are skipped instead.
#include <box2d/box2d.h>

bool isUsablePolygon(const b2Vec2* points, int count);
