#pragma once
// Java strings from the game's UTF-8 text.
#include <jni.h>

#include <string>

// A new local reference; malformed UTF-8 becomes U+FFFD, characters past U+FFFF become surrogate
// pairs and a zero byte stays a character (NewStringUTF's modified UTF-8 would get all three wrong).
// None when the JVM is out of memory.
jstring newJavaString(JNIEnv* env, const std::string& utf8);

// The game's UTF-8 text of a Java string; a lone surrogate becomes U+FFFD.
std::string javaToUtf8(JNIEnv* env, jstring s);
