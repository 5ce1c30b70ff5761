#pragma once
// A window run written down, so that a headless replay does the same again: the seed, the wall
// clock at the start, the host's answers, the save file the run started from, the frame size,
// and then, in the order they happened, every frame's time and every touch, back key, frame size
// change and trip to the background. A bug report is then one file.
//
// The file is text, one item a line, after the first line "bladetide-record 1":
//   seed N | clock SECONDS | consent yes|no | ads ready|never | lang CODE|- | stage N
//   autoplay yes|no         whether the built-in player played (it plays the same again)
//   save [BASE64]|-         the save file the run started from (nothing for an empty one, - for none)
//   window W H              the frame in pixels; before the first frame
//   f DT                    a frame of DT seconds
//   t down|move|up|cancel ID X Y [ID X Y]...   touches in design units
//   k                       the back key
//   b on|off                to the background and back
//   s W H                   the frame size changed
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "engine/input.h"
#include "host/core/options.h"

constexpr const char* kRecordMagic = "bladetide-record 1";

// Small, and kept in a deque: a long record holds millions of frames, and each one's item must
// take less memory than its line of text did.
struct sRecordItem {
    enum Kind : uint8_t { Frame, Touch, Back, Background, FrameSize };
    Kind kind = Frame;
    bool on = false;         // Background
    uint8_t touchCount = 0;  // Touch: the record's touches from firstTouch
    eng::TouchPhase phase = eng::TouchPhase::Began;
    float dt = 0;                   // Frame
    int16_t width = 0, height = 0;  // FrameSize
    uint32_t firstTouch = 0;
};

struct sRunRecord {
    long seed = 0;
    long clock = 0;
    bool consent = true, adsReady = true;
    std::string lang;  // empty: the system's
    long stage = 0;
    bool autoplay = false;
    bool hasSave = false;
    std::vector<uint8_t> save;
    int width = 0, height = 0;
    std::deque<sRecordItem> items;
    std::vector<std::pair<int, eng::Vec2>> touches;  // every touch line's touches, in order
    long frames() const;
    // The touches of a Touch item.
    std::vector<std::pair<int, eng::Vec2>> touchesOf(const sRecordItem& item) const;
};

// The name of the save file in the data directory.
std::string saveFilePath();

// The game's wall clock (eng::wallClock) from now on: the start plus the frame clock's whole
// seconds, so a recording and its replay read the same times.
void setRunClock(long startSeconds);

// --record: the file is written as the run goes, flushed every frame, so a run that crashes
// still leaves what led up to it.
class RunRecorder {
public:
    ~RunRecorder();
    // Writes the header from the options and the save file now in the data directory, and starts
    // the run clock; false with one message line when the file cannot be written.
    bool open(const HostOptions& o, std::string& message);

    void frame(float dt);
    void touches(eng::TouchPhase phase, const std::vector<std::pair<int, eng::Vec2>>& touches);
    void back();
    void background(bool on);
    void frameSize(int width, int height);

private:
    FILE* file_ = nullptr;
    bool sizeWritten_ = false;
};

// Hooks for the window: each goes to the open recorder, if there is one.
void recordFrame(float dt);
void recordTouches(eng::TouchPhase phase, const std::vector<std::pair<int, eng::Vec2>>& touches);
void recordBack();
void recordBackground(bool on);
void recordFrameSize(int width, int height);
