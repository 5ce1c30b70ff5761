// Scripted taps reach the input dispatcher at their frame, as touch 0, before the frame's steps.
#include <vector>

#include <gtest/gtest.h>

#include "engine/input.h"
#include "host/tools/frame_script.h"

namespace {

// One touch as the listener heard it, stamped with the test's frame number. Position and id are
// copied during the callback, so the checks after the loop need no eng::Touch pointer.
struct Heard {
    unsigned frame;
    eng::TouchPhase phase;
    eng::Vec2 at;
    int id;
};

TEST(FrameScript, TapsArriveAtTheirFrameInOrder) {
    std::vector<Heard> heard;
    // Declared outside the loop because the callbacks hold it by reference and read the frame
    // being delivered.
    unsigned frame = 0;
    auto* l = new eng::MultiTouchListener();
    // Builds the callback for one phase. The phase is captured by value, since the parameter is
    // gone once record returns.
    auto record = [&](eng::TouchPhase p) {
        return [&, p](const std::vector<eng::Touch*>& touches, eng::Event*) {
            for (eng::Touch* t : touches) heard.push_back({frame, p, t->location(), t->id()});
        };
    };
    l->onBegan = record(eng::TouchPhase::Began);
    l->onMoved = record(eng::TouchPhase::Moved);
    l->onEnded = record(eng::TouchPhase::Ended);
    eng::EventDispatcher::instance().addListener(l, nullptr);

    std::vector<TapEvent> taps = {
        {2, eng::TouchPhase::Began, eng::Vec2(100, 200)},
        {2, eng::TouchPhase::Moved, eng::Vec2(110, 210)},
        {4, eng::TouchPhase::Ended, eng::Vec2(120, 220)},
    };
    FrameScript script(taps, {});
    // Frames 1, 3 and 5 have no taps and must add nothing.
    for (frame = 1; frame <= 5; ++frame) script.deliverTaps(frame);
    // The callbacks refer to this test's locals, so they leave the shared dispatcher before an
    // ASSERT can return early.
    eng::EventDispatcher::instance().removeAll();

    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].frame, 2u);
    EXPECT_EQ(heard[0].phase, eng::TouchPhase::Began);
    EXPECT_EQ(heard[0].at, eng::Vec2(100, 200));
    EXPECT_EQ(heard[0].id, 0);
    EXPECT_EQ(heard[1].frame, 2u);
    EXPECT_EQ(heard[1].phase, eng::TouchPhase::Moved);
    EXPECT_EQ(heard[2].frame, 4u);
    EXPECT_EQ(heard[2].phase, eng::TouchPhase::Ended);
    EXPECT_EQ(heard[2].at, eng::Vec2(120, 220));
}

TEST(FrameScript, ScreenshotThatCannotBeWrittenIsReported) {
    FrameScript script({}, {{3, "/nonexistent/dir/shot.png"}});
    std::string message;
    // Nothing is due on frame 2, so the bad path is not yet an error.
    EXPECT_TRUE(script.takeScreenshots(2, message));
    EXPECT_FALSE(script.takeScreenshots(3, message));
    EXPECT_NE(message.find("/nonexistent/dir/shot.png"), std::string::npos);
}

}  // namespace
