/*
 * Walks the scripted taps with a cursor that only moves forward, so frames must come in rising
 * order; screenshot requests may stand in whatever order, since each call searches their list from
 * its start.
 */
#include "host/tools/frame_script.h"

#include "engine/director.h"
#include "engine/input.h"
#include "host/tools/record.h"

FrameScript::FrameScript(std::vector<TapEvent> taps, std::vector<ScreenshotRequest> shots)
    : taps_(std::move(taps)), shots_(std::move(shots)) {}

void FrameScript::deliverTaps(unsigned frame) {
    // Taps of frames already gone (none in an ordinary run) are dropped, not replayed late.
    while (nextTap_ < taps_.size() && taps_[nextTap_].frame < frame) ++nextTap_;
    for (; nextTap_ < taps_.size() && taps_[nextTap_].frame == frame; ++nextTap_) {
        const TapEvent& tap = taps_[nextTap_];
        recordTouches(tap.phase, {{0, tap.position}});
        eng::EventDispatcher::instance().dispatchTouches(tap.phase, {{0, tap.position}});
    }
}

bool FrameScript::takeScreenshots(unsigned frame, std::string& message) {
    for (const ScreenshotRequest& shot : shots_) {
        // A request for another frame is passed over before anything is saved; the first failed
        // write ends the search.
        if (shot.frame != frame || eng::Director::instance().saveScreenshotPNG(shot.file)) continue;
        message = "cannot write screenshot " + shot.file;
        return false;
    }
    return true;
}
