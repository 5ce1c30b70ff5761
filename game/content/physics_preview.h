#pragma once
// A live look at a game library: every shield template and the sword template copied into a
// world of their own, the ships swaying so their joints, springs and ropes show, the sword
// thrown up again and again, the pictures following the bodies every frame.
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "engine/layer.h"

class cEntity;

class cPhysicsPreview : public eng::Layer {
public:
    // An autoreleased preview of the library file (e.g. "levels/g_lib.xml"), its step scheduled.
    static cPhysicsPreview* create(const std::string& libraryFile);
    cPhysicsPreview();
    ~cPhysicsPreview() override;

    void update(float dt) override;

    b2World* getWorld() const { return m_world; }
    const std::vector<cEntity*>& getShips() const { return m_ships; }
    cEntity* getSword() const { return m_sword; }

private:
    void build(const std::string& libraryFile);
    void addShip(cEntity* shield, eng::Vec2 at);
    void throwSword();

    b2World* m_world = nullptr;
    std::vector<cEntity*> m_templates;
    std::vector<cEntity*> m_ships;
    cEntity* m_sword = nullptr;
    float m_time = 0;
    float m_accumulator = 0;
    float m_scale = 1;  // the whole preview's, so that a big library fits the field
};
