#pragma once
// The two ways the desktop program runs the game, and what they share. Each returns the exit
// status; the application may be none (then the engine runs without a game).
#include <string>

#include "host/tools/frame_script.h"
#include "host/core/options.h"

namespace eng {
class Application;
}

// Fixed frame time, null renderer (GL in a hidden window when screenshots are asked for),
// virtual audio.
int runHeadless(const HostOptions& o, eng::Application* app, FrameScript& script);
// A window: real frame time, GL renderer, mixer audio, mouse and touch input.
int runWindow(const HostOptions& o, eng::Application* app, FrameScript& script);

// One line on stderr: "bladetide: <message>".
void reportError(const std::string& message);
// The renderer on the current GL context (or the null one), then the game's launch.
bool launchGame(eng::Application* app, bool gl, int pixelWidth, int pixelHeight);
