/*
 * Checks the options that steer the host services: the call log, the consent answer and whether
 * ads become ready.
 */
#include <gtest/gtest.h>

#include "host/core/options.h"

namespace {

// The first row gives the defaults: no log, consent given, ads ready. An option with a missing or
// empty value is refused, and so is an unknown word such as "maybe".
TEST(HostServiceOptions, ParseAndRefuse) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        std::string log;
        bool consent, adsReady;
    } cases[] = {
        {{}, true, "", true, true},
        {{"--host-log", "calls.jsonl"}, true, "calls.jsonl", true, true},
        {{"--consent", "no", "--ads=never"}, true, "", false, false},
        {{"--consent=yes", "--ads", "ready"}, true, "", true, true},
        {{"--consent", "maybe"}, false, "", true, true},
        {{"--ads", "soon"}, false, "", true, true},
        {{"--host-log"}, false, "", true, true},
        {{"--host-log="}, false, "", true, true},
    };
    for (const Case& c : cases) {
        HostOptions o;
        std::string message;
        ParseResult r = parseOptions(c.args, o, message);
        EXPECT_EQ(r == ParseResult::Run, c.ok) << message;
        // For a refused line only the message counts: it must be there and have no line break. The
        // remaining columns of such a row are not compared.
        if (!c.ok) {
            EXPECT_FALSE(message.empty());
            EXPECT_EQ(message.find('\n'), std::string::npos);
            continue;
        }
        EXPECT_EQ(o.hostLog, c.log);
        EXPECT_EQ(o.consent, c.consent);
        EXPECT_EQ(o.adsReady, c.adsReady);
    }
}

}  // namespace
