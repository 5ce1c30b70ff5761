#pragma once
// Layers and scenes: plain nodes that fill the visible area.
#include "engine/node.h"

namespace eng {

class Layer : public Node {
public:
    static Layer* create();

protected:
    Layer();
};

class Scene : public Node {
public:
    static Scene* create();

protected:
    Scene();
};

}  // namespace eng
