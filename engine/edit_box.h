#pragma once
// A single-line text field: nine-slice backgrounds for its states, a TTF label for the text and
// one for the placeholder, a blinking caret while it has focus.
//
// Focus comes from a tap ending inside the box (a tap outside takes it away). The host feeds the
// focused box through the static functions below and keeps the system's text input switched on
// while wantsTextInput() says so.
#include <string>

#include "engine/node.h"

namespace eng {

class EditBox;
class Label;
class NineSlice;

class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* box) {}
    virtual void editBoxEditingDidEnd(EditBox* box) {}
    virtual void editBoxTextChanged(EditBox* box, const std::string& text) {}
    virtual void editBoxReturn(EditBox* box) {}
};

// The label of the keyboard's return key, where a keyboard shows one.
enum class ReturnType { Default = 0, Done = 1, Send = 2, Search = 3, Go = 4 };

class EditBox : public Node {
public:
    // Backgrounds by image file; an empty or missing file draws no background for that state
    // (pressed and disabled fall back to normal).
    static EditBox* create(Size size, const std::string& normal, const std::string& pressed = "",
                           const std::string& disabled = "");
    ~EditBox() override;

    // Sets the text without telling the delegate; cut to the maximum length.
    void setText(const std::string& text);
    const std::string& text() const { return text_; }
    void setFontName(const std::string& ttf);
    void setFontSize(float size);
    void setFontColor(Color3B c);
    void setPlaceHolder(const std::string& text);
    const std::string& placeHolder() const { return placeholder_; }
    void setPlaceholderFontColor(Color3B c);
    // In characters (code points); 0 or less: no limit.
    void setMaxLength(int n);
    int maxLength() const { return maxLength_; }
    void setReturnType(ReturnType t) { returnType_ = t; }
    ReturnType returnType() const { return returnType_; }
    // A disabled box loses focus, ignores taps and shows its disabled background.
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    void setDelegate(EditBoxDelegate* d) { delegate_ = d; }
    EditBoxDelegate* delegate() const { return delegate_; }

    bool hasFocus() const;
    void focus();    // editing begins (the box that had focus ends first)
    void unfocus();  // editing ends

    // ---- the host's side ----
    static EditBox* focused();
    static bool wantsTextInput() { return focused() != nullptr; }
    // Typed text, UTF-8; control characters and malformed bytes are dropped, the rest is cut at
    // the maximum length. The delegate hears one textChanged per call that changed the text.
    static void textInput(const std::string& utf8);
    static void keyBackspace();  // removes the last character (all of its bytes)
    static void keyReturn();     // editing ends, then the delegate hears editBoxReturn

    void setContentSize(Size s) override;
    void update(float dt) override;
    void onExit() override;

protected:
    EditBox();
    bool init(Size size, const std::string& normal, const std::string& pressed, const std::string& disabled);
    void rebuildLabels();
    void refresh();
    void changed();
    bool visibleInTree() const;

    NineSlice* backgrounds_[3] = {nullptr, nullptr, nullptr};  // normal, pressed, disabled
    Label* textLabel_ = nullptr;
    Label* placeholderLabel_ = nullptr;
    Label* caret_ = nullptr;
    std::string text_, placeholder_, font_;
    float fontSize_ = 20;
    Color3B fontColor_, placeholderColor_{128, 128, 128};
    int maxLength_ = 0;
    ReturnType returnType_ = ReturnType::Default;
    bool enabled_ = true, pressed_ = false;
    float blink_ = 0;
    EditBoxDelegate* delegate_ = nullptr;
};

}  // namespace eng
