/*
 * Keeps an editable line of text as UTF-8 and redraws it from scratch after each change: state
 * lives in plain fields, and refresh() turns them into visible backgrounds, label text and caret
 * position. Touches and the host's static key functions both work through one file-wide pointer to
 * the focused box, so at most one box is edited at a time. Typed input goes through changed(),
 * which redraws and then tells the delegate, while setText() only redraws. Labels exist only once
 * a font has been set, so the code that touches them checks for null first.
 */
#include "engine/edit_box.h"

#include <algorithm>

#include "engine/input.h"
#include "engine/label.h"
#include "engine/nine_slice.h"
#include "engine/utf8.h"

namespace eng {

namespace {

// The box being edited, or null. It is not retained, so the destructor and onExit() have to clear
// it before it can dangle.
EditBox* gFocused = nullptr;

constexpr float kPadding = 8;
constexpr float kBlinkPeriod = 1.0f;  // caret on for the first half

// Re-encodes the code points from index from to the end; a from at or past the end gives an empty
// string.
std::string encode(const std::vector<uint32_t>& cps, size_t from) {
    std::string out;
    for (size_t i = from; i < cps.size(); ++i) utf8Append(out, cps[i]);
    return out;
}

}  // namespace

EditBox::EditBox() {
    anchor_ = Vec2(0.5f, 0.5f);
    // Fading the box fades its backgrounds and labels with it.
    cascadeOpacity_ = true;
    fontColor_ = Color3B(255, 255, 255);
}

EditBox::~EditBox() {
    // No delegate call here: the delegate may already be gone.
    if (gFocused == this) gFocused = nullptr;
}

EditBox* EditBox::create(Size size, const std::string& normal, const std::string& pressed,
                         const std::string& disabled) {
    auto* box = new EditBox();
    box->init(size, normal, pressed, disabled);
    box->autorelease();
    return box;
}

bool EditBox::init(Size size, const std::string& normal, const std::string& pressed, const std::string& disabled) {
    // The order matches backgrounds_: 0 normal, 1 pressed, 2 disabled. Slots without an image stay
    // null, and refresh() falls back to slot 0 for them.
    const std::string* files[3] = {&normal, &pressed, &disabled};
    for (int i = 0; i < 3; ++i) {
        if (files[i]->empty()) continue;
        backgrounds_[i] = NineSlice::create(*files[i]);
        if (!backgrounds_[i]) continue;
        backgrounds_[i]->setAnchorPoint(Vec2());
        addChild(backgrounds_[i], -1);
    }

    auto* listener = new SingleTouchListener();
    listener->swallow = true;
    // Pressing only changes the look; focus waits for the touch to end inside the box, so a finger
    // can slide off to change its mind.
    listener->onBegan = [this](Touch* t, Event*) {
        Vec2 p = convertToNodeSpace(t->location());
        bool inside = Rect(0, 0, contentSize_.width, contentSize_.height).containsPoint(p);
        if (!inside || !enabled_ || !visibleInTree()) {
            // A tap elsewhere ends editing, as on a phone.
            if (hasFocus()) unfocus();
            return false;
        }
        pressed_ = true;
        refresh();
        return true;
    };
    listener->onEnded = [this](Touch* t, Event*) {
        pressed_ = false;
        Vec2 p = convertToNodeSpace(t->location());
        if (Rect(0, 0, contentSize_.width, contentSize_.height).containsPoint(p)) focus();
        refresh();
    };
    listener->onCancelled = [this](Touch*, Event*) {
        pressed_ = false;
        refresh();
    };
    EventDispatcher::instance().addListener(listener, this);

    // Set last so that the backgrounds created above are sized too; the labels do not exist yet,
    // and refresh() stops before it reaches them.
    setContentSize(size);
    return true;
}

void EditBox::setContentSize(Size s) {
    Node::setContentSize(s);
    for (NineSlice* bg : backgrounds_)
        if (bg) bg->setContentSize(s);
    refresh();
}

void EditBox::setText(const std::string& text) {
    std::vector<uint32_t> cps = utf8Decode(text);
    // The limit is applied to decoded code points, so a cut never splits a multi-byte character.
    if (maxLength_ > 0 && cps.size() > size_t(maxLength_)) cps.resize(size_t(maxLength_));
    text_ = encode(cps, 0);
    refresh();
}

void EditBox::setFontName(const std::string& ttf) {
    if (ttf == font_) return;
    font_ = ttf;
    rebuildLabels();
}

void EditBox::setFontSize(float size) {
    if (size == fontSize_ || size <= 0) return;
    fontSize_ = size;
    rebuildLabels();
}

void EditBox::setFontColor(Color3B c) {
    fontColor_ = c;
    if (textLabel_) textLabel_->setColor(c);
    if (caret_) caret_->setColor(c);
}

void EditBox::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    if (placeholderLabel_) placeholderLabel_->setString(text);
    refresh();
}

void EditBox::setPlaceholderFontColor(Color3B c) {
    placeholderColor_ = c;
    if (placeholderLabel_) placeholderLabel_->setColor(c);
}

void EditBox::setMaxLength(int n) {
    maxLength_ = n;
    // Runs the present text through the new limit, which may shorten it without the delegate
    // hearing of it.
    setText(text_);
}

void EditBox::setEnabled(bool on) {
    enabled_ = on;
    if (!on) {
        pressed_ = false;
        unfocus();
    }
    refresh();
}

// Labels need a font; until one is set the box keeps its text and shows none of it.
void EditBox::rebuildLabels() {
    // Font and size are fixed when a label is created, so a change of either replaces all three
    // labels. The pointers are nulled at once because removal may free the labels.
    for (Label** l : {&textLabel_, &placeholderLabel_, &caret_}) {
        if (*l) (*l)->removeFromParent();
        *l = nullptr;
    }
    if (font_.empty()) return;
    textLabel_ = Label::createTTF("", font_, fontSize_);
    // With no text label the other two stay null as well; refresh() relies on this and tests
    // textLabel_ alone before using all three.
    if (!textLabel_) return;
    placeholderLabel_ = Label::createTTF(placeholder_, font_, fontSize_);
    caret_ = Label::createTTF("|", font_, fontSize_);
    textLabel_->setColor(fontColor_);
    caret_->setColor(fontColor_);
    placeholderLabel_->setColor(placeholderColor_);
    for (Label* l : {textLabel_, placeholderLabel_, caret_}) {
        l->setAnchorPoint(Vec2(0, 0.5f));
        addChild(l, 1);
    }
    refresh();
}

// A node's own flag says nothing about its ancestors, so a box under a hidden parent is found only
// by walking up to the root.
bool EditBox::visibleInTree() const {
    for (const Node* n = this; n; n = n->parent())
        if (!n->isVisible()) return false;
    return true;
}

void EditBox::refresh() {
    // A state with no image of its own uses the normal one: a disabled box without a disabled
    // background gives 0, and so does a pressed one without a pressed background.
    int shown = !enabled_ && backgrounds_[2] ? 2 : enabled_ && pressed_ && backgrounds_[1] ? 1 : 0;
    for (int i = 0; i < 3; ++i)
        if (backgrounds_[i]) backgrounds_[i]->setVisible(i == shown);
    if (!textLabel_) return;

    float midY = contentSize_.height / 2;
    float room = contentSize_.width - 2 * kPadding - caret_->contentSize().width;
    // A text wider than the box shows its end, where the typing happens.
    std::vector<uint32_t> cps = utf8Decode(text_);
    size_t from = 0;
    textLabel_->setString(text_);
    // Each pass drops leading characters in proportion to the overflow, then measures again, as
    // glyph widths differ. With room 100, width 200 and 20 characters, over is 0.5 and 10 go at
    // once. At least one goes per pass, so the loop ends; a box with no room is left untrimmed.
    while (room > 0 && textLabel_->contentSize().width > room && from < cps.size()) {
        float over = 1 - room / textLabel_->contentSize().width;
        from += std::max<size_t>(1, size_t(float(cps.size() - from) * over));
        textLabel_->setString(encode(cps, std::min(from, cps.size())));
    }
    textLabel_->setPosition(kPadding, midY);
    placeholderLabel_->setPosition(kPadding, midY);
    placeholderLabel_->setVisible(text_.empty());
    float caretX = kPadding + (text_.empty() ? 0 : textLabel_->contentSize().width);
    caret_->setPosition(caretX, midY);
    caret_->setVisible(hasFocus() && blink_ < kBlinkPeriod / 2);
}

void EditBox::update(float dt) {
    // The remainder is kept on wrapping, so the rhythm does not drift: 0.9 plus a step of 0.2
    // leaves 0.1, and the caret shows again.
    blink_ += dt;
    while (blink_ >= kBlinkPeriod) blink_ -= kBlinkPeriod;
    if (caret_) caret_->setVisible(hasFocus() && blink_ < kBlinkPeriod / 2);
}

void EditBox::onExit() {
    // Ends editing before the node leaves the scene, so the host stops sending keys to a box that
    // is no longer shown.
    unfocus();
    Node::onExit();
}

bool EditBox::hasFocus() const { return gFocused == this; }
EditBox* EditBox::focused() { return gFocused; }

void EditBox::focus() {
    if (!enabled_ || hasFocus()) return;
    // The old box ends first, so its delegate hears the end before the new one hears the
    // beginning.
    if (gFocused) gFocused->unfocus();
    gFocused = this;
    blink_ = 0;
    scheduleUpdate();
    refresh();
    if (delegate_) delegate_->editBoxEditingDidBegin(this);
}

void EditBox::unfocus() {
    if (!hasFocus()) return;
    // Cleared before refresh() and the delegate call, so the caret hides and a nested unfocus()
    // returns at once.
    gFocused = nullptr;
    unscheduleUpdate();
    refresh();
    if (delegate_) delegate_->editBoxEditingDidEnd(this);
}

void EditBox::changed() {
    refresh();
    if (delegate_) delegate_->editBoxTextChanged(this, text_);
}

void EditBox::textInput(const std::string& utf8) {
    EditBox* box = gFocused;
    if (!box) return;
    // Counted once and then kept in step with what is added. With a limit of 5 and "abc" present,
    // typing "xyz" adds "xy" and stops at the z.
    size_t length = utf8Length(box->text_);
    std::string added;
    for (uint32_t cp : utf8Decode(utf8)) {
        if (cp < 0x20 || cp == 0x7F || cp == kReplacementChar) continue;
        if (box->maxLength_ > 0 && length >= size_t(box->maxLength_)) break;
        utf8Append(added, cp);
        ++length;
    }
    if (added.empty()) return;
    box->text_ += added;
    // The delegate may remove the box from the scene; it lives until the call returns.
    box->retain();
    box->changed();
    box->release();
}

void EditBox::keyBackspace() {
    EditBox* box = gFocused;
    if (!box || !utf8PopBack(box->text_)) return;
    box->retain();
    box->changed();
    box->release();
}

void EditBox::keyReturn() {
    EditBox* box = gFocused;
    if (!box) return;
    box->retain();
    box->unfocus();
    // The delegate is read again after unfocus(), as its end-of-editing call may have replaced or
    // cleared it.
    if (box->delegate_) box->delegate_->editBoxReturn(box);
    box->release();
}

}  // namespace eng
