// Any bytes as a picture description: loaded plain and delayed, cloned, shown, stepped, touched
// and hidden. Nothing may crash, divide by zero into a frame index or read out of bounds.
#include <cstddef>
#include <cstdint>

#include <pugixml.hpp>

#include "engine/input.h"
#include "engine/layer.h"
#include "game/widgets/picture.h"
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
    cPicture* plain = cPicture::create();
    root->addChild(plain);
    plain->loadXML(&node, false);
    cPicture* delayed = cPicture::create();
    root->addChild(delayed);
    delayed->loadXML(&node, true);

    cPicture* copy = cPicture::create();
    root->addChild(copy);
    copy->setPicture(delayed);
    copy->setPicture(plain);
    copy->setRandomFrame();
    copy->setPictureFrame(int(size) - 3);

    cPicture* pictures[] = {plain, delayed, copy};
    for (cPicture* p : pictures) {
        p->showPicture();
        for (int i = 0; i < 8; ++i) p->update(0.07f * float(i));
        eng::Touch touch(0, eng::Vec2(float(size % 750), float(size % 1334)));
        eng::Event event;
        p->onTouchesBegan({&touch}, &event);
        p->onTouchesEnded({&touch}, &event);
        p->hidePicture();
        p->update(0.05f);
        p->hideNowPicture();
    }
    root->removeAllChildren();
    root->release();
    fuzzcontent::releaseRun();
    return 0;
}
