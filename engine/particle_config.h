#pragma once
// What a particle description file says, read from its property list, and its texture.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/math.h"

namespace eng {

class PlistDict;
class Texture;

struct ParticleConfig {
    int maxParticles = 0;
    float duration = -1;            // seconds; negative: emits until stopped
    int emitterType = 0;            // 0 gravity, 1 radius
    float angle = 0, angleVar = 0;  // degrees, counter-clockwise from +x
    float life = 0, lifeVar = 0;
    float startSize = 0, startSizeVar = 0, endSize = -1, endSizeVar = 0;  // endSize -1: as the start
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;   // degrees, clockwise
    Color4F startColor, startColorVar{0, 0, 0, 0}, endColor, endColorVar{0, 0, 0, 0};
    Vec2 posVar;
    BlendFunc blend;
    float yFlip = 1;  // -1: the description was made with y pointing down
    // Gravity mode.
    Vec2 gravity;
    float speed = 0, speedVar = 0;
    float radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
    // Radius mode: particles start at maxRadius and move to minRadius while turning.
    float maxRadius = 0, maxRadiusVar = 0, minRadius = 0, minRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;

    // Particles a second: the whole pool renewed once per lifespan.
    float emissionRate() const { return life > 0 ? float(maxParticles) / life : 0.f; }
};

// Larger pools are damage or a mistake; this also keeps one system's quads inside one draw call.
constexpr int kMaxParticles = 10000;
// An embedded texture may not inflate past this.
constexpr size_t kMaxEmbeddedImage = 16u << 20;
constexpr uint32_t kMaxEmbeddedSide = 2048;

// False, with a reason, when the dictionary is not a particle description.
bool readParticleConfig(const PlistDict& dict, ParticleConfig& cfg, std::string* error);

// The embedded image ("textureImageData": base64 of a gzip/zlib stream or of the PNG itself), else
// the file "textureFileName" beside the description (dir), else through the search paths.
// None, with a reason, when neither gives an image. The texture is autoreleased (or cached).
Texture* loadParticleTexture(const PlistDict& dict, const std::string& dir, std::string* error);

}  // namespace eng
