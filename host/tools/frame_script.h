#pragma once
// What a run does at numbered frames: scripted taps before the frame's steps, screenshots after
// it is drawn. Frames are counted from 1.
#include <string>
#include <vector>

#include "host/core/options.h"
#include "host/core/taps.h"

class FrameScript {
public:
    FrameScript(std::vector<TapEvent> taps, std::vector<ScreenshotRequest> shots);

    // Hands this frame's taps to the input dispatcher as touch 0, in design units.
    void deliverTaps(unsigned frame);
    // Writes the screenshots asked for at this frame; false with one message line on failure.
    bool takeScreenshots(unsigned frame, std::string& message);

private:
    std::vector<TapEvent> taps_;  // in frame order
    size_t nextTap_ = 0;
    std::vector<ScreenshotRequest> shots_;
};
