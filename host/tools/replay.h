#pragma once
// --replay: a record file read back and played headless, item by item, as the window ran it.
#include <string>

#include "engine/application.h"
#include "host/tools/frame_script.h"
#include "host/core/options.h"
#include "host/tools/record.h"

// The whole file, checked line by line; on any fault, false and one line naming the file and
// the line ("not a Blade Tide record", "line 12: ..."). Nothing is half read.
bool parseRunRecord(const std::string& text, const std::string& fileName, sRunRecord& out, std::string& message);
bool loadRunRecord(const std::string& path, sRunRecord& out, std::string& message);

// The options the recorded run had (seed, host answers, language, stage, frame size), headless,
// for as many frames as were recorded (or fewer, when --frames asks); the run clock is set.
void applyRunRecord(const sRunRecord& record, HostOptions& o);
// Puts the save the recorded run started from into the data directory; refuses to overwrite
// a save already there.
bool placeRecordedSave(const sRunRecord& record, std::string& message);

// Plays the items: touches, back key, background and size changes to the game, frames with
// their recorded times. Screenshots as a headless run takes them (a hidden GL window).
int runReplay(const HostOptions& o, eng::Application* app, FrameScript& script, const sRunRecord& record);
