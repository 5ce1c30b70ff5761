#include "game/widgets/text.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <sstream>

#include "game/net/qel_convert.h"
#include "game/profile/localize.h"
#include "game/widgets/path_label_ttf.h"
#include "game/xml/xml_node.h"

namespace {

// The standard stream's default form: six significant digits, exponent form when needed.
std::string floatToText(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// The outline is the text drawn again eight times around it, as thick as the font asks.
const eng::Vec2 kOutlineDirections[] = {{1, 0},       {-1, 0},       {0, 1},        {0, -1},
                                        {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
constexpr float kOutlineShare = 1.0f / 10;

}  // namespace

cText::cText() { setContentSize(eng::Size()); }

bool cText::loadXML(cXmlNode* element) {
    if (!element) return false;
    std::unique_ptr<cXmlNode> shadow(element->getElem("TextShadow"));
    if (shadow) {
        shadow->getAtribute(shadowEnable, "ShadowEnable");
        shadow->getAtribute(shadowColor, "Color");
        shadow->getAtribute(shadowStep, "Step");
    }
    element->getAtribute(ttf, "Ttf");
    element->getAtribute(fnt, "Fnt");
    element->getAtribute(text, "Text");
    element->getAtribute(size, "Size");
    element->getAtribute(pos, "Pos");
    element->getAtribute(color, "Color");
    element->getAtribute(zsort, "ZSort");
    element->getAtribute(rotate, "Rotate");
    element->getAtribute(anchor, "Anchor");
    isLocalize = element->getAtribute(idLocalize, "Id_localize");
    element->getAtribute(maxWidth, "MaxWidth");
    loadedSize = size;
    loadedPos = pos;

    if (!ttf.empty()) buildTTF(false);
    if (!fnt.empty()) buildBMF(false);
    return true;
}

void cText::buildTTF(bool globalZ) {
    labelTTF = cPathLabelTTF::create(text, ttf, static_cast<float>(size), eng::Size(), eng::HAlign::Center,
                                     eng::VAlign::Top);
    if (!labelTTF) return;
    placeLabel(labelTTF, globalZ);
    labelTTF->setPathGlobalZOrder(zsort);
    buildOutline();
    fitWidth();
}

void cText::buildOutline() {
    outline.clear();
    if (!shadowEnable || !labelTTF) return;
    labelTTF->setCascadeOpacity(true);
    for (size_t i = 0; i < std::size(kOutlineDirections); ++i) {
        cPathLabelTTF* copy = cPathLabelTTF::create(text, ttf, float(size));
        if (!copy) return;
        copy->setColor(shadowColor);
        copy->setPathGlobalZOrder(zsort);
        labelTTF->addChild(copy, -1);
        outline.push_back(copy);
    }
    placeOutline();
}

void cText::placeOutline() {
    if (!labelTTF) return;
    eng::Size box = labelTTF->contentSize();
    float width = std::max(float(shadowStep), float(size) * kOutlineShare);
    for (size_t i = 0; i < outline.size(); ++i) {
        outline[i]->setString(text);
        outline[i]->setTextSize(float(size));
        outline[i]->setPosition(eng::Vec2(box.width / 2, box.height / 2) + kOutlineDirections[i] * width);
    }
}

void cText::setTextSize(int newSize) {
    size = newSize;
    if (labelTTF) labelTTF->setTextSize(float(size));
    placeOutline();
    fitWidth();
}

void cText::fitWidth() {
    if (maxWidth <= 0) return;
    for (eng::Label* label : {static_cast<eng::Label*>(labelTTF), labelBMF}) {
        if (!label) continue;
        float width = label->contentSize().width;
        label->setScale(width > maxWidth ? maxWidth / width : 1.0f);
    }
}

void cText::buildBMF(bool globalZ) {
    labelBMF = eng::Label::createBMFont(fnt, text, eng::HAlign::Left, 0);
    placeLabel(labelBMF, globalZ);
    labelBMF->setGlobalZOrder(zsort);
    labelBMF->setVisible(true);
    fitWidth();
}

// Loaded texts order their labels by local z-order; copies (made for clones that are placed among
// other screens) order them by global z-order.
void cText::placeLabel(eng::Label* label, bool globalZ) {
    label->setPosition(pos);
    label->setAnchorPoint(anchor);
    label->setColor(color);
    if (globalZ) {
        setGlobalZOrder(zsort);
    } else {
        int z = static_cast<int>(zsort);
        label->setLocalZOrder(z);
        setLocalZOrder(z);
    }
    label->setRotation(rotate);
    addChild(label, label->localZOrder());
}

// Labels lay their glyphs out again only when the string really changes, so a counter set
// every frame costs nothing while its value stays.
void cText::showText() {
    if (labelTTF) labelTTF->setString(text);
    if (labelBMF) labelBMF->setString(text);
    placeOutline();
    fitWidth();
}

void cText::setText(const std::string& s) {
    text = s;
    showText();
}

void cText::setText(int value) { setText(cQelConvert::convert_int_to_txt_string(value)); }
void cText::setText(float value) { setText(floatToText(value)); }

void cText::setPlusText(const std::string& s) {
    text += s;
    showText();
}

void cText::setPlusText(int value) { setPlusText(cQelConvert::convert_int_to_txt_string(value)); }
void cText::setPlusText(float value) { setPlusText(floatToText(value)); }

void cText::setColor(eng::Color3B c) {
    if (labelTTF) labelTTF->setColor(c);
    if (labelBMF) labelBMF->setColor(c);
}

void cText::setAnchorPoint(eng::Vec2 a) {
    if (labelTTF) labelTTF->setAnchorPoint(a);
    if (labelBMF) labelBMF->setAnchorPoint(a);
}

void cText::setVisible(bool v) {
    eng::Layer::setVisible(v);
    if (v) localise();
}

void cText::relocalise() {
    langShown = kNoLanguage;
    localise();
}

void cText::localise() {
    if (!isLocalize) return;
    cLocalize* table = cSingleton<cLocalize>::m_this;
    if (!table) return;
    int lang = table->getCurLang();
    if (langShown == lang) return;
    langShown = lang;
    // A language the table lacks shows English; without any entry the text keeps its string.
    sGameLangLib record;
    record.text = text;
    table->getStringOrEnglish(record, idLocalize);
    // An entry without its own size or place takes the file's, not the last language's.
    if (!record.isSize) record.size = loadedSize;
    if (!record.isPos) {
        record.posX = loadedPos.x;
        record.posY = loadedPos.y;
    }
    record.isSize = record.isPos = true;
    setLocalizeText(record);
}

void cText::setLocalizeText(const sGameLangLib& record) {
    // The new label keeps the old one's opacity: a text first localised as its picture begins to
    // fade in (showing it makes it visible) would otherwise stand at full strength over nothing.
    uint8_t opacity = 255;
    if (labelTTF) {
        opacity = labelTTF->opacity();
        labelTTF->removeFromParent();
        labelTTF = nullptr;
    }
    if (record.isPos) pos = eng::Vec2(record.posX, record.posY);
    if (record.isSize) size = record.size;
    text = record.text;
    // A record that names no font of its own keeps the text's font.
    if (!record.font.empty()) ttf = record.font;
    if (!ttf.empty()) buildTTF(false);
    if (labelTTF) labelTTF->setOpacity(opacity);
    // The bitmap-font label shows the same string as the TTF one.
    showText();
}

void cText::createFromCText(cText* tmpl) {
    if (!tmpl) return;
    ttf = tmpl->ttf;
    text = tmpl->text;
    fnt = tmpl->fnt;
    size = tmpl->size;
    pos = tmpl->pos;
    color = tmpl->color;
    zsort = tmpl->zsort;
    rotate = tmpl->rotate;
    anchor = tmpl->anchor;
    shadowEnable = tmpl->shadowEnable;
    shadowStep = tmpl->shadowStep;
    shadowColor = tmpl->shadowColor;
    if (tmpl->labelTTF) buildTTF(true);
    if (tmpl->labelBMF) buildBMF(true);
}
