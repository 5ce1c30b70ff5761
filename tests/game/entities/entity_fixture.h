#pragma once
// Entities loaded from small XML snippets into a real Box2D world, kept alive under one root
// node and dropped after each test.
#include <gtest/gtest.h>

#include <box2d/box2d.h>
#include <pugixml.hpp>
#include <memory>
#include <string>

#include "engine/files.h"
#include "engine/layer.h"
#include "engine/ref.h"
#include "engine/texture.h"
#include "game/entities/entity.h"
#include "game/xml/xml_node.h"

class EntityTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::FileUtils::instance().setContentRoot(BT_ASSETS);
        eng::FileUtils::instance().setSearchPaths({"hd"});
        root = eng::Layer::create();
        root->retain();
        world = std::make_unique<b2World>(b2Vec2(0, -20));
    }

    void TearDown() override {
        root->removeAllChildren();
        root->release();
        eng::AutoreleasePool::current().drain();
        // The cache keeps every texture a test named until it is told to let go.
        eng::TextureCache::instance().clear();
    }

    // An entity loaded from `<Entity>` + body + `</Entity>`, added under the root.
    cEntity* load(const std::string& body, cEntity* into = nullptr) {
        std::string xml = "<Entity>" + body + "</Entity>";
        EXPECT_TRUE(doc.load_string(xml.c_str())) << xml;
        cXmlNode node(doc.first_child());
        cEntity* e = into ? into : eng::make<cEntity>();
        e->loadFromXML(&node, false);
        root->addChild(e);
        return e;
    }

    cEntity* build(const std::string& body) {
        cEntity* e = load(body);
        e->create_phisic_obj(world.get());
        return e;
    }

    static int fixtureCount(b2Body* b) {
        int n = 0;
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++n;
        return n;
    }

    pugi::xml_document doc;
    eng::Layer* root = nullptr;
    std::unique_ptr<b2World> world;
};

// A square outline of `side` pixels from the origin, as four "Pos" points.
inline std::string squareIndex(const char* element, int side) {
    std::string s = std::to_string(side);
    return std::string("<") + element + "><P Pos='0 0'/><P Pos='" + s + " 0'/><P Pos='" + s + " " + s +
           "'/><P Pos='0 " + s + "'/></" + element + ">";
}
