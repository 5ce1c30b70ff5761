#pragma once
// A rope drawn between two jointed bodies: a chain of Verlet points joined by sticks, one
// textured picture per stick. Coordinates are pixels.
#include <vector>

#include <box2d/box2d.h>

#include "engine/layer.h"

class cPicture;

struct VPoint {
    float x = 0, y = 0;
    float oldx = 0, oldy = 0;
    void setPos(float px, float py) {
        x = oldx = px;
        y = oldy = py;
    }
};

struct VStick {
    VStick(VPoint* a, VPoint* b);
    // Moves both ends halfway towards the rest length.
    void contract();
    VPoint* m_pointA;
    VPoint* m_pointB;
    float m_rest;
};

class VRope : public eng::Layer {
public:
    // The joint is the rope joint between two bodies; the picture (may be none) is the texture
    // repeated along each segment.
    VRope(b2Joint* joint, cPicture* picture);
    ~VRope() override;

    void createRope(eng::Vec2 a, eng::Vec2 b, float length);
    void updateWithPreIntegratedGravity(float dt, float gx, float gy);
    void updateWithPoints(eng::Vec2 a, eng::Vec2 b, float gx, float gy);
    void updateSprites();

    int m_numPoints = 0;
    std::vector<VPoint*> m_points;
    std::vector<VStick*> m_sticks;
    std::vector<cPicture*> m_segments;
    float m_antiSagHack = 0.1f;
    cPicture* m_picture = nullptr;
    b2Body* m_bodyA = nullptr;
    b2Body* m_bodyB = nullptr;
    b2Joint* m_joint = nullptr;

private:
    void createSegments(float segmentLength);
};
