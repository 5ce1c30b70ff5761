/*
 * Turns UTF-8 text into a Java string by way of UTF-16 units.
 */
#include "game/platform/jni/java_string.h"

#include <vector>

#include "engine/utf8.h"

jstring newJavaString(JNIEnv* env, const std::string& utf8) {
    std::vector<jchar> units;
    units.reserve(utf8.size());
    for (uint32_t cp : eng::utf8Decode(utf8)) {
        if (cp < 0x10000) {
            units.push_back(jchar(cp));
            continue;
        }
        cp -= 0x10000;
        // U+1F600 leaves 0xF600 here and becomes the pair 0xD83D, 0xDE00.
        units.push_back(jchar(0xD800 + (cp >> 10)));
        units.push_back(jchar(0xDC00 + (cp & 0x3FF)));
    }
    // An empty vector's data() may be null, so NewString gets a real pointer with length 0.
    static const jchar none = 0;
    return env->NewString(units.empty() ? &none : units.data(), jsize(units.size()));
}
