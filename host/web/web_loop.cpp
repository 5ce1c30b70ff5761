#include "host/web/web_loop.h"

#include <algorithm>

#include <SDL.h>
#include <emscripten.h>

#include "engine/director.h"
#include "game/app/game_root.h"
#include "host/core/setup.h"
#include "host/web/page.h"
#include "host/desktop/window_events.h"

namespace {

// A tab that was hidden resumes with one long gap: it must not become one giant step of the game.
constexpr double kMaxFrameTime = 0.1;

struct PageLoop {
    PageLoop(const GLWindow& w, eng::Application* app, bool preview)
        : window(w), events(window, app), preview(preview) {}

    GLWindow window;
    WindowEvents events;
    bool preview;
    unsigned frame = 0;
    bool firstReported = false;
    bool titleReported = false;
    bool audioOpen = preview;
    double last = 0;
};

// The page hiding is the phone's app going to the background: a run pauses behind its overlay.
SDL_Event asWindowEvent(const SDL_Event& e) {
    if (e.type != SDL_WINDOWEVENT) return e;
    SDL_Event out = e;
    if (e.window.event == SDL_WINDOWEVENT_HIDDEN) out.window.event = SDL_WINDOWEVENT_MINIMIZED;
    if (e.window.event == SDL_WINDOWEVENT_SHOWN) out.window.event = SDL_WINDOWEVENT_RESTORED;
    return out;
}

void frame(void* arg) {
    auto& loop = *static_cast<PageLoop*>(arg);
    SDL_Event e;
    while (SDL_PollEvent(&e)) loop.events.handle(asWindowEvent(e));
    eng::Director& director = eng::Director::instance();
    double now = emscripten_get_now() / 1000.0;
    // The page's start picture is the preload screen's sky: drawing that screen once more would
    // only decode and upload it before the title covers it. The first animation frame is left
    // empty, and the next one hands over and shows the title: its time counts from the page's
    // start (the clock's zero), when the start picture came up, so the preload screen, which hands
    // over once it has been up for a moment, always does so on it, however close the two frames
    // come.
    if (loop.frame == 0 && !loop.preview) {
        loop.frame = 1;
        loop.last = 0;
        return;
    }
    // The sound opens, and the title's music (asked for at the hand-over) is read and starts, on
    // the frame after the title's first: that frame was presented without waiting for them. The
    // browser lets it be heard from the player's first tap on.
    if (loop.titleReported && !loop.audioOpen) {
        setUpAudio(false);
        loop.audioOpen = true;
    }
    double dt = loop.frame == 0 ? 0 : std::min(now - loop.last, kMaxFrameTime);
    loop.last = now;
    if (!director.isAnimating()) {
        director.drawFrame(0);
        return;
    }
    director.drawFrame(float(dt));
    loop.events.updateTextInput();
    pageFrameDone(now * 1000.0);
    if (!loop.firstReported) {
        pageFirstFrame();
        loop.firstReported = true;
    }
    if (!loop.titleReported && (cGameRoot::m_this || loop.preview)) {
        pageTitleFrame();
        loop.titleReported = true;
    }
    ++loop.frame;
}

}  // namespace

void runInPage(const GLWindow& window, eng::Application* app, bool preview) {
    // Lives as long as the page: nothing after the frames would tear it down.
    auto* loop = new PageLoop(window, app, preview);
    // 0 frames per second: the browser's animation callback sets the pace.
    emscripten_set_main_loop_arg(frame, loop, 0, false);
}
