#pragma once
// One real JVM for the whole test program (a process can start only one), with the Java stand-ins
// of the host classes on its class path, JNI checking on, and the game's native library loaded
// into it as the host app loads it: JNI_OnLoad installs the JNI bridge and registers giveRewards.
// Everything the JVM prints is kept, so a test can fail on JNI checking's warnings.
#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <vector>

#include "game/base/host_bridge.h"

class JvmTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // "Class.method(arg|arg)" for each call the stand-ins saw since the last take.
    std::vector<std::u16string> takeCalls();
    void setAnswer(const char* hostClass, const char* field, bool value);
    void callJava(const char* hostClass, const char* method, const char* signature, ...);
    bool askJava(const char* hostClass, const char* method);

    static JavaVM* vm;
    static cHostBridge* loadedBridge;  // what JNI_OnLoad installed
    JNIEnv* env = nullptr;

private:
    jclass standIn(const char* hostClass);
    size_t outputSeen_ = 0;
};
