// Any bytes as an entity description: loaded, copied, given its bodies and joints in a world,
// stepped with its pictures following, then taken apart joints first. Nothing may crash, leak
// or read out of bounds, whatever the outlines, ids, joint kinds and numbers say.
#include <cstddef>
#include <cstdint>

#include <box2d/box2d.h>
#include <pugixml.hpp>

#include "engine/layer.h"
#include "engine/ref.h"
#include "game/entities/entity.h"
#include "game/xml/xml_node.h"

#include "fuzz_content.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzcontent::useBuiltContent();

    pugi::xml_document doc;
    pugi::xml_node element = fuzzcontent::rootElement(doc, data, size);
    if (!element) return 0;
    cXmlNode node(element);

    eng::Layer* root = eng::Layer::create();
    root->retain();
    b2World world(b2Vec2(0, -20));
    cEntity* tmpl = eng::make<cEntity>();
    root->addChild(tmpl);
    tmpl->loadFromXML(&node, false);
    cEntity* copy = newEntityOfKind(tmpl->m_typeEntinity);
    root->addChild(copy);
    copy->loadFromEntity(tmpl);
    cEntity* direct = eng::make<cEntity>();
    root->addChild(direct);
    direct->loadFromXML(&node, false);

    cEntity* live[] = {copy, direct};
    const eng::Rect visible(-1000, -1000, 3000, 3000);
    for (cEntity* e : live) e->create_phisic_obj(&world);
    for (int i = 0; i < 10; ++i) {
        world.Step(1.0f / 60, 10, 10);
        for (cEntity* e : live) {
            float dt = 1.0f / 60;
            e->math_move(dt);
            e->updatePicturePos(visible);
            e->updateZsortPicture(i);
        }
    }
    copy->showAnimate("left", 1, 0);
    copy->findBodyByID(int(size));
    for (cEntity* e : live) {
        e->destroy_all_joints(&world);
        e->destroy_all_body(&world);
    }
    root->removeAllChildren();
    root->release();
    fuzzcontent::releaseRun();
    return 0;
}
