#include "game/menus/menu_widgets.h"

#include "engine/layer.h"
#include "game/menus/menu_stage.h"
#include "game/widgets/button.h"
#include "game/widgets/picture.h"
#include "game/widgets/text.h"

cMenuFile::cMenuFile(const std::string& path) : m_doc(cXml::loadXML(path, false)), m_main(m_doc->getNode("main")) {}

std::unique_ptr<cXmlNode> cMenuFile::element(const char* name) const {
    return std::unique_ptr<cXmlNode>(m_main ? m_main->getElem(name) : nullptr);
}

cPicture* menuPicture(const cMenuFile& file, const char* name, eng::Node* parent) {
    cPicture* p = cPicture::create();
    p->loadXML(file.element(name).get(), false);
    parent->addChild(p);
    return p;
}

cButton* menuButton(const cMenuFile& file, const char* name, eng::Node* parent) {
    cButton* b = cButton::create();
    b->loadXML(file.element(name).get());
    parent->addChild(b);
    return b;
}

cButton* menuPlainButton(const cMenuFile& file, const char* name, eng::Node* parent) {
    cButton* b = cButton::create();
    b->cPicture::loadXML(file.element(name).get(), false);
    parent->addChild(b);
    return b;
}

cText* menuText(const cMenuFile& file, const char* name, eng::Node* parent) {
    cText* t = eng::make<cText>();
    t->loadXML(file.element(name).get());
    parent->addChild(t);
    return t;
}

eng::Node* spriteOf(cPicture* picture) {
    return picture->sprite ? static_cast<eng::Node*>(picture->sprite) : static_cast<eng::Node*>(picture);
}

eng::Node* rootGameLayer(eng::Node* fallback) {
    eng::Layer* layer = menuStage().gameLayer;
    return layer ? static_cast<eng::Node*>(layer) : fallback;
}

eng::Node* rootMenuLayer(eng::Node* fallback) {
    eng::Layer* layer = menuStage().menuLayer;
    return layer ? static_cast<eng::Node*>(layer) : fallback;
}

eng::Node* rootNode(eng::Node* fallback) {
    eng::Node* root = menuStage().root;
    return root ? root : fallback;
}

void setPictureText(cPicture* picture, const std::string& text) {
    if (picture->text) picture->text->setText(text);
}
