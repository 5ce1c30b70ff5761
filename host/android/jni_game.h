#pragma once
// The game's side of the host activity: the natives through which the host app starts the game,
// drives its frames and touches, and sends it to the background and back.
#include <jni.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/audio.h"

// Creates the application delegate, replacing (and deleting) an earlier one.
void createApplicationDelegate();

// The phone's audio output, which the publisher adds: each nativeStart plays through a backend made
// by this. Without one (or with none returned) the game keeps its sounds' clock silently.
void setPhoneAudio(std::function<std::unique_ptr<eng::AudioBackend>()> make);

// Registers the activity's natives in the package; false when the host has no such class or
// methods.
bool registerGameNatives(JNIEnv* env, const std::string& package);
