/*
 * Holds a run's bot and report watcher, retaining each on creation and unscheduling it before
 * release.
 */
#include "host/tools/report_session.h"

#include "game/bot/bot.h"
#include "host/tools/report.h"
#include "host/tools/run.h"

ReportSession::ReportSession(const HostOptions& o) {
    if (o.autoplay) {
        bot_ = cBot::create();
        bot_->retain();
    }
    // A bot run is watched even without a report file, so o.stages can still end it.
    if (o.autoplay || !o.reportFile.empty()) {
        watch_ = RunWatch::create(o.reportFile, o.seed, o.stages);
        watch_->retain();
    }
}

ReportSession::~ReportSession() {
    if (watch_) {
        std::string ignored;
        watch_->finish(ignored);
        watch_->release();
    }
    if (bot_) {
        bot_->unscheduleUpdate();
        bot_->release();
    }
}

int ReportSession::finish(int status) {
    std::string message;
    if (!watch_ || watch_->finish(message)) return status;
    reportError(message);
    // A failed report turns status 0 into 1; a status of 2 stays 2.
    return status ? status : 1;
}
