#pragma once
// Pictures loaded from small XML snippets, kept alive under one root node and dropped after
// each test, with the engine's singletons put back as they were.
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>

#include "engine/director.h"
#include "engine/files.h"
#include "engine/input.h"
#include "engine/layer.h"
#include "engine/ref.h"
#include "game/widgets/picture.h"
#include "game/xml/xml_node.h"

class PictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::FileUtils::instance().setContentRoot(BT_ASSETS);
        eng::FileUtils::instance().setSearchPaths({"hd"});
        eng::Director::instance().setContentScaleFactor(1);
        root = eng::Layer::create();
        root->retain();
    }

    void TearDown() override {
        root->removeAllChildren();
        root->release();
        eng::AutoreleasePool::current().drain();
        eng::EventDispatcher::instance().removeAll();
        eng::Director::instance().setContentScaleFactor(1);
    }

    // A picture loaded from `<Item>` + body + `</Item>`, added under the root.
    cPicture* load(const std::string& body, bool delayed = false, bool* loaded = nullptr) {
        pugi::xml_document doc;
        std::string xml = "<Item>" + body + "</Item>";
        EXPECT_TRUE(doc.load_string(xml.c_str())) << xml;
        cXmlNode node(doc.first_child());
        cPicture* p = cPicture::create();
        bool ok = p->loadXML(&node, delayed);
        if (loaded) *loaded = ok;
        root->addChild(p);
        return p;
    }

    cPicture* fresh() {
        cPicture* p = cPicture::create();
        root->addChild(p);
        return p;
    }

    // Frames as the engine delivers them.
    static void run(cPicture* p, float seconds, float dt = 1.0f / 60) {
        for (float t = 0; t < seconds - 1e-5f; t += dt) p->update(dt);
    }

    eng::Layer* root = nullptr;
};
