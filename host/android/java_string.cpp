/*
 * Converts between UTF-8 and the UTF-16 units of Java strings, one function for each direction.
 * Both work on whole code points.
 */
#include "host/android/java_string.h"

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
        // After the subtraction 20 bits are left, ten for each half: U+1F600 leaves 0xF600, which
        // gives 0xD83D and 0xDE00.
        units.push_back(jchar(0xD800 + (cp >> 10)));
        units.push_back(jchar(0xDC00 + (cp & 0x3FF)));
    }
    // data() of an empty vector may be null, so an empty text passes a real pointer with length 0.
    static const jchar none = 0;
    return env->NewString(units.empty() ? &none : units.data(), jsize(units.size()));
}

std::string javaToUtf8(JNIEnv* env, jstring s) {
    jsize n = env->GetStringLength(s);
    const jchar* units = env->GetStringChars(s, nullptr);
    std::string out;
    // Without the units there is nothing to convert and nothing to release.
    if (!units) return out;
    for (jsize i = 0; i < n; ++i) {
        uint32_t u = units[i];
        bool high = u >= 0xD800 && u < 0xDC00;
        bool lowNext = i + 1 < n && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000;
        if (high && lowNext) {
            eng::utf8Append(out, 0x10000 + ((u - 0xD800) << 10) + (units[++i] - 0xDC00));
            continue;
        }
        eng::utf8Append(out, u >= 0xD800 && u < 0xE000 ? eng::kReplacementChar : u);
    }
    env->ReleaseStringChars(s, units);
    return out;
}
