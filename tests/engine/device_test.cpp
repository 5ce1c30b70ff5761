// Device services: the language from the locale variables, the override, vibration requests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/device.h"

using namespace eng;

namespace {

// Null stands for a variable that is not set, "" for one set to nothing; the cases tell the two
// apart.
struct Locale {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
};

void setOrUnset(const char* name, const char* value) {
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

// Writes or clears the three variables together, so no case inherits a value from the one before
// or from the machine.
void apply(const Locale& l) {
    setOrUnset("LC_ALL", l.lcAll);
    setOrUnset("LC_MESSAGES", l.lcMessages);
    setOrUnset("LANG", l.lang);
}

// The environment belongs to the whole process, so the fixture records it before a test and puts
// it back after.
struct DeviceTest : ::testing::Test {
    void SetUp() override {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* v = std::getenv(name);
            // "\x01" marks a variable that was not set. An empty string could not, as it is a
            // value a variable may really have.
            saved.push_back(v ? std::string(v) : std::string("\x01"));
        }
    }
    void TearDown() override {
        const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
        // Values are matched by position: this list must keep the order in which SetUp saved them.
        for (size_t i = 0; i < 3; ++i) setOrUnset(names[i], saved[i] == "\x01" ? nullptr : saved[i].c_str());
        Device::setLanguageOverride("");
    }
    std::vector<std::string> saved;
};

}  // namespace

TEST_F(DeviceTest, LanguageFromTheEnvironment) {
    struct Case {
        Locale locale;
        const char* chosen;
        const char* expected;
    };
    // LC_ALL goes before LC_MESSAGES, and that before LANG. An override beats them and is cut down
    // the same way: "JA_jp" gives "ja".
    const Case cases[] = {
        {{nullptr, nullptr, nullptr}, "", "en"},       {{nullptr, nullptr, "de_DE.UTF-8"}, "", "de"},
        {{nullptr, nullptr, "PT_br"}, "", "pt"},       {{nullptr, "fr_FR", "de_DE"}, "", "fr"},
        {{"ru_RU.UTF-8", "fr_FR", "de_DE"}, "", "ru"}, {{"", "", "es_ES"}, "", "es"},  // empty counts as unset
        {{"C", nullptr, "de_DE"}, "", "en"},                                           // the first set variable decides
        {{nullptr, nullptr, "C.UTF-8"}, "", "en"},     {{nullptr, nullptr, "POSIX"}, "", "en"},
        {{nullptr, nullptr, "fil_PH"}, "", "en"},  // no two-letter code to give
        {{nullptr, nullptr, "1x"}, "", "en"},          {{nullptr, nullptr, "de_DE"}, "it", "it"},
        {{nullptr, nullptr, "de_DE"}, "JA_jp", "ja"},
    };
    for (const Case& c : cases) {
        apply(c.locale);
        Device::setLanguageOverride(c.chosen);
        EXPECT_EQ(Device::language(), c.expected) << (c.locale.lang ? c.locale.lang : "-") << " override " << c.chosen;
    }
}

TEST_F(DeviceTest, VibrationsAreCountedWithoutAController) {
    // Compared as a difference, since the count may not start at zero here. The negative duration
    // is counted too.
    int before = Device::vibrationCount();
    Device::vibrate(0.2f);
    Device::vibrate(-1);
    EXPECT_EQ(Device::vibrationCount(), before + 2);
}
