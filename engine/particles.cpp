#include "engine/particles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "engine/files.h"
#include "engine/particle_config.h"
#include "engine/plist.h"
#include "engine/renderer.h"
#include "engine/texture.h"

namespace eng {

struct ParticleSystem::Config : ParticleConfig {
    // The emitter's world transform for this step; particles are born in world space.
    Affine world;
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
};

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegToRad = kPi / 180.f;

// Effects have their own random sequence so they never shift the game's seeded draws.
uint32_t gRandomState = 0x9E3779B9u;

// Uniform in [-1, 1].
float spread() {
    gRandomState ^= gRandomState << 13;
    gRandomState ^= gRandomState >> 17;
    gRandomState ^= gRandomState << 5;
    return float(gRandomState) / 2147483647.5f - 1.f;
}

float clamp01(float v) { return std::min(1.f, std::max(0.f, v)); }

// GL's source-alpha factors: SRC_ALPHA, ONE_MINUS_SRC_ALPHA, SRC_ALPHA_SATURATE.
bool usesSourceAlpha(uint32_t factor) { return factor == 0x0302 || factor == 0x0303 || factor == 0x0308; }

Color4F varied(Color4F base, Color4F var) {
    return Color4F(clamp01(base.r + var.r * spread()), clamp01(base.g + var.g * spread()),
                   clamp01(base.b + var.b * spread()), clamp01(base.a + var.a * spread()));
}

Vec2 linear(const Affine& m, Vec2 v) { return Vec2(m.a * v.x + m.c * v.y, m.b * v.x + m.d * v.y); }

struct Loaded {
    ParticleConfig cfg;
    Texture* texture = nullptr;  // retained while the description is cached
    ~Loaded() {
        if (texture) texture->release();
    }
};

std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool describe(const std::string& text, const std::string& dir, ParticleConfig& cfg, Texture*& tex, std::string& error) {
    PlistDict dict;
    if (!dict.parse(text)) {
        error = "not a property list";
        return false;
    }
    if (!readParticleConfig(dict, cfg, &error)) return false;
    tex = loadParticleTexture(dict, dir, &error);
    return tex != nullptr;
}

}  // namespace

ParticleSystem::ParticleSystem() : cfg_(new Config) { anchor_ = Vec2(0.5f, 0.5f); }

ParticleSystem::~ParticleSystem() {
    if (texture_) texture_->release();
    delete cfg_;
}

ParticleSystem* ParticleSystem::createFromFile(const std::string& plistFile) {
    std::string path = FileUtils::instance().fullPathForFilename(plistFile);
    if (path.empty()) {
        std::fprintf(stderr, "particles: %s not found\n", plistFile.c_str());
        return nullptr;
    }
    // A description is read once: effects are made again and again (one per thrown sword).
    // Kept for the whole run (never destroyed), so what it holds stays reachable at exit.
    static auto& loaded = *new std::map<std::string, std::unique_ptr<Loaded>>;
    auto it = loaded.find(path);
    if (it == loaded.end()) {
        auto entry = std::make_unique<Loaded>();
        std::string error;
        Texture* tex = nullptr;
        if (describe(FileUtils::instance().getString(path), directoryOf(path), entry->cfg, tex, error)) {
            tex->retain();
            entry->texture = tex;
        } else {
            std::fprintf(stderr, "particles: %s: %s\n", path.c_str(), error.c_str());
            entry.reset();
        }
        it = loaded.emplace(path, std::move(entry)).first;
    }
    if (!it->second) return nullptr;
    auto* system = new ParticleSystem();
    system->initFromConfig(it->second->cfg, it->second->texture);
    system->autorelease();
    return system;
}

ParticleSystem* ParticleSystem::createFromString(const std::string& plist, const std::string& dir) {
    auto* system = new ParticleSystem();
    if (!system->initFromText(plist, dir)) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

bool ParticleSystem::initFromText(const std::string& plist, const std::string& dir) {
    ParticleConfig cfg;
    Texture* tex = nullptr;
    std::string error;
    if (!describe(plist, dir, cfg, tex, error)) {
        std::fprintf(stderr, "particles: %s\n", error.c_str());
        return false;
    }
    initFromConfig(cfg, tex);
    return true;
}

void ParticleSystem::initFromConfig(const ParticleConfig& cfg, Texture* tex) {
    static_cast<ParticleConfig&>(*cfg_) = cfg;
    tex->retain();
    if (texture_) texture_->release();
    texture_ = tex;
    mode_ = cfg.emitterType;
    angle_ = cfg.angle;
    duration_ = cfg.duration;
    particles_.reserve(size_t(cfg.maxParticles));
    start();
    scheduleUpdate();
}

// The counter starts charged with one emission, so the first particle leaves with the first step.
void ParticleSystem::start() {
    active_ = true;
    elapsed_ = 0;
    float rate = cfg_->emissionRate();
    emitCounter_ = rate > 0 ? 1.f / rate : 0.f;
    particles_.clear();
}

void ParticleSystem::stop() {
    active_ = false;
    elapsed_ = 0;
    emitCounter_ = 0;
}

// Every vector of the description is taken through the emitter's world transform, so a system on a
// scaled or turned sprite emits scaled and turned; yCoordFlipped mirrors the description vertically.
void ParticleSystem::emitOne() {
    const Config& c = *cfg_;
    float life = c.life + c.lifeVar * spread();
    if (life <= 0) return;
    const Affine& m = c.world;
    float det = m.a * m.d - m.b * m.c;
    float scale = std::sqrt(std::fabs(det));
    float mirror = (det < 0 ? -1.f : 1.f) * c.yFlip;

    Particle p;
    p.life = life;
    p.startPos = m.apply(Vec2());
    p.pos = m.apply(Vec2(c.posVar.x * spread(), c.posVar.y * spread() * c.yFlip));

    float a = (angle_ + c.angleVar * spread()) * c.yFlip * kDegToRad;
    Vec2 heading = linear(m, Vec2(std::cos(a), std::sin(a)));
    p.color = varied(c.startColor, c.startColorVar);
    Color4F end = varied(c.endColor, c.endColorVar);
    p.deltaColor = Color4F((end.r - p.color.r) / life, (end.g - p.color.g) / life, (end.b - p.color.b) / life,
                           (end.a - p.color.a) / life);

    p.size = std::max(0.f, c.startSize + c.startSizeVar * spread()) * scale;
    float endSize = c.endSize == -1 ? p.size : std::max(0.f, c.endSize + c.endSizeVar * spread()) * scale;
    p.deltaSize = (endSize - p.size) / life;

    // Spin is clockwise on screen, like node rotation; the emitter's own turn is added.
    float turn = -std::atan2(m.b, m.a) / kDegToRad;
    float spinStart = (c.startSpin + c.startSpinVar * spread()) * mirror;
    float spinEnd = (c.endSpin + c.endSpinVar * spread()) * mirror;
    p.rotation = spinStart + turn;
    p.deltaRotation = (spinEnd - spinStart) / life;

    if (mode_ == 0) {
        p.dir = heading * (c.speed + c.speedVar * spread());
        p.radialAccel = (c.radialAccel + c.radialAccelVar * spread()) * scale;
        p.tangentialAccel = (c.tangentialAccel + c.tangentialAccelVar * spread()) * scale * mirror;
    } else {
        p.radius = (c.maxRadius + c.maxRadiusVar * spread()) * scale;
        float endRadius = (c.minRadius + c.minRadiusVar * spread()) * scale;
        p.deltaRadius = (endRadius - p.radius) / life;
        p.angle = std::atan2(heading.y, heading.x);
        p.degreesPerSecond = (c.rotatePerSecond + c.rotatePerSecondVar * spread()) * mirror;
        // The emission angle points from the particle's start towards the centre.
        p.pos = p.startPos - Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
    }
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (!(dt > 0) || !std::isfinite(dt)) return;
    Config& c = *cfg_;
    c.world = nodeToWorldTransform();

    if (active_) {
        float rate = c.emissionRate();
        if (rate > 0) {
            float interval = 1.f / rate;
            emitCounter_ += dt;
            while (emitCounter_ >= interval && particles_.size() < size_t(c.maxParticles)) {
                emitOne();
                emitCounter_ -= interval;
            }
            // A full pool does not bank emissions for later bursts.
            emitCounter_ = std::min(emitCounter_, interval);
        }
        elapsed_ += dt;
        if (duration_ >= 0 && elapsed_ > duration_) stop();
    }

    Vec2 gravity = linear(c.world, Vec2(c.gravity.x, c.gravity.y * c.yFlip));
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.life -= dt;
        if (p.life <= 0) {
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        if (mode_ == 0) {
            Vec2 radial = (p.pos - p.startPos).normalized();
            Vec2 tangential(-radial.y, radial.x);
            Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + gravity;
            p.dir += accel * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * kDegToRad * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = p.startPos - Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    if (autoRemove_ && !active_ && particles_.empty() && parent_) {
        // The parent may hold the last reference; the pool keeps this alive until the frame ends.
        retain();
        autorelease();
        removeFromParent();
    }
}

void ParticleSystem::draw(Renderer& r, const Affine& toWorld) {
    if (!texture_ || particles_.empty()) return;
    Config& c = *cfg_;
    // Textures are premultiplied: colours are premultiplied here, and a straight-alpha source
    // factor becomes ONE so alpha is not applied twice.
    BlendFunc blend = c.blend;
    if (blend.src == 0x0302) blend.src = 1;
    // A blend that reads no source alpha (one, one and the like) shows a particle whatever its
    // alpha, as the editors that make these files do: its colour is not scaled by alpha then.
    bool alphaBlends = usesSourceAlpha(c.blend.src) || usesSourceAlpha(c.blend.dst);
    float opacity = float(displayedOpacity()) / 255.f;
    Color3B tint = color();

    c.vertices.clear();
    c.indices.clear();
    for (const Particle& p : particles_) {
        float a = clamp01(p.color.a) * opacity;
        float rgb = alphaBlends ? a : opacity;
        Color4B col(uint8_t(clamp01(p.color.r) * rgb * tint.r), uint8_t(clamp01(p.color.g) * rgb * tint.g),
                    uint8_t(clamp01(p.color.b) * rgb * tint.b), uint8_t(a * 255.f));
        float half = p.size / 2;
        float rad = -p.rotation * kDegToRad;
        float cs = std::cos(rad) * half, sn = std::sin(rad) * half;
        // Corners (-1,1) (-1,-1) (1,1) (1,-1) of the unit square, turned and scaled.
        auto corner = [&](float x, float y, float u, float v) {
            Vertex vert;
            vert.pos = Vec2(p.pos.x + x * cs - y * sn, p.pos.y + x * sn + y * cs);
            vert.color = col;
            vert.u = u;
            vert.v = v;
            return vert;
        };
        auto base = uint16_t(c.vertices.size());
        c.vertices.push_back(corner(-1, 1, 0, 0));
        c.vertices.push_back(corner(-1, -1, 0, 1));
        c.vertices.push_back(corner(1, 1, 1, 0));
        c.vertices.push_back(corner(1, -1, 1, 1));
        for (uint16_t k : {0, 1, 2, 2, 1, 3}) c.indices.push_back(uint16_t(base + k));
    }
    r.addTriangles(globalZ_, texture_, blend, c.vertices.data(), uint32_t(c.vertices.size()), c.indices.data(),
                   uint32_t(c.indices.size()));
}

}  // namespace eng
