/*
 * Sorts SDL events by type and passes them on to the engine and the application. Mouse and finger
 * input is scaled to drawable pixels and meets in touch, which converts it to design units,
 * updates the list of held touches, records it and dispatches it. Going to the background cancels
 * what is held, and pointer input is then ignored until the window returns.
 */
#include "host/desktop/window_events.h"

#include <algorithm>

#include "engine/application.h"
#include "engine/director.h"
#include "engine/edit_box.h"
#include "host/tools/record.h"

bool WindowEvents::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT: return false;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: mouse(e); break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: finger(e); break;
    case SDL_WINDOWEVENT: windowEvent(e.window); break;
    case SDL_TEXTINPUT:
        if (eng::EditBox::wantsTextInput()) eng::EditBox::textInput(e.text.text);
        break;
    case SDL_KEYDOWN: key(e.key); break;
    default: break;
    }
    return true;
}

void WindowEvents::touch(eng::TouchPhase phase, int id, float pixelX, float pixelY) {
    eng::Vec2 design = eng::Director::instance().viewToDesign(eng::Vec2(pixelX, pixelY));
    // Removing the old entry before adding the new one keeps at most one entry for an id, holding
    // its latest position; an ended touch is just removed.
    held_.erase(std::remove_if(held_.begin(), held_.end(), [id](const auto& t) { return t.first == id; }), held_.end());
    if (phase == eng::TouchPhase::Began || phase == eng::TouchPhase::Moved) held_.push_back({id, design});
    recordTouches(phase, {{id, design}});
    eng::EventDispatcher::instance().dispatchTouches(phase, {{id, design}});
}

void WindowEvents::mouse(const SDL_Event& e) {
    // Touch screens also report themselves as a mouse; their fingers arrive as finger events.
    if (e.button.which == SDL_TOUCH_MOUSEID || background_) return;
    // Mouse positions come in window units, which differ from pixels on a high-density display: a
    // window 450 wide with a drawable 900 wide gives sx = 2, so x = 100 becomes 200.
    int windowW = 1, windowH = 1, pixelW = 1, pixelH = 1;
    SDL_GetWindowSize(window_.window, &windowW, &windowH);
    window_.drawableSize(pixelW, pixelH);
    float sx = float(pixelW) / float(windowW), sy = float(pixelH) / float(windowH);
    if (e.type == SDL_MOUSEMOTION) {
        if (mouseDown_) touch(eng::TouchPhase::Moved, TouchIds::kMouse, e.motion.x * sx, e.motion.y * sy);
        return;
    }
    if (e.button.button != SDL_BUTTON_LEFT) return;
    bool down = e.type == SDL_MOUSEBUTTONDOWN;
    // Lets through only real changes, so a release whose press was already cancelled by
    // setBackground sends no Ended.
    if (down == mouseDown_) return;
    mouseDown_ = down;
    touch(down ? eng::TouchPhase::Began : eng::TouchPhase::Ended, TouchIds::kMouse, e.button.x * sx, e.button.y * sy);
}

void WindowEvents::finger(const SDL_Event& e) {
    if (background_) return;
    int pixelW = 1, pixelH = 1;
    window_.drawableSize(pixelW, pixelH);
    // SDL gives finger positions as fractions of the window, from 0 to 1, so the drawable size
    // alone scales them.
    float x = e.tfinger.x * float(pixelW), y = e.tfinger.y * float(pixelH);
    int64_t key = int64_t(e.tfinger.fingerId);
    if (e.type == SDL_FINGERDOWN) {
        touch(eng::TouchPhase::Began, fingers_.press(key), x, y);
    } else if (e.type == SDL_FINGERMOTION) {
        // A finger still on the screen after its touch was cancelled is no longer listed, so its
        // later moves and lift get -1 and are dropped.
        int id = fingers_.find(key);
        if (id >= 0) touch(eng::TouchPhase::Moved, id, x, y);
    } else {
        int id = fingers_.lift(key);
        if (id >= 0) touch(eng::TouchPhase::Ended, id, x, y);
    }
}

void WindowEvents::windowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        int w = 1, h = 1;
        // Measured in drawable pixels, the same unit touch hands to viewToDesign.
        window_.drawableSize(w, h);
        recordFrameSize(w, h);
        eng::Director::instance().setFrameSize(eng::Size(float(w), float(h)));
        break;
    }
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_FOCUS_LOST: setBackground(true); break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_FOCUS_GAINED: setBackground(false); break;
    default: break;
    }
}

void WindowEvents::setBackground(bool on) {
    // Minimizing can bring a focus loss too; only the first of the two acts, so the application is
    // told once.
    if (on == background_) return;
    background_ = on;
    // Touches held while the window goes away would never end: cancel them, as a phone does.
    if (on && !held_.empty()) {
        recordTouches(eng::TouchPhase::Cancelled, held_);
        eng::EventDispatcher::instance().dispatchTouches(eng::TouchPhase::Cancelled, held_);
        held_.clear();
        // Forgets the fingers and the mouse button along with the held touches, so that nothing
        // continues a touch the engine has seen cancelled.
        fingers_ = TouchIds();
        mouseDown_ = false;
    }
    // Without an application the touches above are still cancelled, but nobody is notified and no
    // background change is recorded.
    if (!app_) return;
    recordBackground(on);
    if (on)
        app_->applicationDidEnterBackground();
    else
        app_->applicationWillEnterForeground();
}

void WindowEvents::key(const SDL_KeyboardEvent& e) {
    SDL_Keycode k = e.keysym.sym;
    // Comes before the edit field test, so Escape and the back key reach the application even
    // while text is being typed. Holding the key down counts as one press.
    if ((k == SDLK_ESCAPE || k == SDLK_AC_BACK) && !e.repeat && app_) {
        recordBack();
        app_->applicationBackPressed();
        return;
    }
    if (!eng::EditBox::wantsTextInput()) return;
    if (k == SDLK_BACKSPACE)
        eng::EditBox::keyBackspace();
    else if (k == SDLK_RETURN || k == SDLK_KP_ENTER)
        eng::EditBox::keyReturn();
}

void WindowEvents::updateTextInput() {
    bool want = eng::EditBox::wantsTextInput();
    // Starts or stops text input only when the wish and SDL's state differ, so it can be called
    // every frame.
    if (want == bool(SDL_IsTextInputActive())) return;
    if (want)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}
