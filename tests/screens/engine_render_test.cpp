// Real frames from the engine's GL backend in a hidden window: colours, blending, z-order,
// texture rectangles, flips and repeat wrapping, checked at chosen pixels.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/png.h"
#include "engine/renderer.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "host/core/leak_report.h"

using namespace eng;

// The leak checker of the sanitizer build: SDL's video start-up leaves a buffer in the system's
// D-Bus library that is never freed; it is not ours to fix, and nothing else is excused.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

constexpr int kW = 200, kH = 100;

struct Pixel {
    int r, g, b;
};

class EngineRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under Xvfb";
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("engine render", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kW, kH,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        context_ = SDL_GL_CreateContext(window_);
        ASSERT_NE(context_, nullptr) << SDL_GetError();
        // The driver may be unloaded with its last context; pinned, its own leftovers are named.
        keepLibrariesLoaded();
        renderer_ = std::make_unique<Renderer>(makeGLBackend());
    }
    // The video subsystem stays up for the whole program: shutting it down unloads the GL
    // driver, and what the driver keeps for itself would then be reported as leaked.
    void TearDown() override {
        renderer_.reset();
        AutoreleasePool::current().drain();
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
    }

    // Design space is the window's pixels, origin bottom-left.
    void renderFrame(Node& scene) {
        Affine toClip;
        toClip.a = 2.0f / kW;
        toClip.d = 2.0f / kH;
        toClip.tx = toClip.ty = -1;
        scene.visit(*renderer_, Affine());
        renderer_->render(kW, kH, toClip, Color4F(0.2f, 0.2f, 0.2f, 1));
        int w = 0, h = 0;
        ASSERT_TRUE(renderer_->backend().readPixels(w, h, pixels_));
        ASSERT_EQ(w, kW);
        ASSERT_EQ(h, kH);
    }
    // At design (x, y): the pixel row is counted from the top.
    Pixel at(int x, int y) const {
        const uint8_t* p = pixels_.data() + (size_t(kH - 1 - y) * kW + size_t(x)) * 4;
        return {p[0], p[1], p[2]};
    }
    void expectPixel(int x, int y, Pixel want, const char* what) const {
        Pixel got = at(x, y);
        EXPECT_NEAR(got.r, want.r, 3) << what << " at " << x << "," << y;
        EXPECT_NEAR(got.g, want.g, 3) << what << " at " << x << "," << y;
        EXPECT_NEAR(got.b, want.b, 3) << what << " at " << x << "," << y;
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::vector<uint8_t> pixels_;
};

Texture* solid(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const uint8_t px[] = {r, g, b, a};
    return Texture::createFromRGBA(1, 1, px);
}

// 2 x 2 texels, top row red and green, bottom row blue and white; sampled sharp.
Texture* quarters() {
    const uint8_t px[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    Texture* tex = Texture::createFromRGBA(2, 2, px);
    tex->setTexParameters(kNearest, kNearest, kClampToEdge, kClampToEdge);
    return tex;
}

Sprite* placed(Node& scene, Texture* tex, float x, float y, float scale) {
    Sprite* s = Sprite::createWithTexture(tex);
    s->setAnchorPoint(Vec2(0, 0));
    s->setPosition(x, y);
    s->setScale(scale);
    scene.addChild(s);
    return s;
}

TEST_F(EngineRenderTest, ColoursBlendingOrderAndTextureCoordinates) {
    Node* scene = Node::create();
    Texture* red = solid(255, 0, 0, 255);
    // Red, then blue added later but with a lower global z: red stays on top where they overlap.
    placed(*scene, red, 10, 10, 20);
    placed(*scene, solid(0, 0, 255, 255), 20, 20, 20)->setGlobalZOrder(-1);
    // Half-transparent green over the grey clear colour.
    placed(*scene, solid(0, 255, 0, 128), 50, 10, 20);
    // Opaque white faded to half opacity.
    placed(*scene, solid(255, 255, 255, 255), 80, 10, 20)->setOpacity(128);
    // The top-right texel alone, through the texture rectangle.
    Texture* q = quarters();
    Sprite* corner = placed(*scene, q, 110, 10, 20);
    corner->setTextureRect(Rect(1, 0, 1, 1));
    // The whole texture mirrored: green left of red on the top row.
    placed(*scene, q, 140, 10, 20)->setFlippedX(true);
    // Repeat wrapping: u runs 0..2 across the quad, so the top row reads red green red green.
    Texture* wrapped = quarters();
    wrapped->setTexParameters(kNearest, kNearest, kRepeat, kRepeat);
    Sprite* stripes = placed(*scene, wrapped, 10, 60, 20);
    Quad quad = stripes->quad();
    quad.tr.u = quad.br.u = 2;
    stripes->setQuad(quad);
    // An additive sprite over the red one brightens it towards white.
    placed(*scene, solid(0, 255, 0, 255), 12, 12, 6)->setBlendFunc(BlendFunc::additive());

    renderFrame(*scene);

    expectPixel(5, 5, {51, 51, 51}, "clear colour");
    expectPixel(25, 25, {255, 0, 0}, "red over lower-z blue");
    expectPixel(35, 35, {0, 0, 255}, "blue outside red");
    expectPixel(60, 20, {25, 153, 25}, "half-alpha green");
    expectPixel(90, 20, {153, 153, 153}, "white at half opacity");
    expectPixel(120, 20, {0, 255, 0}, "texture rectangle");
    expectPixel(150, 40, {0, 255, 0}, "flipped, top left");
    expectPixel(170, 40, {255, 0, 0}, "flipped, top right");
    expectPixel(150, 20, {255, 255, 255}, "flipped, bottom left");
    for (int i = 0; i < 4; ++i) expectPixel(15 + 10 * i, 90, i % 2 ? Pixel{0, 255, 0} : Pixel{255, 0, 0}, "repeat");
    expectPixel(15, 15, {255, 255, 0}, "additive");
    // Eight sprites; only the two neighbours sharing the quarters texture share a draw call.
    EXPECT_EQ(renderer_->lastCommandCount(), 8u);
    EXPECT_EQ(renderer_->lastDrawCalls(), 7u);

    std::filesystem::create_directories(BT_SCRATCH);
    EXPECT_TRUE(writePNG(std::string(BT_SCRATCH) + "/engine_render.png", kW, kH, pixels_));
}

TEST_F(EngineRenderTest, ManySpritesOfOneTextureAreOneDrawCall) {
    Node* scene = Node::create();
    Texture* tex = solid(255, 255, 255, 255);
    for (int i = 0; i < 1000; ++i) placed(*scene, tex, float(i % 200), float(i / 200 * 20), 1);
    renderFrame(*scene);
    EXPECT_EQ(renderer_->lastDrawCalls(), 1u);
    expectPixel(7, 0, {255, 255, 255}, "first row");
    expectPixel(7, 1, {51, 51, 51}, "above the first row");
}

TEST_F(EngineRenderTest, ParametersChangedAfterUploadTakeEffect) {
    Node* scene = Node::create();
    Texture* tex = quarters();
    Sprite* stripes = placed(*scene, tex, 0, 0, 20);  // 40 x 40, u 0..2 across
    Quad quad = stripes->quad();
    quad.tr.u = quad.br.u = 2;
    stripes->setQuad(quad);
    renderFrame(*scene);
    expectPixel(25, 30, {0, 255, 0}, "clamped: the edge texel stretches");
    tex->setTexParameters(kNearest, kNearest, kRepeat, kRepeat);
    renderFrame(*scene);
    expectPixel(25, 30, {255, 0, 0}, "repeating: the texture starts again");
}

TEST_F(EngineRenderTest, TexturesUploadAgainInANewContext) {
    Texture* tex = solid(255, 0, 0, 255);
    tex->retain();
    Node* scene = Node::create();
    placed(*scene, tex, 0, 0, 50);
    renderFrame(*scene);
    EXPECT_NE(tex->glName, 0u);
    // The backend goes with its context; the texture forgets its name and uploads again.
    renderer_ = std::make_unique<Renderer>(makeGLBackend());
    EXPECT_EQ(tex->glName, 0u);
    renderFrame(*scene);
    expectPixel(10, 10, {255, 0, 0}, "after a new backend");
    tex->release();
}

// A 4 x 4 picture of one colour, as if read from its file (written to the scratch folder), so
// the backend may put it on a shared page and read it again when it needs the pixels.
Texture* pictureFile(const char* name, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> px;
    for (int i = 0; i < 16; ++i) px.insert(px.end(), {r, g, b, 255});
    std::filesystem::create_directories(BT_SCRATCH);
    const std::string path = std::string(BT_SCRATCH) + "/" + name;
    EXPECT_TRUE(writePNG(path, 4, 4, px));
    Texture* tex = Texture::createFromRGBA(4, 4, px.data());
    tex->setSourceFile(path);
    return tex;
}

// Pictures side by side on a page must not bleed into each other when filtered at their edges,
// and a new backend (a new context) places them again from their files.
TEST_F(EngineRenderTest, SmallPicturesShareAPageWithoutBleeding) {
    Texture* red = pictureFile("page_red.png", 255, 0, 0);
    Texture* blue = pictureFile("page_blue.png", 0, 0, 255);
    Node* scene = Node::create();
    for (int i = 0; i < 4; ++i) placed(*scene, i % 2 ? blue : red, float(10 + 45 * i), 10, 10);
    for (int round = 0; round < 2; ++round) {
        renderFrame(*scene);
        EXPECT_EQ(renderer_->lastDrawCalls(), 1u) << round;
        for (int i = 0; i < 4; ++i) {
            const Pixel want = i % 2 ? Pixel{0, 0, 255} : Pixel{255, 0, 0};
            for (int x : {10, 30, 49}) expectPixel(x + 45 * i, 30, want, "edge and middle");
            expectPixel(30 + 45 * i, 10, want, "bottom edge");
            expectPixel(30 + 45 * i, 49, want, "top edge");
        }
        renderer_ = std::make_unique<Renderer>(makeGLBackend());
    }
}

// The sea's rows: a repeating picture from its page, cut where it starts again, filters at the
// seams as the same picture drawn on its own texture does.
TEST_F(EngineRenderTest, RepeatingPictureFromAPageMatchesItsOwnTexture) {
    const uint8_t px[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    const std::string path = std::string(BT_SCRATCH) + "/page_quarters.png";
    std::filesystem::create_directories(BT_SCRATCH);
    ASSERT_TRUE(writePNG(path, 2, 2, std::vector<uint8_t>(px, px + 16)));
    Texture* paged = Texture::createFromRGBA(2, 2, px);
    paged->setSourceFile(path);
    Texture* own = Texture::createFromRGBA(2, 2, px);
    Node* scene = Node::create();
    for (int row = 0; row < 2; ++row) {
        Texture* tex = row ? own : paged;
        tex->setTexParameters(kLinear, kLinear, kRepeat, kRepeat);
        Sprite* s = placed(*scene, tex, 3, float(10 + 45 * row), 20);  // 40 x 40
        Quad quad = s->quad();
        quad.tl.u = quad.bl.u = 0.3f;
        quad.tr.u = quad.br.u = 2.6f;
        s->setQuad(quad);
        s->setScaleX(48);  // 96 wide: the seams fall between pixel centres and on them
    }
    renderFrame(*scene);
    EXPECT_EQ(renderer_->lastDrawCalls(), 2u);
    for (int y = 10; y < 50; y += 3)
        for (int x = 3; x < 99; ++x) {
            const Pixel p = at(x, y), o = at(x, y + 45);
            ASSERT_TRUE(std::abs(p.r - o.r) <= 1 && std::abs(p.g - o.g) <= 1 && std::abs(p.b - o.b) <= 1)
                << x << "," << y << ": " << p.r << " " << p.g << " " << p.b << " against " << o.r << " " << o.g << " "
                << o.b;
        }
}

}  // namespace
