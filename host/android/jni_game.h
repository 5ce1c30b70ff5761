#pragma once
// The game's side of the host activity: the natives through which the host app starts the game,
// drives its frames and touches, and sends it to the background and back.
#include <jni.h>

#include <string>

// Creates the application delegate, replacing (and deleting) an earlier one.
void createApplicationDelegate();

// Registers the activity's natives in the package; false when the host has no such class or
// methods.
bool registerGameNatives(JNIEnv* env, const std::string& package);
