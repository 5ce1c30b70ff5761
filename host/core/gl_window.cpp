/*
 * Opens and closes an SDL window together with its OpenGL context. If the window or context cannot
 * be made, openGLWindow hands the half-filled struct to closeGLWindow, which skips the handles
 * that are null.
 */
#include "host/core/gl_window.h"

#include <SDL_opengl.h>

#include "engine/application.h"
#include "host/core/leak_report.h"

void GLWindow::drawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize(window, &w, &h); }

void GLWindow::finishFrame() const { glFinish(); }

bool openGLWindow(int width, int height, bool hidden, GLWindow& out, std::string& message) {
    // A hidden window needs no desktop: X when there is one, else an offscreen surface. (The
    // SDL_VIDEODRIVER variable still wins over this.)
    if (hidden) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,offscreen");
    // SDL counts the starts of a subsystem. A failed start leaves nothing to give back, so this
    // path returns without closeGLWindow.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        message = std::string("no display: ") + SDL_GetError();
        return false;
    }
    // SDL reads the attributes while it creates the window and the context, so they must be set
    // before both.
    eng::GLContextAttrs a = eng::Application::glContextAttrs();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencil);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, a.multisamples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, a.multisamples);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE);
    out.window = SDL_CreateWindow("Blade Tide", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (out.window) out.context = SDL_GL_CreateContext(out.window);
    if (out.context && SDL_GL_MakeCurrent(out.window, out.context) == 0) {
        keepLibrariesLoaded();
        return true;
    }
    // The error text is taken before the cleanup, whose own SDL calls could replace it.
    message = std::string("cannot open an OpenGL window: ") + SDL_GetError();
    closeGLWindow(out);
    return false;
}

// Gives back one start of the video subsystem, so it belongs to exactly one successful open. The
// context goes before the window it was made for.
void closeGLWindow(GLWindow& w) {
    if (w.context) SDL_GL_DeleteContext(w.context);
    if (w.window) SDL_DestroyWindow(w.window);
    w = GLWindow();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
