#include "host/tools/run.h"

#include <algorithm>

#include <SDL.h>

#include "engine/director.h"
#include "engine/mixer_library.h"
#include "game/app/game_root.h"
#include "game/app/preload.h"
#include "host/core/first_frame_report.h"
#include "host/core/gl_window.h"
#include "host/tools/record.h"
#include "host/core/setup.h"
#include "host/desktop/window_events.h"

namespace {

// A long stall (a dragged window, a debugger) must not become one giant step of the game.
constexpr double kMaxFrameTime = 0.1;

// Portrait 9:16, 450 x 800 when the screen has room, smaller when it has not.
void fittedWindowSize(int& w, int& h) {
    w = 450;
    h = 800;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0) return;
    int room = usable.h * 9 / 10;
    if (room < h) {
        h = std::max(room, 160);
        w = h * 9 / 16;
    }
}

class FrameClock {
public:
    // The time since the last call, clamped; fixed when a frame time was asked for.
    double next(double fixed) {
        Uint64 now = SDL_GetPerformanceCounter();
        double real = double(now - last_) / double(SDL_GetPerformanceFrequency());
        last_ = now;
        return fixed > 0 ? fixed : std::clamp(real, kMinFrameTime, kMaxFrameTime);
    }
    void restart() { last_ = SDL_GetPerformanceCounter(); }

private:
    Uint64 last_ = SDL_GetPerformanceCounter();
};

}  // namespace

int runWindow(const HostOptions& o, eng::Application* app, FrameScript& script) {
    // Fingers arrive as finger events; their copies as mouse events would tap twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    std::string message;
    // Only drivers that show something: SDL would otherwise fall back to an offscreen surface and
    // run a window nobody sees. SDL_VIDEODRIVER still picks any driver by name.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, SDL_getenv("WAYLAND_DISPLAY") ? "x11,wayland,kmsdrm" : "x11,kmsdrm");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        reportError(std::string("no display for the window (use --headless): ") + SDL_GetError());
        return 1;
    }
    // The first screen's pictures decode while the window and its GL context open (a preview
    // starts on another screen). Not before the video start: it may fork a helper (the session
    // bus), and a child forked while other threads allocate can hang before it runs the helper
    // (it does under the sanitizers).
    if (o.previewFile.empty()) prefetchStartScreen();
    int width = o.windowWidth, height = o.windowHeight;
    if (!width) fittedWindowSize(width, height);
    GLWindow gl;
    bool opened = openGLWindow(width, height, false, gl, message);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (!opened) {
        reportError(message + " (use --headless)");
        return 1;
    }
    // Vsync where the driver has it; the pacing below covers drivers that accept it and ignore it.
    SDL_GL_SetSwapInterval(1);
    SDL_StopTextInput();
    // The sound device opens once the title screen is up (opening it can take tens of
    // milliseconds, and reading the title's music more): its music, asked for at the hand-over,
    // waits until then and starts a frame late, which nobody hears. A preview, or a fixed frame
    // time, must sound on the frame it asks: there the device opens first.
    bool audioLate = o.previewFile.empty() && o.dt <= 0;
    if (audioLate)
        holdAudio();
    else
        setUpAudio(false);
    gl.drawableSize(width, height);
    int status = launchGame(app, true, width, height) ? 0 : 1;

    eng::Director& director = eng::Director::instance();
    WindowEvents events(gl, app);
    FrameClock clock;
    unsigned frame = 0, titleFrame = 0;
    bool startReported = false;
    bool running = status == 0 && o.frames != 0;
    while (running) {
        SDL_Event e;
        // In the background no frames come: sleep on the event queue instead of spinning.
        if (!director.isAnimating() && SDL_WaitEventTimeout(&e, 100)) running = events.handle(e);
        while (running && SDL_PollEvent(&e)) running = events.handle(e);
        if (!running) break;
        if (!director.isAnimating()) {
            director.drawFrame(0);
            clock.restart();
            continue;
        }
        Uint64 start = SDL_GetPerformanceCounter();
        script.deliverTaps(++frame);
        float dt = float(clock.next(o.dt));
        recordFrame(dt);
        director.drawFrame(dt);
        if (!script.takeScreenshots(frame, message)) {
            reportError(message);
            status = 1;
            break;
        }
        SDL_GL_SwapWindow(gl.window);
        // The start-up figure runs to the first frame a player can act on: the title screen (or,
        // for a preview, the file shown).
        if (!startReported && (cGameRoot::m_this || !o.previewFile.empty())) {
            reportFirstFrame();
            startReported = true;
            titleFrame = frame;
            // The mixer's libraries load beside the next frame. Beside the window's opening they
            // slowed it by several milliseconds: both load libraries, one at a time.
            if (audioLate) eng::preloadMixerLibrary();
        }
        // The time the device takes to open falls into a later frame, as any long frame would.
        if (audioLate && startReported && frame > titleFrame) {
            setUpAudio(false);
            audioLate = false;
        }
        events.updateTextInput();
        if (o.frames >= 0 && long(frame) >= o.frames) break;
        // Until the player can act, frames come as fast as they are made: pacing would only make
        // the title screen wait.
        if (!startReported) continue;
        double spent = double(SDL_GetPerformanceCounter() - start) / double(SDL_GetPerformanceFrequency());
        double wait = director.animationInterval() - spent;
        if (wait > 0.001) SDL_Delay(Uint32(wait * 1000));
    }
    tearDownEngine();
    closeGLWindow(gl);
    return status;
}
