#pragma once
// A progress bar: a value between 0 and "Max" shown as two bars over a background. The back bar
// ("tmp") runs to the value first, then the front bar ("up") catches up with it; the background
// ("dwn") gives the full bar's region and may show the percentage in its text.
#include "engine/layer.h"

class cPicture;
class cXmlNode;

class cProgressBar : public eng::Layer {
public:
    cProgressBar();
    static cProgressBar* create();

    // The settings from the element's attributes, the three pictures from its "dwn", "up" and
    // "tmp" children.
    virtual bool loadXML(cXmlNode* element, bool unused);

    // The bars run toward value / "Max" in the following steps; a lower value is a jump.
    void setVal(float value);
    // The same, with both bars there at once.
    void setInitVal(float value);
    void showPicture();
    void hidePicture();

    void update(float dt) override;

    float Max = 1;
    bool Animate = false;  // steps run only while set; showPicture sets it
    bool ShowPercent = false;
    float Speed = 0;     // front bar, fraction of the full bar per second
    float SpeedTmp = 0;  // back bar
    float target = 0;    // 0..1
    float tmpValue = 0;  // back bar
    float upValue = 0;   // front bar
    int direction = 1;   // the bars only grow; a lower target is reached by a jump

    cPicture* dwn = nullptr;
    cPicture* tmp = nullptr;
    cPicture* up = nullptr;

private:
    void showPercent(float fraction);
    // The background's region cut to that fraction of its width, from the left.
    void sizeBar(cPicture* bar, float fraction);
    float moveToward(float value, float speed, float dt) const;
};
