#pragma once
// Box2D is built with its checks on: a number it cannot use (not finite, a negative density or
// damping, a position beyond any sensible field) aborts the program. Content numbers pass
// through these on their way in, so bad content gives a harmless body instead of a crash.
#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

// Far beyond any screen (32,000 pixels), near enough that Box2D's bounds stay finite.
constexpr float kMaxMetres = 1e3f;

inline float finiteOr(float v, float fallback = 0) { return std::isfinite(v) ? v : fallback; }
inline float nonNegative(float v) { return std::isfinite(v) && v > 0 ? v : 0; }
inline float metres(float v) { return std::clamp(finiteOr(v), -kMaxMetres, kMaxMetres); }
inline b2Vec2 metres(b2Vec2 v) { return b2Vec2(metres(v.x), metres(v.y)); }
inline bool isFinite(b2Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
// A circle radius Box2D can give a mass to.
inline bool usableRadius(float r) { return std::isfinite(r) && r > b2_linearSlop && r < kMaxMetres; }
