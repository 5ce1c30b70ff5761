#pragma once
// The game's frame loop in a page: one frame per animation callback of the browser, which stops
// calling while the tab is hidden. Runs for the life of the page.
#include "host/core/gl_window.h"

namespace eng {
class Application;
}

// Takes over the window and the launched application; returns at once, the frames follow.
void runInPage(const GLWindow& window, eng::Application* app, bool preview);
