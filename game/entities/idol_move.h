#pragma once
// A movement controller decides each frame the velocities an entity's body should have.
// Positions and velocities are in metres; times in seconds.
#include <box2d/box2d.h>

class cXmlNode;

// How a path is run.
enum eIdolMoveDirectionType {
    imdLoop = 0,      // through the points forever
    imdForward = 1,   // to the last point, then stop
    imdBackward = 2,  // back to the first point, then stop
    imdStopped = 3,
};

class cIdolMove {
public:
    virtual ~cIdolMove() = default;
    virtual void updatePos(b2Vec2 pos, float angle) {}
    virtual void updateMove(float dt) {}
    virtual void detectCollisenWall() {}
    virtual bool get_rotate_mode() { return false; }
    virtual float get_AngularVelocity() { return 0; }
    virtual b2Vec2 get_LinearVelocity() { return b2Vec2(0, 0); }
    virtual b2Vec2 get_ImpulsVelocity() { return b2Vec2(0, 0); }
    virtual float get_Angle() { return 0; }
    virtual bool get_change_position() { return false; }
    virtual b2Vec2 get_position() { return b2Vec2(0, 0); }
    virtual int loadXML(cXmlNode* move) { return 0; }
    virtual b2Vec2 get_log_tst() { return b2Vec2(0, 0); }
    virtual void correct_pos(b2Vec2 offset) {}
    virtual void freeze(bool on) {}
    virtual void setTypeDirectionMove(eIdolMoveDirectionType kind) {}
    virtual void gotoStartPoint() {}
    virtual void gotoEndPoint() {}
};

// The controller for a "TypeMove": 0 gravity, 1 random, 2 path; none for any other value.
cIdolMove* createIdolMove(int typeMove);
