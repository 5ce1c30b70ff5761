// The preload screen and the application start: the screen built from its file, the logo
// centred on what the screen shows, the one-time hand-over, and the delegate's display set-up.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/layer.h"
#include "engine/ref.h"
#include "game/app/app_delegate.h"
#include "game/app/preload.h"

namespace {

// Written by countHandOver and read by the tests after drawing frames. SetUp resets the count and
// the pointer but not the elapsed time, so that value means something only once a hand-over has
// been counted.
int g_handOvers = 0;
cPreLoad* g_handedTo = nullptr;
float g_elapsedAtHandOver = 0;

// One second of 8 kHz mono 16-bit silence.
void writeSilence(const std::string& path, float seconds) {
    // Two bytes a sample: 1.0 second gives 8000 samples and 16000 bytes.
    uint32_t rate = 8000, samples = uint32_t(rate * seconds), bytes = samples * 2;
    // WAV numbers are little-endian: each cast keeps the low eight bits, so the lowest byte goes
    // first whatever the host's own order.
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // The RIFF size leaves out its own first 8 bytes, hence 36 plus the samples: 16036 for one
    // second, in a file of 16044 bytes.
    std::string data = "RIFF" + u32(36 + bytes) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(rate) + u32(rate * 2) +
                       u16(2) + u16(16) + "data" + u32(bytes) + std::string(bytes, '\0');
    FILE* f = std::fopen(path.c_str(), "wb");
    // A fatal assertion needs a void function and leaves only this helper; the calling test
    // carries on.
    ASSERT_NE(f, nullptr);
    std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);
}

void countHandOver(cPreLoad* screen) {
    ++g_handOvers;
    g_handedTo = screen;
    // Copied during the call, so frames drawn later cannot change the value the test compares.
    g_elapsedAtHandOver = screen->elapsed;
}

// Each test starts from the built content, a 750x1334 frame and no hand-over hook; TearDown undoes
// what outlives a test in the static hook and the shared director.
class PreloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string scratch = BT_SCRATCH;
        // The result is ignored because the directory may be left from an earlier test. Only the
        // last level is made, so its parent must exist.
        mkdir(scratch.c_str(), 0755);
        eng::FileUtils::instance().setContentRoot(BT_ASSETS);
        eng::FileUtils::instance().setSearchPaths({"hd"});
        eng::FileUtils::instance().setWritablePath(scratch);
        eng::Director::instance().setFrameSize(eng::Size(750, 1334));
        g_handOvers = 0;
        g_handedTo = nullptr;
        cPreLoad::onHandOver = nullptr;
    }
    void TearDown() override {
        cPreLoad::onHandOver = nullptr;
        eng::Director::instance().reset();
        // Some tests change the frame size, so the usual one is put back for whatever runs next.
        eng::Director::instance().setFrameSize(eng::Size(750, 1334));
        eng::AutoreleasePool::current().drain();
    }

    // A loaded, shown preload screen kept alive by the returned holder.
    cPreLoad* screen(eng::Node*& holder, const std::string& file = "xml/preload.xml") {
        holder = eng::Layer::create();
        cPreLoad* s = eng::make<cPreLoad>();
        // Also expected to hold for a file that does not exist, as MissingFileKeepsAnEmptyScreen
        // passes one: true here does not prove the file was found.
        EXPECT_TRUE(s->loadFromXML(file));
        s->ShowMenu();
        holder->addChild(s);
        // The caller owes one release of the holder, and must not use the returned screen after
        // it.
        holder->retain();
        return s;
    }
};

}  // namespace

TEST_F(PreloadTest, BuildsTheScreenAndShowsTheLogo) {
    eng::Node* holder = nullptr;
    cPreLoad* s = screen(holder);
    EXPECT_EQ(cSingleton<cPreLoad>::m_this, s);
    ASSERT_FALSE(s->pictures.empty());
    ASSERT_NE(s->pictures.front()->sprite, nullptr);
    EXPECT_NE(s->pictures.front()->sprite->texture(), nullptr) << "the sky picture is built into the content";
    ASSERT_NE(s->logo, nullptr);
    EXPECT_EQ(s->logo->parent(), s);
    ASSERT_NE(s->logo->sprite, nullptr);
    EXPECT_NE(s->logo->sprite->texture(), nullptr);
    EXPECT_EQ(s->logo->localZOrder(), 6000);
    EXPECT_EQ(s->logo->showState, psShowing) << "the logo comes in with a transition";
    // Half of 750 by 1334, the centre when the frame matches the design size.
    EXPECT_EQ(s->logo->sprite->position(), eng::Vec2(375, 667));
    for (cPicture* layer : s->pictures) EXPECT_TRUE(layer->isVisible());
    holder->release();
}

TEST_F(PreloadTest, LogoIsCentredOnTheVisibleArea) {
    struct Case {
        eng::Size frame;
        float y;
    };
    // The width always spans 750 units, so the height follows the frame's shape: 2340 / 1080 * 750
    // = 1625, centre 812.5; 2048 / 1536 * 750 = 1000, centre 500.
    const Case cases[] = {{{1080, 2340}, 812.5f}, {{750, 1334}, 667}, {{1536, 2048}, 667 + (1000 - 1334) / 2.0f}};
    for (const Case& c : cases) {
        eng::Director::instance().setFrameSize(c.frame);
        eng::Node* holder = nullptr;
        cPreLoad* s = screen(holder);
        EXPECT_NEAR(s->logo->sprite->position().y, c.y, 1e-3f) << c.frame.width << "x" << c.frame.height;
        EXPECT_FLOAT_EQ(s->logo->sprite->position().x, 375);
        // The sky stands where the game's lifted layer draws its own: the extra height up.
        ASSERT_FALSE(s->pictures.empty());
        // Twice the logo's shift is the whole height difference: 1625 - 1334 = 291 for the tall
        // frame, 0 for the design shape, -334 for the wide one.
        EXPECT_NEAR(s->pictures[0]->sprite->position().y, std::trunc(2 * (c.y - 667)), 1e-3f)
            << c.frame.width << "x" << c.frame.height;
        holder->release();
    }
}

TEST_F(PreloadTest, HandsOverOnceAfterTenMilliseconds) {
    cPreLoad::onHandOver = countHandOver;
    eng::Director& d = eng::Director::instance();
    d.runScene(createStartScene());
    cPreLoad* s = cSingleton<cPreLoad>::m_this;
    ASSERT_NE(s, nullptr);
    // The steps add up to 0, 0.006 and then 0.012 seconds, so only the third frame passes the ten
    // milliseconds.
    d.drawFrame(0);
    d.drawFrame(0.006f);
    EXPECT_EQ(g_handOvers, 0) << "the screen is drawn at least once first";
    EXPECT_FALSE(s->started);
    d.drawFrame(0.006f);
    EXPECT_EQ(g_handOvers, 1);
    EXPECT_EQ(g_handedTo, s);
    EXPECT_TRUE(s->started);
    EXPECT_NEAR(g_elapsedAtHandOver, 0.012f, 1e-6f);
    // The packaged logo has no hide transition: it goes with the frame the title comes on.
    EXPECT_EQ(s->logo->showState, psHidden) << "the logo leaves once the game has taken over";
    EXPECT_FALSE(s->logo->isVisible());
    for (cPicture* layer : s->pictures) EXPECT_FALSE(layer->isVisible()) << "the game's own sky covers them";
    // A hundred more seconds in long steps must not call the hook again.
    for (int i = 0; i < 20; ++i) d.drawFrame(5);
    EXPECT_EQ(g_handOvers, 1);
    EXPECT_FALSE(s->logo->isVisible());
}

TEST_F(PreloadTest, WithoutAGameRootTheScreenStays) {
    eng::Director& d = eng::Director::instance();
    d.runScene(createStartScene());
    cPreLoad* s = cSingleton<cPreLoad>::m_this;
    // SetUp left the hook null. Two seconds is enough for the hand-over moment to pass, so started
    // turns true, and for the logo's transition to end.
    for (int i = 0; i < 120; ++i) d.drawFrame(1.0f / 60);
    EXPECT_TRUE(s->started);
    EXPECT_EQ(s->logo->showState, psShown);
    EXPECT_TRUE(s->logo->isVisible());
    for (cPicture* layer : s->pictures) EXPECT_TRUE(layer->isVisible());
    // The transition must finish exactly at rest: fully opaque, unscaled and upright.
    EXPECT_EQ(s->logo->sprite->opacity(), 255);
    EXPECT_FLOAT_EQ(s->logo->sprite->scaleX(), 1);
    EXPECT_FLOAT_EQ(s->logo->sprite->rotation(), 0);
}

TEST_F(PreloadTest, MissingFileKeepsAnEmptyScreen) {
    eng::Node* holder = nullptr;
    cPreLoad* s = screen(holder, "xml/no_such_screen.xml");
    ASSERT_NE(s->logo, nullptr);
    EXPECT_EQ(s->sprite, nullptr);
    EXPECT_EQ(s->logo->sprite, nullptr);
    // Longer than the ten milliseconds, so the hand-over step runs with no sprites and no hook,
    // and must cope with both.
    s->update(0.02f);
    holder->release();
}

TEST_F(PreloadTest, DelegateSetsUpTheDisplayAndRunsTheStartScene) {
    struct Case {
        eng::Size frame;
        // How many times "hd" must appear in the search paths after launch: once for the
        // design-sized frame, twice for the small one.
        size_t hdEntries;
    };
    for (const Case& c : {Case{{750, 1334}, 1}, Case{{320, 470}, 2}}) {
        // Emptied so that the count below holds just what the launch adds.
        eng::FileUtils::instance().setSearchPaths({});
        eng::Director& d = eng::Director::instance();
        d.reset();
        d.setFrameSize(c.frame);
        // A deliberately different value, so the 1/60 checked below can only come from the launch.
        d.setAnimationInterval(1);
        AppDelegate app;
        app.initGLContextAttrs();
        eng::GLContextAttrs attrs = eng::Application::glContextAttrs();
        EXPECT_EQ(attrs.depth, 24);
        EXPECT_EQ(attrs.stencil, 8);
        EXPECT_EQ(attrs.multisamples, 0);
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        size_t hd = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const std::string& p : eng::FileUtils::instance().searchPaths()) hd += p == "hd";
        EXPECT_EQ(hd, c.hdEntries);
        EXPECT_EQ(d.designSize(), eng::Size(750, 1334));
        EXPECT_FLOAT_EQ(d.contentScaleFactor(), 1);
        EXPECT_NEAR(d.animationInterval(), 1.0 / 60, 1e-9);
        ASSERT_NE(d.runningScene(), nullptr);
        ASSERT_EQ(d.runningScene()->children().size(), 1u);
        EXPECT_EQ(d.runningScene()->children()[0], cSingleton<cPreLoad>::m_this);

        app.applicationDidEnterBackground();
        EXPECT_FALSE(d.isAnimating());
        app.applicationWillEnterForeground();
        EXPECT_TRUE(d.isAnimating());
    }
}

TEST_F(PreloadTest, BackgroundPausesEverySound) {
    eng::AudioEngine::setBackend(eng::makeVirtualAudio());
    std::string wav = std::string(BT_SCRATCH) + "/tone.wav";
    writeSilence(wav, 1.0f);
    // Never launched here: the background and foreground calls must work on the audio without it.
    AppDelegate app;
    int id = eng::AudioEngine::play(wav, true);
    ASSERT_GE(id, 0);
    app.applicationDidEnterBackground();
    EXPECT_EQ(eng::AudioEngine::state(id), eng::AudioState::Paused);
    app.applicationWillEnterForeground();
    EXPECT_EQ(eng::AudioEngine::state(id), eng::AudioState::Playing);
    // The backend is global, so it is taken away again before other tests run.
    eng::AudioEngine::setBackend(nullptr);
}
