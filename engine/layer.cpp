#include "engine/layer.h"

#include "engine/director.h"

namespace eng {

// Both fill the visible area from its bottom-left corner.
Layer::Layer() { setContentSize(Director::instance().visibleSize()); }

Layer* Layer::create() {
    Layer* l = new Layer();
    l->autorelease();
    return l;
}

Scene::Scene() { setContentSize(Director::instance().visibleSize()); }

Scene* Scene::create() {
    Scene* s = new Scene();
    s->autorelease();
    return s;
}

}  // namespace eng
