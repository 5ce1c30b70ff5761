/*
 * Turns a value into a fraction of Max and runs two bars to it over a background. setVal stores
 * the target; update then moves tmpValue and, once that has arrived, upValue, cutting each bar's
 * texture region to match. loadXML has to come first, since it creates the pictures and schedules
 * the updates. Steps also need the bar visible, Animate set and no hold covering it.
 */
#include "game/widgets/progress_bar.h"

#include <algorithm>
#include <memory>

#include "game/widgets/hold.h"
#include "game/widgets/picture.h"
#include "game/widgets/text.h"
#include "game/xml/xml_node.h"

namespace {

// Whole percent of a fraction. The small allowance keeps 0.29 from showing as 28 because the
// float nearest 0.29 lies just below it.
int wholePercent(float fraction) { return int(fraction * 100.0f + 1e-3f); }

cPicture* loadPart(cXmlNode* element, const char* name, eng::Node* parent) {
    cPicture* part = cPicture::create();
    // The node is owned here and freed on return. If the element is missing, the part stays an
    // empty picture without a sprite, which sizeBar skips.
    std::unique_ptr<cXmlNode> node(element->getElem(name));
    part->loadXML(node.get(), false);
    part->hidePicture();
    part->setVisible(false);
    parent->addChild(part);
    return part;
}

}  // namespace

cProgressBar::cProgressBar() { setContentSize(eng::Size()); }

cProgressBar* cProgressBar::create() { return eng::make<cProgressBar>(); }

bool cProgressBar::loadXML(cXmlNode* element, bool) {
    if (!element) return false;
    element->getAtribute(Animate, "Animate");
    element->getAtribute(Speed, "Speed");
    element->getAtribute(SpeedTmp, "SpeedTmp");
    element->getAtribute(ShowPercent, "ShowPercent");
    element->getAtribute(Max, "Max");
    dwn = loadPart(element, "dwn", this);
    up = loadPart(element, "up", this);
    tmp = loadPart(element, "tmp", this);
    scheduleUpdate();
    return true;
}

void cProgressBar::setVal(float value) {
    // A bar is never less than empty nor more than full: a negative value, a zero or missing
    // "Max" would otherwise size the bars with negative or endless widths.
    float fraction = Max > 0 ? std::min(value, Max) / Max : 0.0f;
    target = fraction > 0 ? std::min(fraction, 1.0f) : 0.0f;
    if (ShowPercent) showPercent(target);
}

void cProgressBar::setInitVal(float value) {
    setVal(value);
    tmpValue = upValue = target;
    // Sized here directly, because update does nothing while Animate is off or the bar is hidden.
    sizeBar(tmp, tmpValue);
    sizeBar(up, upValue);
}

void cProgressBar::showPicture() {
    setVisible(true);
    for (cPicture* part : {dwn, tmp, up})
        if (part) part->showPicture();
    Animate = true;
}

void cProgressBar::hidePicture() {
    setVisible(false);
    for (cPicture* part : {dwn, tmp, up})
        if (part) part->hidePicture();
}

float cProgressBar::moveToward(float value, float speed, float dt) const {
    value += speed * float(direction) * dt;
    // Clamps an overshoot to the target, which is also what makes a lower target a jump: at 0.8
    // with a target of 0.3, one step gives 0.3.
    if (direction > 0 ? value > target : value < target) value = target;
    return value;
}

void cProgressBar::update(float dt) {
    if (!isVisible() || !Animate || hold::covers(this)) return;
    tmpValue = moveToward(tmpValue, SpeedTmp, dt);
    if (ShowPercent) showPercent(tmpValue);
    sizeBar(tmp, tmpValue);
    // The exact comparison works because moveToward assigns the target itself on arrival.
    if (tmpValue != target) return;
    upValue = moveToward(upValue, Speed, dt);
    sizeBar(up, upValue);
}

void cProgressBar::showPercent(float fraction) {
    if (!dwn || !dwn->text) return;
    dwn->text->setText(wholePercent(fraction));
    dwn->text->setPlusText("%");
}

void cProgressBar::sizeBar(cPicture* bar, float fraction) {
    if (!bar || !bar->sprite || !dwn || !dwn->sprite) return;
    // Read anew from the background each time, so cuts do not compound: a width of 200 at 0.25 is
    // always 50.
    eng::Rect region = dwn->sprite->textureRect();
    region.size.width *= fraction;
    bar->sprite->setTextureRect(region);
}
