#pragma once
// The host bridge on the phone: each call finds the host class in the app's Java package, its
// static method by name and signature, and calls it through JNI. A class or method that cannot be
// found skips the call; a Java exception counts as a "no" and is cleared.
#include <jni.h>

#include <string>

#include "game/base/host_bridge.h"

// The Java package of the host classes, in JNI form.
inline constexpr const char* kHostPackage = "com/bladetide/game";

class cJniHostBridge : public cHostBridge {
public:
    cJniHostBridge(JavaVM* vm, std::string package);
    bool callStatic(const sHostMethod& m, const std::vector<std::string>& args, bool& answer) override;

private:
    JNIEnv* env();
    JavaVM* vm_;
    std::string package_;
};

// Registers QelAds.giveRewards in the package as the game's reward callback; false when the host
// has no such class or method.
bool registerHostNatives(JNIEnv* env, const std::string& package);
