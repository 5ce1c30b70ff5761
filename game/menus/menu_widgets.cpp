/*
 * Builds the menus' widgets from an XML file and gives the menus shared ways to find a parent,
 * write a text and borrow a look. A cMenuFile opens the document once; the loaders ask it for one
 * element at a time, fill a new widget from it and hand the widget to its parent. The layer
 * lookups read menuStage() at each call, so a menu built before the root has filled its slots gets
 * the fallback.
 */
#include "game/menus/menu_widgets.h"

#include "engine/layer.h"
#include "game/base/safe_area.h"
#include "game/menus/menu_stage.h"
#include "game/profile/localize.h"
#include "game/widgets/button.h"
#include "game/widgets/picture.h"
#include "game/widgets/text.h"

// m_doc is declared before m_main, so the document is already open when its "main" node is asked
// for; keep the members in that order.
cMenuFile::cMenuFile(const std::string& path) : m_doc(cXml::loadXML(path, false)), m_main(m_doc->getNode("main")) {}

// The caller owns the element. The loaders below pass the raw pointer of a temporary, which is
// gone once the load call's statement ends.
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
    // The qualified name runs the picture's loader on a button object and so bypasses the button's
    // own loadXML.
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

// A picture's own node is never placed (its sprite carries its position), so the offset adds to
// every position the picture takes, its transitions' too.
void keepClearOfTop(eng::Node* picture) { picture->setPosition(0, -safeArea().top); }

void keepClearOfBottom(eng::Node* picture) { picture->setPosition(0, safeArea().bottom); }

void setPictureText(cPicture* picture, const std::string& text) {
    if (picture->text) picture->text->setText(text);
}

void drawLike(cPicture* picture, const cPicture* look) {
    if (!picture->sprite || !look || !look->sprite) return;
    // Rect is taken over first, because the sprite's texture rectangle is then set from it.
    picture->Rect = look->Rect;
    picture->sprite->setTexture(look->sprite->texture());
    picture->sprite->setTextureRect(picture->Rect);
}

namespace {

// The fallback goes into the record first, so it is still there when no table exists.
sGameLangLib localRecord(int id, const std::string& fallback) {
    sGameLangLib record;
    record.text = fallback;
    if (cLocalize* table = cSingleton<cLocalize>::m_this) table->getStringOrEnglish(record, id);
    return record;
}

}  // namespace

void setLocalText(cText* label, int id, const std::string& fallback) {
    if (!label) return;
    sGameLangLib record = localRecord(id, fallback);
    label->setText(record.text);
    // Without a size in the table the label keeps the size it already has.
    if (record.isSize) label->setTextSize(record.size);
}
