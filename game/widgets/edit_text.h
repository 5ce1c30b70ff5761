#pragma once
// A single-line input field on the engine's edit box, described in XML. The owner hears the
// editing through four plain callbacks, each optional.
#include <string>

#include "engine/edit_box.h"
#include "engine/layer.h"

class cEditText;
class cXmlNode;

typedef void (*EditTextCallback)(cEditText* field);

class cEditText : public eng::Layer, public eng::EditBoxDelegate {
public:
    cEditText() = default;

    // Enables or disables the box.
    virtual void activate_action(bool on);
    // Reads the element's attributes and builds the box; false without an element.
    virtual bool loadXML(cXmlNode* element);

    void editBoxEditingDidBegin(eng::EditBox* box) override;
    void editBoxEditingDidEnd(eng::EditBox* box) override;
    void editBoxTextChanged(eng::EditBox* box, const std::string& text) override;
    void editBoxReturn(eng::EditBox* box) override;

    void setStartEdit(EditTextCallback cb) { startEdit = cb; }
    void setFinishEdit(EditTextCallback cb) { finishEdit = cb; }
    void setReturnEdit(EditTextCallback cb) { returnEdit = cb; }
    void setChangeEdit(EditTextCallback cb) { changeEdit = cb; }

    std::string text;  // the XML "Text" (shown as the placeholder), then what the player types
    std::string ttf;
    eng::Vec2 windowsSize;
    int size = 24;
    eng::Vec2 pos;
    eng::Color3B color{0, 0, 0};
    int zsort = 0;     // stored, not applied
    float rotate = 0;  // stored, not applied
    int maxLenght = 0;
    int id = -1;
    std::string spriteNormal;
    std::string spritePressed;
    std::string spriteDisable;
    eng::EditBox* editBox = nullptr;

    EditTextCallback startEdit = nullptr;
    EditTextCallback finishEdit = nullptr;
    EditTextCallback returnEdit = nullptr;
    EditTextCallback changeEdit = nullptr;
};
