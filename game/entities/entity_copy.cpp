// Copying a loaded template into a new entity: fresh pictures with the template's looks, the
// description by value, the point arrays shared, the joint children copied in turn.
#include "game/entities/entity.h"
#include "game/widgets/picture.h"

// Meant for a fresh entity, since pictures and looks are appended to its lists. No body is made:
// the copy can still be changed, as by cEnShip::mirrorLook, until create_phisic_obj runs.
bool cEntity::loadFromEntity(cEntity* source) {
    if (!source) return false;
    copyPictures(source);
    copyDescription(source);
    createJointsFromEntity(source);
    return true;
}

void cEntity::copyPictures(cEntity* source) {
    // Made even when the template has no picture, because the code below uses m_picture without a
    // check.
    m_picture = cPicture::create();
    if (source->m_picture) m_picture->setPicture(source->m_picture);
    m_picture->showPicture();
    addChild(m_picture);

    // The order is kept because cEnShip takes the first picture of the list as its life bar.
    for (cPicture* src : source->m_pictureList) {
        cPicture* p = cPicture::create();
        p->Pos = src->Pos;
        p->setPicture(src);
        p->showPicture();
        eng::Node* parent = m_picture->sprite ? static_cast<eng::Node*>(m_picture->sprite) : m_picture;
        parent->addChild(p);
        m_pictureList.push_back(p);
    }
    for (const sAnimateLib& src : source->m_animateLib) {
        sAnimateLib look;
        look.m_name = src.m_name;
        look.m_picture = cPicture::create();
        look.m_picture->Pos = src.m_picture->Pos;
        look.m_picture->setPicture(src.m_picture);
        // Alternative looks start hidden, so that only the main picture shows.
        look.m_picture->setVisible(false);
        addChild(look.m_picture);
        m_animateLib.push_back(look);
    }
}

// No movement controller is made for a copy: the kinds that move do it themselves.
void cEntity::copyDescription(cEntity* s) {
    // A new description field has to be added to this list, or copies will keep its default value.
    m_typeMove = s->m_typeMove;
    m_typeFixture = s->m_typeFixture;
    // A value of the copy's own: create_phisic_obj rewrites the position of joint children, which
    // must not reach the template.
    m_position = s->m_position;
    m_typeBody = s->m_typeBody;
    m_jointType = s->m_jointType;
    m_idBody = s->m_idBody;
    m_connectIdBody = s->m_connectIdBody;
    m_collideConnected = s->m_collideConnected;
    m_enableLimit = s->m_enableLimit;
    m_enableMotor = s->m_enableMotor;
    m_axis = s->m_axis;
    m_localAnchorA = s->m_localAnchorA;
    m_localAnchorB = s->m_localAnchorB;
    m_lowerAngle = s->m_lowerAngle;
    m_upperAngle = s->m_upperAngle;
    m_maxMotorTorque = s->m_maxMotorTorque;
    m_motorSpeed = s->m_motorSpeed;
    m_referenceAngle = s->m_referenceAngle;
    m_dampingRatio = s->m_dampingRatio;
    m_frequency = s->m_frequency;
    m_length = s->m_length;
    m_density = s->m_density;
    m_friction = s->m_friction;
    m_restitution = s->m_restitution;
    m_linearDamping = s->m_linearDamping;
    m_angularDamping = s->m_angularDamping;
    m_gravityScale = s->m_gravityScale;
    m_fixRotation = s->m_fixRotation;
    // Three shared arrays: editing one in place would change the template and its other copies. To
    // alter an outline, give the entity a new array, as mirrored() does for ships.
    m_points = s->m_points;
    m_sensorPoints = s->m_sensorPoints;
    m_fixtures = s->m_fixtures;
    m_radius = s->m_radius;
    m_categoryBits = s->m_categoryBits;
    m_maskBits = s->m_maskBits;
    m_groupIndex = s->m_groupIndex;
    m_angle = s->m_angle;
    m_typeEntinity = s->m_typeEntinity;
    m_drawRope = s->m_drawRope;
}

// Children keep the template's order, and each call to loadFromEntity copies that child's own
// children, so the whole tree follows.
void cEntity::createJointsFromEntity(cEntity* source) {
    m_jointChildren.resize(source->m_jointChildren.size());
    for (size_t i = 0; i < m_jointChildren.size(); ++i) {
        cEntity* src = source->m_jointChildren[i];
        cEntity* child = newEntityOfKind(src->m_typeEntinity);
        addChild(child);
        child->loadFromEntity(src);
        m_jointChildren[i] = child;
    }
}

// Appends one more child to those already there. Call it before create_phisic_obj, which gives
// children their bodies and joints only while this entity has no body.
void cEntity::addJointObjFromEntity(cEntity* source) {
    if (!source) return;
    cEntity* child = newEntityOfKind(source->m_typeEntinity);
    addChild(child);
    m_jointChildren.push_back(child);
    child->loadFromEntity(source);
}
