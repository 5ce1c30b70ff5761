// The director: resolution policies and view conversion, the frame loop and its per-frame steps.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/layer.h"
#include "engine/ref.h"

using namespace eng;

namespace {

std::vector<std::string> g_log;

// A node whose step logs its name and then runs an optional action.
class Stepper : public Node {
public:
    static Stepper* create(std::string name) {
        auto* s = new Stepper();
        s->setName(std::move(name));
        s->autorelease();
        return s;
    }
    ~Stepper() override { g_log.push_back("~" + name()); }
    void update(float) override {
        g_log.push_back(name());
        if (action) action();
    }
    std::function<void()> action;
};

// Counts the commands of each frame and remembers the clip transform.
class CountingBackend : public RenderBackend {
public:
    explicit CountingBackend(Affine* clip) : clip_(clip) {}
    void beginFrame(int, int, const Affine& toClip, Color4F) override { *clip_ = toClip; }
    void uploadFrame(const Vertex*, uint32_t, const uint16_t*, uint32_t) override {}
    void drawBatch(const Batch&) override {}
    void endFrame() override {}
    bool readPixels(int&, int&, std::vector<uint8_t>&) override { return false; }
    void releaseTexture(uint32_t) override {}

private:
    Affine* clip_;
};

struct DirectorTest : ::testing::Test {
    void SetUp() override {
        Director::instance().reset();
        g_log.clear();
    }
    void TearDown() override {
        Director::instance().reset();
        AutoreleasePool::current().drain();
    }
    // A running scene, held by the director.
    Scene* start() {
        Scene* scene = Scene::create();
        Director::instance().runScene(scene);
        return scene;
    }
    Stepper* steppingChild(Scene* scene, std::string name) {
        Stepper* s = Stepper::create(std::move(name));
        scene->addChild(s);
        s->scheduleUpdate();
        return s;
    }
};

}  // namespace

TEST_F(DirectorTest, VisibleSizeAndViewToDesign) {
    struct Case {
        const char* what;
        Size frame;
        ResolutionPolicy policy;
        Size visible;
        Vec2 pixel, design;
    };
    const Case cases[] = {
        {"tall phone, fixed width", {1080, 2340}, ResolutionPolicy::FixedWidth, {750, 1625}, {540, 0}, {375, 1625}},
        {"fixed width, bottom-left pixel", {1080, 2340}, ResolutionPolicy::FixedWidth, {750, 1625}, {0, 2340}, {0, 0}},
        {"short screen shows less", {750, 1000}, ResolutionPolicy::FixedWidth, {750, 1000}, {0, 0}, {0, 1000}},
        {"fixed height", {1000, 667}, ResolutionPolicy::FixedHeight, {2000, 1334}, {500, 667}, {1000, 0}},
        // 1500 x 1334: scale 1, the design is centred with 375 pixels either side.
        {"show all letterboxes", {1500, 1334}, ResolutionPolicy::ShowAll, {750, 1334}, {375, 1334}, {0, 0}},
    };
    Director& d = Director::instance();
    for (const Case& c : cases) {
        d.setFrameSize(c.frame);
        d.setDesignResolution(Size(750, 1334), c.policy);
        EXPECT_FLOAT_EQ(d.visibleSize().width, c.visible.width) << c.what;
        EXPECT_FLOAT_EQ(d.visibleSize().height, c.visible.height) << c.what;
        EXPECT_EQ(d.visibleOrigin(), Vec2(0, 0)) << c.what;
        Vec2 got = d.viewToDesign(c.pixel);
        EXPECT_NEAR(got.x, c.design.x, 1e-3) << c.what;
        EXPECT_NEAR(got.y, c.design.y, 1e-3) << c.what;
    }
}

TEST_F(DirectorTest, FrameMapsTheVisibleAreaOntoClipSpace) {
    Director& d = Director::instance();
    d.setFrameSize(Size(1080, 2340));
    d.setDesignResolution(Size(750, 1334), ResolutionPolicy::FixedWidth);
    Affine clip;
    d.setRenderer(std::make_unique<Renderer>(std::make_unique<CountingBackend>(&clip)));
    Scene* scene = Scene::create();
    EXPECT_EQ(scene->contentSize(), Size(750, 1625));
    d.runScene(scene);
    d.drawFrame(0.5f);
    Vec2 topRight = clip.apply({750, 1625});
    Vec2 bottomLeft = clip.apply({0, 0});
    EXPECT_NEAR(topRight.x, 1, 1e-5);
    EXPECT_NEAR(topRight.y, 1, 1e-5);
    EXPECT_NEAR(bottomLeft.x, -1, 1e-5);
    EXPECT_NEAR(bottomLeft.y, -1, 1e-5);
    EXPECT_EQ(d.frameCount(), 1u);
    EXPECT_DOUBLE_EQ(d.totalTime(), 0.5);
    int w, h;
    std::vector<uint8_t> px;
    EXPECT_FALSE(d.screenshot(w, h, px));
    EXPECT_FALSE(d.saveScreenshotPNG(BT_SCRATCH "/never.png"));
    d.setRenderer(nullptr);
}

TEST_F(DirectorTest, RunSceneHoldsItAndStoppedAnimationOnlyDrains) {
    Director& d = Director::instance();
    Scene* scene = Scene::create();
    Stepper* s = Stepper::create("a");
    scene->addChild(s);
    s->scheduleUpdate();
    d.runScene(scene);
    EXPECT_TRUE(scene->isRunning());
    EXPECT_TRUE(s->isRunning());
    d.drawFrame(0.1f);  // the pool is drained: the scene lives on through the director alone
    EXPECT_EQ(scene->refCount(), 1);

    d.stopAnimation();
    make<Stepper>();  // an unowned node goes with the drain even while stopped
    g_log.clear();
    d.drawFrame(0.1f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"~"}));
    EXPECT_EQ(d.frameCount(), 1u);
    d.startAnimation();
    d.drawFrame(0.1f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"~", "a"}));

    // A new scene replaces the old one, which leaves the running tree and is let go.
    scene->retain();
    d.runScene(Scene::create());
    EXPECT_FALSE(scene->isRunning());
    EXPECT_FALSE(s->isRunning());
    EXPECT_EQ(scene->refCount(), 1);
    scene->release();
}

TEST_F(DirectorTest, StepsRunInSwitchOnOrder) {
    Director& d = Director::instance();
    Scene* scene = start();
    Stepper* c = Stepper::create("c");
    Stepper* a = Stepper::create("a");
    Stepper* b = Stepper::create("b");
    for (Stepper* s : {c, a, b}) scene->addChild(s);
    a->scheduleUpdate();
    c->scheduleUpdate();
    b->scheduleUpdate();
    a->scheduleUpdate();  // already on: keeps its place
    d.drawFrame(1.0f / 60);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a", "c", "b"}));

    g_log.clear();
    c->unscheduleUpdate();
    c->scheduleUpdate();  // switched on again: now last
    d.drawFrame(1.0f / 60);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(d.scheduledCount(), 3u);
}

TEST_F(DirectorTest, StepsThatRemoveOrAddNodes) {
    Director& d = Director::instance();
    Scene* scene = start();
    Stepper* killer = steppingChild(scene, "killer");
    Stepper* victim = steppingChild(scene, "victim");
    Stepper* self = steppingChild(scene, "self");
    steppingChild(scene, "tail");
    d.drawFrame(0);  // the pool lets go: the scene alone holds them now
    g_log.clear();

    // The first step destroys a node whose step comes later; another removes itself mid-step and
    // switches on a new node, which starts with the next frame.
    killer->action = [victim] { victim->removeFromParent(); };
    self->action = [this, self, scene] {
        steppingChild(scene, "fresh");
        self->removeFromParent();
    };
    d.drawFrame(1.0f / 60);
    EXPECT_EQ(g_log, (std::vector<std::string>{"killer", "~victim", "self", "~self", "tail"}));
    killer->action = nullptr;
    g_log.clear();
    d.drawFrame(1.0f / 60);
    EXPECT_EQ(g_log, (std::vector<std::string>{"killer", "tail", "fresh"}));
    EXPECT_EQ(d.scheduledCount(), 3u);
}

TEST_F(DirectorTest, ManyNodesComeAndGo) {
    // Switching off thousands of steps (a big tree destroyed) must stay cheap and keep the order.
    Director& d = Director::instance();
    Scene* scene = start();
    std::vector<Stepper*> nodes;
    for (int i = 0; i < 20000; ++i) nodes.push_back(steppingChild(scene, i == 19999 ? "last" : ""));
    d.drawFrame(0);  // the scene alone holds them now: removal destroys
    g_log.clear();
    for (int i = 0; i < 19999; ++i) nodes[size_t(i)]->removeFromParent();
    d.drawFrame(0);
    EXPECT_EQ(d.scheduledCount(), 1u);
    EXPECT_EQ(g_log.back(), "last");
}
