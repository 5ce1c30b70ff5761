#pragma once
// Particle systems from the property-list particle format: gravity and radius modes, textures
// given by file or embedded (base64 of gzip).
#include <string>
#include <vector>

#include "engine/node.h"

namespace eng {

class Texture;
struct ParticleConfig;

class ParticleSystem : public Node {
public:
    // None when the file is missing or not a particle description (one line on stderr says why).
    // A new system is active at once, emits whether visible or not, and steps itself every frame.
    static ParticleSystem* createFromFile(const std::string& plistFile);
    // From the description text itself; dir resolves a texture file name.
    static ParticleSystem* createFromString(const std::string& plist, const std::string& dir);
    ~ParticleSystem() override;

    void start();  // resets the system and starts emitting
    void stop();   // stops emitting; live particles finish
    bool isActive() const { return active_; }
    size_t particleCount() const { return particles_.size(); }
    void setAngle(float deg) { angle_ = deg; }
    float angle() const { return angle_; }
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool autoRemoveOnFinish() const { return autoRemove_; }
    void setDuration(float d) { duration_ = d; }
    float duration() const { return duration_; }
    Texture* texture() const { return texture_; }
    int emitterMode() const { return mode_; }  // 0 gravity, 1 radius

    void update(float dt) override;
    void draw(Renderer& r, const Affine& toWorld) override;

protected:
    struct Config;
    ParticleSystem();
    bool initFromText(const std::string& plist, const std::string& dir);
    void initFromConfig(const ParticleConfig& cfg, Texture* tex);

    // Positions are in world space: emitted particles stay where they were put when the emitter moves.
    struct Particle {
        Vec2 pos, startPos, dir;
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0, rotation = 0, deltaRotation = 0, life = 0;
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };
    void emitOne();

    Config* cfg_ = nullptr;
    std::vector<Particle> particles_;
    Texture* texture_ = nullptr;
    bool active_ = false;
    bool autoRemove_ = false;
    float angle_ = 0, duration_ = -1, elapsed_ = 0, emitCounter_ = 0;
    int mode_ = 0;
};

}  // namespace eng
