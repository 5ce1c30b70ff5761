#pragma once
// The text widget: a layer holding up to two labels that show the same string, a TTF label when
// a TTF font is given and a bitmap-font label when a bitmap font is given. A text with a
// localisation id takes its string, font, size and position from the localisation table the
// first time it is shown in a new language.
#include <string>
#include <vector>

#include "engine/label.h"
#include "engine/layer.h"
#include "game/profile/localize.h"

class cPathLabelTTF;
class cXmlNode;

class cText : public eng::Layer, public cLocalized {
public:
    // A layer is screen-sized by default; a text is only as big as its labels, so the picture
    // that owns it is touched where its sprite and labels are, not anywhere on the screen.
    cText();

    // Reads the element's own attributes and builds the labels; false without an element.
    virtual bool loadXML(cXmlNode* element);

    void setText(const std::string& text);
    void setText(int value);
    void setText(float value);
    void setPlusText(const std::string& text);
    void setPlusText(int value);
    void setPlusText(float value);
    // A new font size for the TTF label and its outline.
    void setTextSize(int newSize);
    const std::string& getText() const { return text; }

    // Both labels take these; the stored colour and anchor stay as loaded.
    void setColor(eng::Color3B c) override;
    void setAnchorPoint(eng::Vec2 a) override;
    // Showing a localised text re-localises it when the language changed since it was last shown.
    void setVisible(bool v) override;

    void setLocalizeText(const sGameLangLib& record);
    // The player picked another language: a localised text shows it now, shown or not.
    void relocalise() override;
    // Makes this text a copy of the template (fonts, string, placement; not the localisation).
    void createFromCText(cText* tmpl);

    eng::Label* labelBMF = nullptr;
    cPathLabelTTF* labelTTF = nullptr;
    std::vector<cPathLabelTTF*> outline;  // children of the TTF label, drawn under it

    eng::Vec2 pos;
    std::string text;
    std::string ttf;
    std::string fnt;
    int size = 24;
    float zsort = 0;
    float rotate = 0;
    eng::Color3B color{0, 0, 0};
    // "TextShadow": a TTF text drawn with an outline of that colour, at least `shadowStep` wide.
    bool shadowEnable = false;
    int shadowStep = 0;
    eng::Color3B shadowColor{0, 0, 0};
    eng::Vec2 anchor;
    int langShown = kNoLanguage;
    int idLocalize = 0;
    bool isLocalize = false;
    // "MaxWidth": the widest the labels may be, in the text's units; a longer string (a long
    // word in another language) is drawn narrower to fit. 0: no limit.
    float maxWidth = 0;
    // What the file gave, for a language whose entry names no size or place of its own.
    int loadedSize = 24;
    eng::Vec2 loadedPos;

    static constexpr int kNoLanguage = 10;

private:
    void showText();
    void fitWidth();
    // Takes the current language's entry unless it is the one shown.
    void localise();
    void buildTTF(bool globalZ);
    void buildBMF(bool globalZ);
    void placeLabel(eng::Label* label, bool globalZ);
    void buildOutline();
    void placeOutline();
};
