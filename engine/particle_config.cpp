/*
 * Turns a parsed property list into a ParticleConfig and finds the texture that goes with it.
 * readParticleConfig fills in the numbers, with defaults for absent keys, and fails only over
 * maxParticles. loadParticleTexture is a separate step that tries embedded data first, then a file
 * beside the description, then the name as given. Embedded bytes pass through base64, inflation if
 * compressed, and a header check before they reach the PNG decoder.
 */
#include "engine/particle_config.h"

#include <algorithm>
#include <cmath>

#include "engine/base64.h"
#include "engine/files.h"
#include "engine/gzip.h"
#include "engine/plist.h"
#include "engine/texture.h"

namespace eng {

namespace {

constexpr uint32_t kSrcAlpha = 0x0302;

// Each channel has its own key, the prefix plus its name, such as startColorRed, and falls back
// alone when absent.
Color4F color(const PlistDict& d, const std::string& prefix, Color4F fallback) {
    return Color4F(d.number(prefix + "Red", fallback.r), d.number(prefix + "Green", fallback.g),
                   d.number(prefix + "Blue", fallback.b), d.number(prefix + "Alpha", fallback.a));
}

// Blend factors are graphics-library enums; anything else is not a factor and keeps the default.
uint32_t factor(const PlistDict& d, const std::string& key, uint32_t fallback) {
    // -1 equals no entry of the table, so an absent key also ends in the fallback. The factors are
    // small integers that a float holds exactly, so comparing with == works.
    float v = d.number(key, -1);
    static const uint32_t known[] = {0, 1, 0x300, 0x301, 0x302, 0x303, 0x304, 0x305, 0x306, 0x307, 0x308};
    for (uint32_t k : known)
        if (v == float(k)) return k;
    return fallback;
}

// The plain numbers of a description, each under its own key (a spread beside its value); an
// absent one is 0.
struct NumberKey {
    const char* key;
    // A pointer to member, so that one loop in readParticleConfig can fill every field in the
    // table.
    float ParticleConfig::*field;
};
using C = ParticleConfig;
const NumberKey kNumbers[] = {
    {"angle", &C::angle},
    {"angleVariance", &C::angleVar},
    {"particleLifespan", &C::life},
    {"particleLifespanVariance", &C::lifeVar},
    {"startParticleSize", &C::startSize},
    {"startParticleSizeVariance", &C::startSizeVar},
    {"finishParticleSizeVariance", &C::endSizeVar},  // its value is -1 when absent: read apart
    {"rotationStart", &C::startSpin},
    {"rotationStartVariance", &C::startSpinVar},
    {"rotationEnd", &C::endSpin},
    {"rotationEndVariance", &C::endSpinVar},
    {"speed", &C::speed},
    {"speedVariance", &C::speedVar},
    {"radialAcceleration", &C::radialAccel},
    {"radialAccelVariance", &C::radialAccelVar},
    {"tangentialAcceleration", &C::tangentialAccel},
    {"tangentialAccelVariance", &C::tangentialAccelVar},
    {"maxRadius", &C::maxRadius},
    {"maxRadiusVariance", &C::maxRadiusVar},
    {"minRadius", &C::minRadius},
    {"minRadiusVariance", &C::minRadiusVar},
    {"rotatePerSecond", &C::rotatePerSecond},
    {"rotatePerSecondVariance", &C::rotatePerSecondVar},
};

bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

}  // namespace

bool readParticleConfig(const PlistDict& d, ParticleConfig& c, std::string* error) {
    // Clears whatever a reused config held, so a failure below leaves defaults, not old values.
    c = ParticleConfig();
    if (!d.has("maxParticles")) return fail(error, "no maxParticles: not a particle description");
    float max = d.number("maxParticles", -1);
    // Written as a negated test so that NaN is refused as well as negatives.
    if (!(max >= 0)) return fail(error, "maxParticles is not a count");
    // The cap comes before the conversion because an int cannot hold every float: 1e12 becomes
    // 10000, and 2.7 becomes 2.
    c.maxParticles = int(std::min(max, float(kMaxParticles)));
    c.duration = d.number("duration", -1);
    c.emitterType = d.number("emitterType", 0) == 1 ? 1 : 0;
    for (const NumberKey& n : kNumbers) c.*n.field = d.number(n.key);
    // -1 is the mark that emitOne compares with to keep the start size; a default of 0 would make
    // particles shrink to nothing instead.
    c.endSize = d.number("finishParticleSize", -1);
    c.startColor = color(d, "startColor", Color4F(1, 1, 1, 1));
    c.startColorVar = color(d, "startColorVariance", Color4F(0, 0, 0, 0));
    c.endColor = color(d, "finishColor", Color4F(1, 1, 1, 0));
    c.endColorVar = color(d, "finishColorVariance", Color4F(0, 0, 0, 0));
    c.posVar = Vec2(d.number("sourcePositionVariancex"), d.number("sourcePositionVariancey"));
    c.blend.src = factor(d, "blendFuncSource", kSrcAlpha);
    c.blend.dst = factor(d, "blendFuncDestination", 0x0303);
    // Only a negative value flips; 0 counts as unflipped.
    c.yFlip = d.number("yCoordFlipped", 1) < 0 ? -1.f : 1.f;
    c.gravity = Vec2(d.number("gravityx"), d.number("gravityy"));
    return true;
}

namespace {

// Particle textures are small; the header's size is checked before any pixel memory is taken,
// so a few bytes cannot ask for a gigabyte.
bool smallImage(const std::vector<uint8_t>& png) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // A PNG opens with 8 signature bytes, then the length and type of its IHDR chunk, which puts
    // the width at byte 16 and the height at byte 20; hence the minimum of 24.
    if (png.size() < 24 || !std::equal(signature, signature + 8, png.begin())) return false;
    auto be32 = [&](size_t at) {
        return uint32_t(png[at]) << 24 | uint32_t(png[at + 1]) << 16 | uint32_t(png[at + 2]) << 8 | png[at + 3];
    };
    uint32_t w = be32(16), h = be32(20);
    return w > 0 && h > 0 && w <= kMaxEmbeddedSide && h <= kMaxEmbeddedSide;
}

Texture* decodeEmbedded(const std::string& data, std::string* error) {
    std::vector<uint8_t> raw;
    if (!base64Decode(data, raw)) {
        if (error) *error = "textureImageData is not base64";
        return nullptr;
    }
    std::vector<uint8_t> png;
    if (looksCompressed(raw.data(), raw.size())) {
        if (!inflateAuto(raw.data(), raw.size(), png, kMaxEmbeddedImage)) {
            if (error) *error = "textureImageData does not inflate (damaged or too large)";
            return nullptr;
        }
    } else {
        png.swap(raw);
    }
    if (!smallImage(png)) {
        if (error) *error = "textureImageData is not a PNG image of at most 2048 x 2048";
        return nullptr;
    }
    Texture* tex = Texture::createFromPNG(png);
    if (!tex && error) *error = "textureImageData is not a PNG image";
    return tex;
}

}  // namespace

Texture* loadParticleTexture(const PlistDict& d, const std::string& dir, std::string* error) {
    std::string data = d.string("textureImageData");
    if (!data.empty()) {
        // A bad embedded image leaves its reason in error and the file name is tried next, so
        // callers must judge by the returned pointer, not by the text.
        if (Texture* tex = decodeEmbedded(data, error)) return tex;
    }
    std::string name = d.string("textureFileName");
    if (name.empty()) {
        // When there was embedded data, error already holds the reason it failed, which is kept.
        if (error && data.empty()) *error = "no texture";
        return nullptr;
    }
    FileUtils& files = FileUtils::instance();
    if (!dir.empty()) {
        std::string beside = dir + (dir.back() == '/' ? "" : "/") + name;
        if (files.isFileExist(beside))
            if (Texture* tex = TextureCache::instance().addImage(beside)) return tex;
    }
    if (Texture* tex = TextureCache::instance().addImage(name)) return tex;
    if (error) *error = "texture " + name + " not found";
    return nullptr;
}

}  // namespace eng
