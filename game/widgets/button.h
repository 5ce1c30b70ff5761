#pragma once
// A button: a picture whose sprite shows one of four regions of its texture, following the
// touch: normal, highlighted (a touch slid onto it without pressing it), pressed, disabled.
#include "engine/math.h"
#include "game/widgets/picture.h"

enum eButtonStatus {
    butNormal = 0,
    butHighlighted = 1,
    butPressed = 2,
    butDisabled = 3,  // touches are ignored
};

class cButton : public cPicture {
public:
    // A button reports a click and stops the touch there: what lies under it hears nothing.
    cButton();
    static cButton* create();

    using cPicture::loadXML;
    // The picture from the element's "Picture" child, the four regions from the element itself.
    virtual bool loadXML(cXmlNode* element);

    // 1, 2 and 3 select their region; any other value is normal.
    void setStatus(int status);
    eButtonStatus getStatus() const { return status; }
    // Takes the template's regions and its look.
    void setButton(cButton* tmpl);

    void update(float dt) override;
    void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event* event) override;

    eButtonStatus status = butNormal;
    eng::Rect NormalRect;
    eng::Rect HightRect;
    eng::Rect SelectedRect;
    eng::Rect DisableRect;

private:
    void show(eButtonStatus s, const eng::Rect& region);
};
