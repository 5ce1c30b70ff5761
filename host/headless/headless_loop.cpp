/*
 * Steps the game through a set number of frames, passing the same time step to each one. In each
 * pass the script delivers the frame's taps, the director draws, and then screenshots due at that
 * frame are taken. A GL window is opened just for runs that want screenshots.
 */
#include "host/tools/run.h"

#include "engine/director.h"
#include "game/base/play_rules.h"
#include "host/core/gl_window.h"
#include "host/tools/report.h"
#include "host/core/setup.h"

int runHeadless(const HostOptions& o, eng::Application* app, FrameScript& script) {
    // Without --window the frame is the design size, so a screenshot pixel is a design unit.
    int width = o.windowWidth ? o.windowWidth : int(kFieldWidth);
    int height = o.windowHeight ? o.windowHeight : int(kFieldHeight);
    GLWindow gl;
    bool wantGL = !o.screenshots.empty();
    std::string message;
    if (wantGL && !openGLWindow(width, height, true, gl, message)) {
        reportError("--screenshot needs a display (run under Xvfb or set DISPLAY): " + message);
        return 1;
    }
    // The drawable's own pixel size replaces the requested one before the game is launched with
    // it.
    if (wantGL) gl.drawableSize(width, height);
    setUpAudio(true);
    int status = launchGame(app, wantGL, width, height) ? 0 : 1;
    float dt = float(o.dt > 0 ? o.dt : 1.0 / 60);
    long frames = o.frames >= 0 ? o.frames : kHeadlessFrames;
    eng::Director& director = eng::Director::instance();
    // Frames count from 1, so a limit of 0 draws nothing and returns the launch status.
    for (long frame = 1; status == 0 && frame <= frames && !enoughStagesPlayed(); ++frame) {
        script.deliverTaps(unsigned(frame));
        director.drawFrame(dt);
        if (!script.takeScreenshots(unsigned(frame), message)) {
            reportError(message);
            status = 1;
        }
        if (gl.window) gl.finishFrame();
    }
    // The engine goes first, while the window and its GL context still exist.
    tearDownEngine();
    if (gl.window) closeGLWindow(gl);
    return status;
}
