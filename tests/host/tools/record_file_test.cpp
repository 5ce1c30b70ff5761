// Record files read back: a recorder's own file in full, and every kind of damage refused with
// one line that names the file and the line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "game/profile/profile.h"
#include "host/tools/replay.h"

namespace {

// %a writes the exact binary value, and float to double loses nothing, so the text can read back
// as the very same float.
std::string hexFloat(float f) {
    char text[64];
    std::snprintf(text, sizeof text, "%a", double(f));
    return text;
}

const std::string kHeader =
    "bladetide-record 1\nseed 5\nclock 1700000000\nconsent no\nads never\nlang de\nstage 3\nautoplay no\nsave "
    "PHg+PC94Pg==\nwindow 375 667\n";

// The body mixes hexadecimal and decimal numbers: 0x1.77p+8 is 1.77 hex times 256, which is 375,
// and 0x1.111112p-6 is about 1/60.
TEST(RecordFile, ReadsWhatTheRecorderWrites) {
    std::string text =
        kHeader +
        "f 0x1.111112p-6\nt down 0 0x1.77p+8 600\nf 0.02\nt up 0 375.5 600\nk\nb on\nb off\ns 400 700\nf 0.5\n";
    sRunRecord r;
    std::string message;
    ASSERT_TRUE(parseRunRecord(text, "a.rec", r, message)) << message;
    EXPECT_EQ(r.seed, 5);
    EXPECT_EQ(r.clock, 1700000000);
    EXPECT_FALSE(r.consent);
    EXPECT_FALSE(r.adsReady);
    EXPECT_EQ(r.lang, "de");
    EXPECT_EQ(r.stage, 3);
    EXPECT_TRUE(r.hasSave);
    EXPECT_EQ(std::string(r.save.begin(), r.save.end()), "<x></x>");
    EXPECT_EQ(r.width, 375);
    EXPECT_EQ(r.frames(), 3);
    // Every body line becomes one item in file order, frames included: nine items, of which three
    // are frames. ASSERT stops the test here, before the indexing below could run past the end.
    ASSERT_EQ(r.items.size(), 9u);
    EXPECT_FLOAT_EQ(r.items[0].dt, 1.0f / 60);
    EXPECT_EQ(r.items[1].phase, eng::TouchPhase::Began);
    EXPECT_FLOAT_EQ(r.touchesOf(r.items[1]).at(0).second.x, 375);
    EXPECT_EQ(r.items[4].kind, sRecordItem::Back);
    EXPECT_TRUE(r.items[5].on);
    EXPECT_EQ(r.items[7].width, 400);
}

// What the recorder can write reads back: CRLF line ends, an empty save, the shortest frame.
TEST(RecordFile, ReadsEveryFormTheRecorderOrAnEditorLeaves) {
    std::string crlf;
    // Both branches are made std::string so that the conditional has one type; each newline grows
    // to two characters and the rest are copied.
    for (char c : kHeader + "f 0.02\n") crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    std::string emptySave = kHeader;
    // 17 characters are "save " plus the 12 Base64 letters. The newline after them stays, so the
    // line count does not change.
    emptySave.replace(emptySave.find("save PHg"), 17, "save");
    // As an older recorder wrote it.
    std::string spacedEmptySave = kHeader;
    // The same cut, but the blank after the word is left in place.
    spacedEmptySave.replace(spacedEmptySave.find("save PHg"), 17, "save ");
    // hasSave and saveSize are checked apart because a save line without data still counts as a
    // save, of size 0.
    struct Case {
        std::string text;
        bool hasSave;
        size_t saveSize;
        float dt;
    } cases[] = {
        {crlf, true, 7, 0.02f},
        {emptySave + "f 0.02\n", true, 0, 0.02f},
        {spacedEmptySave + "f 0.02\n", true, 0, 0.02f},
        // --dt 0.000001 as the float the window steps by, a hair below 1e-6.
        {kHeader + "f " + hexFloat(float(1e-6)) + "\n", true, 7, float(1e-6)},
    };
    for (const Case& c : cases) {
        // Names a failing case by the last 20 characters of its text; each text here is longer
        // than that, so the subtraction cannot wrap.
        SCOPED_TRACE(c.text.substr(c.text.size() - 20));
        sRunRecord r;
        std::string message;
        ASSERT_TRUE(parseRunRecord(c.text, "a.rec", r, message)) << message;
        EXPECT_EQ(r.hasSave, c.hasSave);
        EXPECT_EQ(r.save.size(), c.saveSize);
        ASSERT_EQ(r.frames(), 1);
        // Compared exactly, not nearly: the hexadecimal case must return the same float. That
        // float lies just under 1e-6 and is accepted, while 1e-7 is refused in the next test.
        EXPECT_EQ(r.items[0].dt, c.dt);
    }
}

TEST(RecordFile, DamageIsRefusedWithItsLine) {
    struct Case {
        std::string text, says;
    } cases[] = {
        {"", "r.rec: not a Blade Tide record"},
        {"bladetide-taps 1\n", "r.rec: not a Blade Tide record"},
        {"1 down 10 10\n", "r.rec: not a Blade Tide record"},
        {kHeader + "f 0\n", "r.rec:11: a frame needs its time"},
        {kHeader + "f nan\n", "r.rec:11: a frame needs its time"},
        {kHeader + "f 0.016 0.016\n", "r.rec:11: a frame needs its time"},
        {kHeader + "t jump 0 1 1\n", "r.rec:11: unknown touch phase 'jump'"},
        {kHeader + "t down 99 1 1\n", "r.rec:11: a touch needs an id"},
        {kHeader + "t down 0 1\n", "r.rec:11: a touch line needs"},
        {kHeader + "t down 0 1e30 1\n", "r.rec:11: a touch needs an id"},
        {kHeader + "f 0.1\nseed 4\n", "r.rec:12: 'seed' after the first frame"},
        {kHeader + "b maybe\n", "r.rec:11: 'b' needs on or off"},
        {kHeader + "s 1 1\n", "r.rec:11: 's' needs a width"},
        {kHeader + "\n", "r.rec:11: an empty line"},
        {kHeader + "zap\n", "r.rec:11: unknown line 'zap'"},
        {kHeader + "f 0.1\nzap\n", "r.rec:12: 'zap' after the first frame"},
        {"bladetide-record 1\nseed 5\nseed 6\n", "r.rec:3: a second 'seed' line"},
        {"bladetide-record 1\nseed -5\n", "r.rec:2: bad value for 'seed'"},
        {"bladetide-record 1\nsave ***\n", "r.rec:2: bad value for 'save'"},
        {"bladetide-record 1\nwindow 375 667\nf 0.1\n", "r.rec: no 'seed' line"},
        {"bladetide-record 1\nseed 5\nf 0.1\n", "r.rec:3: a frame before the 'window' line"},
        {kHeader.substr(0, kHeader.find("window")), "r.rec: no 'window' line"},
        {kHeader + "f 1e-7\n", "r.rec:11: a frame needs its time, from 0.000001 to 1 second"},
        // Bytes of the file are shown quoted, never sent to the terminal as they are.
        {kHeader + "\x1b[2Jzap\n", "r.rec:11: unknown line '?[2Jzap'"},
        {kHeader + "f 0.1\n\x1b]0;x\x07\n", "r.rec:12: '?]0;x?' after the first frame"},
        {kHeader + "t \x1b[1m 0 1 1\n", "r.rec:11: unknown touch phase '?[1m'"},
        {"bladetide-record 1\nsave " + std::string((cProfile::kMaxSaveBytes + 3) / 3 * 4, 'A') + "\n",
         "r.rec:2: a save larger than 1 MB"},
        {"bladetide-record 1\nsave " + std::string(2 * cProfile::kMaxSaveBytes, 'A') + "\n",
         "r.rec:2: a line longer than a recorder writes"},
    };
    for (const Case& c : cases) {
        // A fresh record and message for each case, so nothing carries over from the one before.
        sRunRecord r;
        std::string message;
        EXPECT_FALSE(parseRunRecord(c.text, "r.rec", r, message)) << c.says;
        // The cast matters where char is signed: a byte of 128 or more would be negative there and
        // be taken for a control character.
        EXPECT_TRUE(std::none_of(message.begin(), message.end(), [](char ch) { return (unsigned char)ch < 32; }))
            << message;
        // rfind from position 0 can match only at the very start, so this is a prefix test; the
        // message may go on after says.
        EXPECT_EQ(message.rfind(c.says, 0), 0u) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

}  // namespace
