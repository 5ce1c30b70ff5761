/*
 * Turns touches into a change of texture region and a click report. Loading stores the four
 * regions; the touch handlers and setStatus all go through show, which keeps the status and the
 * visible region together. A disabled button ignores touches until setStatus gives it another
 * status.
 */
#include "game/widgets/button.h"

#include "game/audio/music.h"
#include "game/xml/xml_node.h"

cButton::cButton() { stopTouchPropagation = true; }

cButton* cButton::create() { return eng::make<cButton>(); }

bool cButton::loadXML(cXmlNode* element) {
    // Not delayed, so the sprite exists when show picks the first region below.
    if (!cPicture::loadXML(element, false)) return false;
    element->getAtribute(NormalRect, "NormalRect");
    element->getAtribute(HightRect, "HightRect");
    element->getAtribute(SelectedRect, "SelectedRect");
    element->getAtribute(DisableRect, "DisableRect");
    show(butNormal, NormalRect);
    setTouchEnabled(true);
    return true;
}

void cButton::show(eButtonStatus s, const eng::Rect& region) {
    status = s;
    if (sprite) sprite->setTextureRect(region);
}

void cButton::setStatus(int s) {
    switch (s) {
    case butHighlighted: show(butHighlighted, HightRect); break;
    case butPressed: show(butPressed, SelectedRect); break;
    case butDisabled: show(butDisabled, DisableRect); break;
    default: show(butNormal, NormalRect); break;
    }
}

// The status stays as it was, and the sprite takes the template's current region until the next
// show.
void cButton::setButton(cButton* tmpl) {
    if (!tmpl) return;
    NormalRect = tmpl->NormalRect;
    HightRect = tmpl->HightRect;
    SelectedRect = tmpl->SelectedRect;
    DisableRect = tmpl->DisableRect;
    setPicture(tmpl);
}

void cButton::update(float dt) { cPicture::update(dt); }

void cButton::onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event) {
    if (status == butDisabled || !isTouchOver(touches)) return;
    show(butPressed, SelectedRect);
    // Kept alive for the sound that follows the callback.
    retain();
    reportClick(pcsDown, touches[0], event);
    if (sound) sound->Play();
    release();
}

void cButton::onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event) {
    if (status == butDisabled) return;
    if (!isTouchOver(touches)) {
        // A pressed button stays pressed while the finger is away; only a hover ends.
        if (status == butHighlighted) show(butNormal, NormalRect);
        return;
    }
    // A pressed button is left alone, so sliding within it keeps the pressed look.
    if (status == butNormal || status == butHighlighted) show(butHighlighted, HightRect);
    // A slide over a button reports without stopping the touch: what lies below may follow it.
    if (PictureClickCallback callback = clickCallbacks[pcsMove]) {
        // The callback may drop the last other reference to the button; this one keeps it alive
        // until the call returns.
        retain();
        callback(pcsMove, this, touches[0], event);
        release();
    }
}

void cButton::onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event* event) {
    if (status == butDisabled) return;
    // Reset before the click is reported, so a status set by the callback is not overwritten.
    show(butNormal, NormalRect);
    if (!isTouchOver(touches)) return;
    reportClick(pcsUp, touches[0], event);
}
