#pragma once
// Text labels: TTF fonts rendered through SDL2_ttf, and bitmap fonts in the BMFont text format.
#include <string>

#include "engine/node.h"

namespace eng {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

class Label : public Node {
public:
    // None when the font cannot be opened. Content size = the text image (or the dimensions,
    // where given); "" is 0 x 0. The image is made again only when text, size, dimensions or
    // alignment change.
    static Label* createTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            Size dimensions = Size(), HAlign h = HAlign::Left, VAlign v = VAlign::Top);
    // Never none: a font file that is missing, damaged or lacks a page image gives an empty label
    // (and one line on stderr), so a content error shows as missing text, not a crash.
    static Label* createBMFont(const std::string& fntFile, const std::string& text, HAlign h = HAlign::Left,
                               float maxLineWidth = 0);
    ~Label() override;

    void setString(const std::string& text);
    const std::string& string() const { return text_; }
    // TTF only: bitmap labels draw at the font's own size.
    void setFontSize(float size);
    float fontSize() const { return fontSize_; }
    void setAlignment(HAlign h, VAlign v);
    void setDimensions(Size d);

    bool isTTF() const { return ttf_; }
    // How many times the glyphs were laid out again (a counter for tests and benchmarks).
    unsigned layoutCount() const { return layouts_; }

    void visit(Renderer& r, const Affine& parentToWorld) override;
    void draw(Renderer& r, const Affine& toWorld) override;

protected:
    Label();
    // Sets up a TTF label made by a subclass's constructor; false when the font cannot be opened.
    bool initTTF(const std::string& text, const std::string& fontFile, float fontSize, Size dimensions = Size(),
                 HAlign h = HAlign::Left, VAlign v = VAlign::Top);
    void relayout();

    struct Impl;
    Impl* impl_ = nullptr;
    bool ttf_ = false;
    std::string text_;
    std::string font_;
    float fontSize_ = 0;
    Size dimensions_;
    HAlign h_ = HAlign::Left;
    VAlign v_ = VAlign::Top;
    float maxLineWidth_ = 0;
    bool layoutDirty_ = true;
    unsigned layouts_ = 0;
};

}  // namespace eng
