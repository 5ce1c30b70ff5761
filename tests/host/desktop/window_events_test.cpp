// Window events as the game hears them: the mouse as touch 0, fingers as their own touches, in
// design units; going to the background and back; closing.
#include <vector>

#include <gtest/gtest.h>

#include "engine/application.h"
#include "engine/director.h"
#include "engine/input.h"
#include "host/core/gl_window.h"
#include "host/desktop/window_events.h"

namespace {

// One touch as a listener received it, copied out because the test reads it after the dispatch is
// over.
struct Heard {
    eng::TouchPhase phase;
    int id;
    eng::Vec2 at;
};

// Counts the background and foreground calls, so a test can tell one change from a repeated one.
class CountingApp : public eng::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { ++background; }
    void applicationWillEnterForeground() override { ++foreground; }
    int background = 0, foreground = 0;
};

// Opens a real window and records what a multi-touch listener hears while a test feeds made-up SDL
// events straight into WindowEvents. With a 450x800 frame and a fixed design width of 750, one
// design unit is 450 / 750 = 0.6 pixels, so about 1333.33 units are visible in height.
class WindowEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string message;
        // Where no window can be opened the test is skipped, not failed.
        if (!openGLWindow(450, 800, true, window_, message)) GTEST_SKIP() << message;
        eng::Director::instance().setDesignResolution(eng::Size(750, 1334), eng::ResolutionPolicy::FixedWidth);
        eng::Director::instance().setFrameSize(eng::Size(450, 800));
        auto* l = new eng::MultiTouchListener();
        // Builds one callback per phase. The phase is captured by value, since the callback runs
        // long after record has returned.
        auto record = [this](eng::TouchPhase p) {
            return [this, p](const std::vector<eng::Touch*>& touches, eng::Event*) {
                for (eng::Touch* t : touches) heard_.push_back({p, t->id(), t->location()});
            };
        };
        l->onBegan = record(eng::TouchPhase::Began);
        l->onMoved = record(eng::TouchPhase::Moved);
        l->onEnded = record(eng::TouchPhase::Ended);
        l->onCancelled = record(eng::TouchPhase::Cancelled);
        eng::EventDispatcher::instance().addListener(l, nullptr);
    }
    void TearDown() override {
        eng::EventDispatcher::instance().removeAll();
        // TearDown also runs after a skipped SetUp, when there may be no window to close.
        if (window_.window) closeGLWindow(window_);
    }

    static SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union and motion and button events lay out their fields differently, so
        // only the part that belongs to the type is filled.
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, not as pixels.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }

    GLWindow window_;
    std::vector<Heard> heard_;
};

// Six events go in and three come out: motion before the press and after the release is dropped,
// and so is the press SDL makes up from a finger, which would otherwise count the finger twice.
TEST_F(WindowEventsTest, MouseIsTouchZeroWhileTheButtonIsDown) {
    WindowEvents events(window_, nullptr);
    events.handle(mouse(SDL_MOUSEMOTION, 10, 10));  // hovering is no touch
    events.handle(mouse(SDL_MOUSEBUTTONDOWN, 225, 400));
    events.handle(mouse(SDL_MOUSEMOTION, 450, 800));
    events.handle(mouse(SDL_MOUSEBUTTONUP, 450, 800));
    events.handle(mouse(SDL_MOUSEMOTION, 20, 20));
    events.handle(mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID));  // a finger's copy
    ASSERT_EQ(heard_.size(), 3u);
    EXPECT_EQ(heard_[0].phase, eng::TouchPhase::Began);
    EXPECT_EQ(heard_[0].id, 0);
    // 225 / 0.6 = 375 across. Design y runs upwards, so pixel 400 of 800 lies 400 / 0.6 = 666.67
    // above the bottom.
    EXPECT_NEAR(heard_[0].at.x, 375, 0.01);  // 450 pixels span 750 units
    EXPECT_NEAR(heard_[0].at.y, 666.67, 0.01);
    EXPECT_EQ(heard_[1].phase, eng::TouchPhase::Moved);
    EXPECT_NEAR(heard_[1].at.x, 750, 0.01);
    // Pixel 800 is the bottom edge of the window, which is 0 in design units.
    EXPECT_NEAR(heard_[1].at.y, 0, 0.01);
    EXPECT_EQ(heard_[2].phase, eng::TouchPhase::Ended);
}

// SDL's finger numbers 900 and 901 become touch ids 1 and 2, leaving 0 to the mouse. Motion of a
// finger that never went down is dropped, so five events give four touches.
TEST_F(WindowEventsTest, FingersAreTouchesOfTheirOwn) {
    WindowEvents events(window_, nullptr);
    events.handle(finger(SDL_FINGERDOWN, 900, 0.5f, 0.5f));
    events.handle(finger(SDL_FINGERDOWN, 901, 0.0f, 1.0f));
    events.handle(finger(SDL_FINGERMOTION, 900, 0.25f, 0.5f));
    events.handle(finger(SDL_FINGERUP, 900, 0.25f, 0.5f));
    events.handle(finger(SDL_FINGERMOTION, 777, 0.1f, 0.1f));  // never went down
    ASSERT_EQ(heard_.size(), 4u);
    EXPECT_EQ(heard_[0].id, 1);
    EXPECT_EQ(heard_[1].id, 2);
    // The fraction (0, 1) is the bottom left corner for SDL and the origin in design units.
    EXPECT_NEAR(heard_[1].at.x, 0, 0.01);
    EXPECT_NEAR(heard_[1].at.y, 0, 0.01);
    EXPECT_EQ(heard_[2].phase, eng::TouchPhase::Moved);
    EXPECT_EQ(heard_[2].id, 1);
    // A quarter of the 750 units across: 0.25 * 750 = 187.5.
    EXPECT_NEAR(heard_[2].at.x, 187.5, 0.01);
    EXPECT_EQ(heard_[3].phase, eng::TouchPhase::Ended);
}

// Losing focus and being minimized arrive as two events but count as one move to the background;
// restoring and regaining focus likewise count once.
TEST_F(WindowEventsTest, BackgroundFreezesOnceAndCancelsHeldTouches) {
    CountingApp app;
    WindowEvents events(window_, &app);
    events.handle(mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
    events.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    events.handle(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(events.inBackground());
    events.handle(mouse(SDL_MOUSEBUTTONUP, 100, 100));  // away: nobody hears it
    events.handle(windowEvent(SDL_WINDOWEVENT_RESTORED));
    events.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(app.background, 1);
    EXPECT_EQ(app.foreground, 1);
    // The press and its cancellation. The release that came while away adds nothing, as the touch
    // had already ended for the game.
    ASSERT_EQ(heard_.size(), 2u);
    EXPECT_EQ(heard_[1].phase, eng::TouchPhase::Cancelled);
    EXPECT_EQ(heard_[1].id, 0);
}

TEST_F(WindowEventsTest, ResizeSetsTheFrameAndQuitEndsTheLoop) {
    WindowEvents events(window_, nullptr);
    SDL_SetWindowSize(window_.window, 300, 600);
    EXPECT_TRUE(events.handle(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)));
    // The expected size is asked from the window rather than written as 300x600, because the
    // drawable size in pixels can differ from the window size.
    int w = 0, h = 0;
    window_.drawableSize(w, h);
    EXPECT_EQ(eng::Director::instance().frameSize(), eng::Size(float(w), float(h)));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // The result of handle tells the loop whether to go on: true after the resize, false after
    // quit.
    EXPECT_FALSE(events.handle(quit));
}

}  // namespace
