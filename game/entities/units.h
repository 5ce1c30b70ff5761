#pragma once
// Pictures and XML speak pixels and degrees; the physics world speaks metres and radians.
constexpr float kMetresPerPixel = 0.03125f;
constexpr float kPixelsPerMetre = 32.0f;
constexpr float kDegToRad = 0.017453292f;
// Box2D angles are counter-clockwise radians; the engine draws clockwise degrees.
constexpr float kRadToPictureDeg = -57.29578f;
