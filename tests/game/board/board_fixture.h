#pragma once
// A board with its physics world, fed content from small XML snippets.
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>

#include "engine/files.h"
#include "engine/ref.h"
#include "engine/texture.h"
#include "game/board/board.h"
#include "game/xml/xml_node.h"

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::FileUtils::instance().setContentRoot(BT_ASSETS);
        eng::FileUtils::instance().setSearchPaths({"hd"});
        board = new cBoard();
        board->initScene();
    }

    void TearDown() override {
        board->removeAllChildren();
        board->release();
        eng::AutoreleasePool::current().drain();
        // The cache keeps every texture a test named until it is told to let go.
        eng::TextureCache::instance().clear();
    }

    // The snippet as the root element "Board" of a content file.
    cXmlNode* parse(const std::string& body) {
        std::string xml = "<Board>" + body + "</Board>";
        EXPECT_TRUE(doc.load_string(xml.c_str())) << xml;
        node = std::make_unique<cXmlNode>(doc.first_child());
        return node.get();
    }

    pugi::xml_document doc;
    std::unique_ptr<cXmlNode> node;
    cBoard* board = nullptr;
};
