#pragma once
// The physics-backed object described by an XML element: loaded once as a template, copied for
// every object put into play, given its body, fixtures, joint children and joints in a world.
#include "game/entities/idol.h"

class cEntity : public cIdol {
public:
    cEntity();
    ~cEntity() override;

    // Reads an entity element; creates no body. Returns false without an element.
    bool loadFromXML(cXmlNode* node, bool flag);
    // Builds the body, its fixtures, the joint children's bodies and the joints.
    void create_phisic_obj(b2World* world);
    // Makes this entity a copy of a loaded template; point arrays are shared, not copied.
    bool loadFromEntity(cEntity* source);
    void createJointsFromEntity(cEntity* source);
    void addJointObjFromEntity(cEntity* source);
    void math_move(float& dt) override;

protected:
    void loadPictures(cXmlNode* node, bool flag);
    void loadSetting(cXmlNode* setting, float& indexScale);
    void loadJointSetting(cXmlNode* joint);
    void loadJointChildren(cXmlNode* joints);
    b2FixtureDef ownFixtureDef(void* record) const;
    void createOwnFixtures();
    void createSensor();
    void createFixtureList();
    void create_joint_obj(b2World* world, b2Body* bodyA, cEntity* child);
    void copyPictures(cEntity* source);
    void copyDescription(cEntity* source);
};

// A new autoreleased entity of the class an entity kind (1 to 5) asks for, its object type code
// set; none for any other kind.
cEntity* createEntityOfKind(int kind);
// The same, falling back to a plain entity, so a joint child always exists.
cEntity* newEntityOfKind(int kind);
