// The baseline for the page's start-up time: SDL2 opens the same canvas with the same context
// attributes as the game (the engine's defaults, which the game keeps) and clears it on the first
// animation frame, with nothing to load.
#include <GLES2/gl2.h>
#include <SDL.h>
#include <emscripten.h>

#include <string>

#include "host/core/gl_window.h"
#include "host/web/page.h"

namespace {

void frame(void*) {
    static bool first = true;
    glClearColor(0.1f, 0.1f, 0.2f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (first) {
        pageFirstFrame();
        pageTitleFrame();
    }
    first = false;
}

}  // namespace

int main() {
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    int width = 0, height = 0;
    pageCanvasSize(width, height);
    static GLWindow window;
    std::string message;
    if (!openGLWindow(width, height, false, window, message)) return 1;
    emscripten_set_main_loop_arg(frame, nullptr, 0, false);
    return 0;
}
