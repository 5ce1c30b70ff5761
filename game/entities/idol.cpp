#include "game/entities/idol.h"

#include <algorithm>

#include "game/entities/box2d_input.h"
#include "game/entities/entity.h"
#include "game/entities/play_field.h"
#include "game/entities/units.h"
#include "game/entities/vrope.h"
#include "game/widgets/picture.h"

namespace {

eng::Vec2 pixelsOf(b2Vec2 v) { return eng::Vec2(v.x * kPixelsPerMetre, v.y * kPixelsPerMetre); }

}  // namespace

// Every physics-backed object takes its id from the game root; without a root (content tools,
// tests of a bare board) ids stay 0.
cIdol::cIdol() {
    if (cObjectIds::source) m_uniqueId = cObjectIds::source->createUniqIdObject();
}

cIdol::~cIdol() = default;

void cIdol::updatePos(eng::Vec2 pos, float angle) {
    if (m_picture && m_picture->sprite) {
        SpriteUV* s = m_picture->sprite;
        if (m_typeFixture == 0) s->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        s->setPosition(pos);
        s->setRotation(angle);
    }
    if (m_move) m_move->updatePos(b2Vec2(pos.x, pos.y), angle);
}

void cIdol::updatePicturePos(const eng::Rect& visible) {
    b2Body* body = getBody();
    if (body && m_picture && m_picture->sprite) {
        SpriteUV* s = m_picture->sprite;
        eng::Vec2 pos = pixelsOf(body->GetPosition());
        s->setAnchorPoint(m_typeFixture == 1 ? eng::Vec2(0.5f, 0.5f) : eng::Vec2(0, 0));
        m_picture->Pos = pos;
        s->setPosition(pos);
        m_picture->Rotate = body->GetAngle() * kRadToPictureDeg;
        s->setRotation(m_picture->Rotate);
        if (!m_ropes.empty()) m_ropes.front()->updateSprites();
        s->setVisible(visible.containsPoint(pos));
    }
    for (cEntity* child : m_jointChildren) child->updatePicturePos(visible);
}

void cIdol::updateZsortPicture(int z) {
    if (!m_picture) return;
    // Content may give "ZSort" as any int.
    int order = eng::addSaturated(z, m_picture->ZSort);
    if (m_picture->sprite) m_picture->sprite->setLocalZOrder(order);
    m_picture->setLocalZOrder(order);
    setLocalZOrder(order);
    for (cEntity* child : m_jointChildren) child->updateZsortPicture(z);
    for (cPicture* c : m_pictureList) {
        int childOrder = eng::addSaturated(z, c->ZSort);
        if (c->sprite) c->sprite->setGlobalZOrder(float(childOrder));
        c->setLocalZOrder(childOrder);
    }
}

void cIdol::directPos(eng::Vec2 pos, float angleRadians) {
    b2Body* body = getBody();
    if (!body) return;
    body->SetTransform(metres(b2Vec2(pos.x * kMetresPerPixel, pos.y * kMetresPerPixel)), finiteOr(angleRadians));
    updatePos(pixelsOf(body->GetPosition()), body->GetAngle());
}

eng::Vec2 cIdol::GetDirectPos() {
    b2Body* body = getBody();
    return body ? pixelsOf(body->GetPosition()) : m_position;
}

void cIdol::math_move(float& dt) {
    if (!m_ropes.empty()) m_ropes.front()->updateWithPreIntegratedGravity(dt, 0, 0);
    stepController(dt);
    for (cEntity* child : m_jointChildren) child->math_move(dt);
}

void cIdol::stepController(float dt) {
    b2Body* body = getBody();
    if (!m_move || !body) return;
    m_move->updatePos(body->GetPosition(), m_move->get_Angle());
    m_move->updateMove(dt);
    // Box2D wakes a moving body itself and ignores velocities given to a static one; a velocity
    // made of content numbers that are not finite is not given at all.
    b2Vec2 v = m_move->get_LinearVelocity();
    if (m_typeMove != 0 && isFinite(v)) body->SetLinearVelocity(v);
    float w = m_move->get_AngularVelocity();
    if (m_move->get_rotate_mode() && std::isfinite(w)) body->SetAngularVelocity(w);
}

void cIdol::showPicture() {
    if (m_picture) m_picture->showPicture();
    for (cEntity* child : m_jointChildren) child->showPicture();
}

void cIdol::hidePicture() {
    if (m_picture) m_picture->hideNowPicture();
    for (cEntity* child : m_jointChildren) child->hidePicture();
}

cPicture* cIdol::getAnimate(const std::string& name) {
    for (sAnimateLib& a : m_animateLib)
        if (a.m_name == name) return a.m_picture;
    return nullptr;
}

void cIdol::showAnimate(const std::string& name, int flipX, int flipY) {
    cPicture* look = getAnimate(name);
    if (!look || !m_picture) return;
    m_picture->setPicture(look);
    m_picture->FlipX = flipX != 0;
    m_picture->FlipY = flipY != 0;
    m_picture->showPicture();
}

b2Body* cIdol::findBodyByID(int id) {
    b2Body* body = getBody();
    if (body && m_idBody == id) return body;
    for (cEntity* child : m_jointChildren)
        if (b2Body* found = child->findBodyByID(id)) return found;
    return nullptr;
}

void cIdol::destroy_all_joints(b2World* world) {
    if (world)
        for (b2Joint* j : m_joints) world->DestroyJoint(j);
    m_joints.clear();
    // The ropes drew along those joints; they keep their last shape and stop following.
    for (VRope* rope : m_ropes) rope->m_joint = nullptr;
}

// Box2D takes a body's joints with it; any joint still listed here goes first, so no list is
// left holding a joint the world has already freed.
void cIdol::destroy_all_body(b2World* world) {
    destroy_all_joints(world);
    b2Body* body = getBody();
    if (body && world) world->DestroyBody(body);
    m_userData.m_body = nullptr;
    m_userData.m_owner = nullptr;
    m_sensorData.m_body = nullptr;
    m_sensorData.m_owner = nullptr;
    for (auto& record : m_fixtureData) {
        record->m_body = nullptr;
        record->m_owner = nullptr;
    }
    for (cEntity* child : m_jointChildren) child->destroy_all_body(world);
}
