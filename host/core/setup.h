#pragma once
// What the program settles before any window opens: where the content and the save file live,
// and the engine services that do not depend on the display.
#include <string>

#include "host/core/options.h"

// <directory of the program>/../assets: the content the build puts beside the program.
std::string defaultContentRoot();
// True when the root holds the preload screen (hd/xml/preload.xml or xml/preload.xml).
bool hasPreloadScreen(const std::string& root);
// Creates the directory and its parents; false with one message line when it cannot be used.
bool prepareDataDir(const std::string& dir, std::string& message);

// Content root, writable directory (the engine's per-user default when dataDir is empty),
// randomness seed, language.
void setUpFilesAndRandomness(const HostOptions& o, const std::string& root, const std::string& dataDir);
// Sounds asked for from now on wait for setUpAudio, which starts them on the device: the first
// screen a player can act on comes up without waiting for the device or the music.
void holdAudio();
// Audio: SDL2_mixer in a window (virtual when no device opens), virtual in headless runs.
void setUpAudio(bool headless);
// Drops the scene, the caches and the backends, in the order their owners need. The sound device
// is only silenced, except in sanitizer builds: closing it waits on its threads.
void tearDownEngine();
// Ends the program with that status once the run is over: at once, without waiting on the sound
// device's threads; sanitizer builds quit SDL in full and return the status instead.
int quitProgram(int status);
