#pragma once
// What --autoplay, --stages and --report add to a run: the built-in player and the watcher that
// writes the report, both taking their turn each frame before the game's own steps.
#include <string>

#include "host/core/options.h"

class cBot;
class RunWatch;

class ReportSession {
public:
    // Starts what the options ask for; nothing when they ask for none of it.
    explicit ReportSession(const HostOptions& o);
    ~ReportSession();
    ReportSession(const ReportSession&) = delete;
    ReportSession& operator=(const ReportSession&) = delete;

    // After the run: writes the report. The run's status, or 1 when the report could not be written.
    int finish(int status);

    cBot* bot() const { return bot_; }
    RunWatch* watch() const { return watch_; }

private:
    cBot* bot_ = nullptr;
    RunWatch* watch_ = nullptr;
};
