/*
 * Prints error lines and starts the game, giving the director its frame size and renderer before
 * the application launches.
 */
#include "host/tools/run.h"

#include <cstdio>
#include <memory>

#include "engine/application.h"
#include "engine/director.h"
#include "engine/renderer.h"

void reportError(const std::string& message) { std::fprintf(stderr, "bladetide: %s\n", message.c_str()); }

bool launchGame(eng::Application* app, bool gl, int pixelWidth, int pixelHeight) {
    eng::Director& director = eng::Director::instance();
    director.setFrameSize(eng::Size(float(pixelWidth), float(pixelHeight)));
    director.setRenderer(std::make_unique<eng::Renderer>(gl ? eng::makeGLBackend() : eng::makeNullBackend()));
    // A null app counts as launched. On false the message is already printed, so the caller need
    // only return its status.
    if (!app || app->applicationDidFinishLaunching()) return true;
    reportError("the game did not start");
    return false;
}
