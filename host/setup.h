#pragma once
// What the program settles before any window opens: where the content and the save file live,
// and the engine services that do not depend on the display.
#include <string>

#include "host/options.h"

// <directory of the program>/../assets: the content the build puts beside the program.
std::string defaultContentRoot();
// True when the root holds the preload screen (hd/xml/preload.xml or xml/preload.xml).
bool hasPreloadScreen(const std::string& root);
// Creates the directory and its parents; false with one message line when it cannot be used.
bool prepareDataDir(const std::string& dir, std::string& message);

// Content root, writable directory (the engine's per-user default when dataDir is empty),
// randomness seed, language.
void setUpFilesAndRandomness(const HostOptions& o, const std::string& root, const std::string& dataDir);
// Audio: SDL2_mixer in a window (virtual when no device opens), virtual in headless runs.
void setUpAudio(bool headless);
// Drops the scene, the caches and the backends, in the order their owners need.
void tearDownEngine();
