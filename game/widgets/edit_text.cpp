#include "game/widgets/edit_text.h"

#include "game/xml/xml_node.h"

namespace {

void call(EditTextCallback cb, cEditText* field) {
    if (cb) cb(field);
}

}  // namespace

void cEditText::activate_action(bool on) {
    if (editBox) editBox->setEnabled(on);
}

bool cEditText::loadXML(cXmlNode* element) {
    if (!element) return false;
    element->getAtribute(ttf, "Ttf");
    element->getAtribute(text, "Text");
    element->getAtribute(windowsSize, "WindowsSize");
    element->getAtribute(size, "Size");
    element->getAtribute(pos, "Pos");
    element->getAtribute(color, "Color");
    element->getAtribute(zsort, "ZSort");
    element->getAtribute(rotate, "Rotate");
    element->getAtribute(maxLenght, "MaxLenght");
    element->getAtribute(id, "id");
    element->getAtribute(spriteNormal, "SpriteNormal");
    element->getAtribute(spritePressed, "SpritePressed");
    element->getAtribute(spriteDisable, "SpriteDisable");

    // Backgrounds: the stock one alone when none is named; the pressed look stands in for a
    // missing disabled one. A normal look without a pressed one serves the states it is not given.
    std::string normal = "edit_box.png", pressed, disabled;
    if (!spriteNormal.empty()) {
        normal = spriteNormal;
        pressed = spritePressed;
        disabled = spriteDisable.empty() ? spritePressed : spriteDisable;
    }
    editBox = eng::EditBox::create(eng::Size(windowsSize.x, windowsSize.y), normal, pressed, disabled);
    editBox->setPosition(pos);
    editBox->setFontName(ttf);
    editBox->setFontSize(static_cast<float>(size));
    editBox->setFontColor(color);
    // The element's "Text" is the hint shown while the field is empty.
    editBox->setPlaceHolder(text);
    editBox->setPlaceholderFontColor(color);
    editBox->setMaxLength(maxLenght);
    editBox->setReturnType(eng::ReturnType::Done);
    editBox->setDelegate(this);
    addChild(editBox);
    return true;
}

void cEditText::editBoxEditingDidBegin(eng::EditBox*) { call(startEdit, this); }
void cEditText::editBoxEditingDidEnd(eng::EditBox*) { call(finishEdit, this); }
void cEditText::editBoxReturn(eng::EditBox*) { call(returnEdit, this); }

void cEditText::editBoxTextChanged(eng::EditBox*, const std::string& typed) {
    text = typed;
    call(changeEdit, this);
}
