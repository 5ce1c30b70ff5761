#pragma once
// Renders a recipe to interleaved stereo samples in -1..1, soft-clipped below full scale.
#include <vector>

#include "recipe.h"

constexpr int kSampleRate = 44100;
// The soft clip's ceiling: no sample ever reaches it, so the 16-bit file never clips.
constexpr double kCeiling = 0.97;

std::vector<float> render(const Recipe& recipe);
