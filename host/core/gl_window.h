#pragma once
// An SDL window with an OpenGL context made to the application's context attributes.
#include <string>

#include <SDL.h>

struct GLWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    // Pixels of the drawing surface (more than the window's size on high-density screens).
    void drawableSize(int& w, int& h) const;
    // Waits for the frame's GL work to be done. A window that is never swapped (a hidden one,
    // or any under the offscreen driver) otherwise lets the driver keep every frame's commands.
    void finishFrame() const;
};

// Starts SDL's video; false with one message line when there is no display or no context.
bool openGLWindow(int width, int height, bool hidden, GLWindow& out, std::string& message);
void closeGLWindow(GLWindow& w);
