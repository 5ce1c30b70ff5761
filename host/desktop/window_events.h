#pragma once
// SDL events of the game window turned into what the engine understands: touches in design
// units, frame size changes, and the application going to the background and back.
#include <utility>
#include <vector>

#include <SDL.h>

#include "engine/input.h"
#include "host/core/gl_window.h"
#include "host/core/touch_ids.h"

namespace eng {
class Application;
}

class WindowEvents {
public:
    WindowEvents(const GLWindow& window, eng::Application* app) : window_(window), app_(app) {}

    // False when the window was closed.
    bool handle(const SDL_Event& e);
    bool inBackground() const { return background_; }
    // The system's text input is on only while an edit field has focus, so keys stay keys otherwise.
    void updateTextInput();

private:
    void touch(eng::TouchPhase phase, int id, float pixelX, float pixelY);
    void mouse(const SDL_Event& e);
    void finger(const SDL_Event& e);
    void windowEvent(const SDL_WindowEvent& e);
    void setBackground(bool on);
    void key(const SDL_KeyboardEvent& e);

    const GLWindow& window_;
    eng::Application* app_;
    TouchIds fingers_;
    std::vector<std::pair<int, eng::Vec2>> held_;  // touches down, at their last design position
    bool mouseDown_ = false;
    bool background_ = false;
};
