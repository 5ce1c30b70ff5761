// Particle systems: reading descriptions (both emitter modes, embedded and file textures, damage),
// emission over time, stopping, removal when finished, motion in world space, and drawing.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/director.h"
#include "engine/files.h"
#include "engine/particles.h"
#include "engine/png.h"
#include "engine/renderer.h"
#include "engine/texture.h"

#include "engine/content_fixture.h"
#include "engine/deflate_fixture.h"
#include "engine/recording_backend.h"

using namespace eng;
using namespace enginefixture;

namespace {

// Drives particle systems by hand and checks what they report and draw. Tests build a description
// as plist text, create a system from it beside a small generated texture, and advance it with
// fixed calls to update(), so no clock or running scene is involved. Outcomes are read from the
// particle count and active flag, or from vertices that a recording backend collects when the node
// is visited and rendered. Most timings follow from the default one-second life and pool of 100,
// which descriptions override entry by entry.
constexpr float kStep = 1.f / 60;

// Packs three bytes into a 24-bit number and writes it as four 6-bit characters. Bytes missing at
// the end count as zero bits and their characters become '='. The single byte 0x4D gives n =
// 0x4D0000, hence indices 19 and 16 and the text "TQ==".
std::string base64(const std::vector<uint8_t>& in) {
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < in.size(); i += 3) {
        uint32_t n = uint32_t(in[i]) << 16;
        if (i + 1 < in.size()) n |= uint32_t(in[i + 1]) << 8;
        if (i + 2 < in.size()) n |= in[i + 2];
        out += abc[n >> 18];
        out += abc[(n >> 12) & 63];
        out += i + 1 < in.size() ? abc[(n >> 6) & 63] : '=';
        out += i + 2 < in.size() ? abc[n & 63] : '=';
    }
    return out;
}

// A file that cannot be opened yields an empty vector rather than a failure.
std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A description with the given entries over quiet defaults: 100 particles of exactly 1 s, at rest.
std::string plist(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::map<std::string, std::string> all = {
        {"maxParticles", "<integer>100</integer>"},      {"particleLifespan", "<real>1</real>"},
        {"startParticleSize", "<real>10</real>"},        {"finishParticleSize", "<real>10</real>"},
        {"textureFileName", "<string>dot.png</string>"},
    };
    // An entry replaces the default of the same key, so a key never appears twice in the text.
    for (const auto& e : entries) all[e.first] = e.second;
    std::ostringstream s;
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n";
    // An empty value drops the key altogether, which is how a test takes away the default
    // textureFileName.
    for (const auto& e : all)
        if (!e.second.empty()) s << "<key>" << e.first << "</key>" << e.second << "\n";
    s << "</dict></plist>\n";
    return s.str();
}

// std::to_string writes six decimals, so 0.3f becomes "<real>0.300000</real>".
std::string real(float v) { return "<real>" + std::to_string(v) + "</real>"; }

// Vertices of one frame of the node's tree, over all draw calls.
std::vector<Vertex> drawnVertices(Node* n) {
    // The backend writes through this pointer, so the vector is declared before the renderer and
    // outlives it.
    std::vector<DrawCall> batches;
    Renderer r(std::make_unique<RecordingBackend>(&batches));
    // Visiting only queues commands; the backend receives its draw calls in render(). The identity
    // transform makes the node passed in the root, so its own position still counts in the
    // vertices.
    n->visit(r, Affine());
    r.render(750, 1334, Affine(), Color4F());
    return allVertices(batches);
}

// Averages the corners, which for a single quad is the particle's position. With no vertices the
// loop body never runs, so nothing is divided by zero.
Vec2 centreOf(const std::vector<Vertex>& vs) {
    Vec2 c;
    for (const Vertex& v : vs) c += v.pos * (1.f / float(vs.size()));
    return c;
}

// Writes dot.png into the test's directory before each test and keeps the same file's bytes for
// embedding. make() resolves textures against that directory, so the default description finds its
// picture there.
struct ParticlesTest : ContentTest {
    std::vector<uint8_t> png;  // 8 x 4

    void SetUp() override {
        // A fatal failure in the base SetUp only returns from that function; the wrapper makes
        // this one stop too, before it uses dir.
        ASSERT_NO_FATAL_FAILURE(ContentTest::SetUp());
        std::vector<uint8_t> px(8 * 4 * 4, 255);
        ASSERT_TRUE(writePNG(dir + "/dot.png", 8, 4, px));
        png = readBytes(dir + "/dot.png");
    }
    void TearDown() override {
        Director::instance().reset();
        ContentTest::TearDown();
    }
    ParticleSystem* make(const std::vector<std::pair<std::string, std::string>>& entries) {
        return ParticleSystem::createFromString(plist(entries), dir);
    }
    // Calls update() in whole steps without touching the rest of the scene. The small margin
    // absorbs rounding in the summed t, so 0.5 s is 30 steps and not sometimes 31.
    static void run(ParticleSystem* s, float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kStep) s->update(kStep);
    }
};

TEST_F(ParticlesTest, ReadsModesAndTextures) {
    std::string embeddedPlain = "<string>" + base64(png) + "</string>";
    std::string embeddedGzip = "<string>" + base64(deflateBytes(png, true)) + "</string>";
    // The plain PNG case removes the file name, so its texture can only come from the embedded
    // data. The last case keeps the file name and must end up with the file's 8 x 4 picture.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> entries;
        int mode;
    } cases[] = {
        {"gravity, texture beside the file", {{"emitterType", "<integer>0</integer>"}}, 0},
        {"radius, embedded gzip", {{"emitterType", "<integer>1</integer>"}, {"textureImageData", embeddedGzip}}, 1},
        {"embedded plain PNG", {{"textureImageData", embeddedPlain}, {"textureFileName", ""}}, 0},
        {"damaged embedded data falls back to the file", {{"textureImageData", "<string>AAAA</string>"}}, 0},
    };
    for (const Case& c : cases) {
        ParticleSystem* s = make(c.entries);
        ASSERT_NE(s, nullptr) << c.name;
        EXPECT_EQ(s->emitterMode(), c.mode) << c.name;
        ASSERT_NE(s->texture(), nullptr) << c.name;
        EXPECT_EQ(s->texture()->width(), 8) << c.name;
        EXPECT_EQ(s->texture()->height(), 4) << c.name;
        EXPECT_TRUE(s->isActive()) << c.name;
        EXPECT_TRUE(s->isUpdateScheduled()) << c.name;
    }

    // Goes through the file loader with a description from the content directory; its texture is
    // 64 wide, so it cannot be mistaken for the fixture's 8-pixel one.
    ParticleSystem* shipped = ParticleSystem::createFromFile("part/f3.plist");
    ASSERT_NE(shipped, nullptr);
    EXPECT_EQ(shipped->texture()->width(), 64);
    EXPECT_EQ(shipped->duration(), -1);
}

TEST_F(ParticlesTest, BadDescriptionsGiveNone) {
    // Forty characters are ten whole base64 groups, 30 bytes, so the text still decodes and the
    // failure has to come from the cut gzip stream.
    std::string truncatedGzip = base64(deflateBytes(png, true)).substr(0, 40);
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"not xml", "maxParticles = 10"},
        {"not a particle description", "<plist><dict><key>CFBundleName</key><string>x</string></dict></plist>"},
        {"negative pool", plist({{"maxParticles", "<integer>-4</integer>"}})},
        {"no texture at all", plist({{"textureFileName", ""}})},
        {"texture file missing", plist({{"textureFileName", "<string>nowhere.png</string>"}})},
        {"embedded data only, truncated",
         plist({{"textureFileName", ""}, {"textureImageData", "<string>" + truncatedGzip + "</string>"}})},
        {"embedded data only, not an image",
         plist({{"textureFileName", ""}, {"textureImageData", "<string>" + base64({1, 2, 3, 4, 5}) + "</string>"}})},
    };
    // The trace name matters here: the check does not stop the loop, so one run lists every
    // description that was wrongly accepted.
    for (const Case& c : cases) EXPECT_EQ(ParticleSystem::createFromString(c.text, dir), nullptr) << c.name;
    EXPECT_EQ(ParticleSystem::createFromFile("part/missing.plist"), nullptr);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the next line reads it.
    std::ofstream(dir + "/junk.plist") << "\x01\x02 junk";
    EXPECT_EQ(ParticleSystem::createFromFile(dir + "/junk.plist"), nullptr);
}

// The emission rate is the pool divided by the lifespan, here 100 / 1 s. After 0.5 s about 50
// particles are alive; after 2.5 s births and deaths balance near the full 100. The tolerance of 2
// allows for where a birth or death falls within a step.
TEST_F(ParticlesTest, EmitsThePoolOncePerLifespan) {
    ParticleSystem* s = make({});
    ASSERT_NE(s, nullptr);
    run(s, 0.5f);
    EXPECT_NEAR(double(s->particleCount()), 50, 2);  // 100 a second
    run(s, 2.0f);
    EXPECT_NEAR(double(s->particleCount()), 100, 2);
    EXPECT_LE(s->particleCount(), 100u);

    // A long frame cannot emit past the pool.
    ParticleSystem* burst = make({});
    // At 100 a second, ten seconds would ask for 1000 particles; the pool size must still bound
    // the count.
    burst->update(10);
    EXPECT_LE(burst->particleCount(), 100u);
}

TEST_F(ParticlesTest, StoppingLetsLiveParticlesFinish) {
    ParticleSystem* s = make({});
    run(s, 0.5f);
    size_t live = s->particleCount();
    s->stop();
    EXPECT_FALSE(s->isActive());
    // One step after stopping, no particle may be added, yet the youngest have nearly their whole
    // second left.
    s->update(kStep);
    EXPECT_LE(s->particleCount(), live);
    EXPECT_GT(s->particleCount(), 0u);
    // 1.1 s is longer than the one-second life, so even a particle born just before stop() has
    // expired.
    run(s, 1.1f);
    EXPECT_EQ(s->particleCount(), 0u);

    s->start();
    EXPECT_TRUE(s->isActive());
    run(s, 0.2f);
    EXPECT_GT(s->particleCount(), 0u);

    // A timed system stops by itself and then empties.
    ParticleSystem* timed = make({{"duration", real(0.3f)}});
    // Emission ends at 0.3 s, and at 0.4 s the oldest particle is only 0.4 s old, so the system is
    // inactive but not empty.
    run(timed, 0.4f);
    EXPECT_FALSE(timed->isActive());
    EXPECT_GT(timed->particleCount(), 0u);
    run(timed, 1.1f);
    EXPECT_EQ(timed->particleCount(), 0u);
}

// Both systems emit for 0.1 s, so their last particles die at about 1.1 s. At 0.5 s both must
// still be children; at 1.5 s both are empty and only the one with the flag has left its parent.
TEST_F(ParticlesTest, RemovesItselfWhenFinishedOnlyIfAsked) {
    Node* parent = Node::create();
    // Keeps the parent alive for the whole test; the release() at the end balances it.
    parent->retain();
    ParticleSystem* keep = make({{"duration", real(0.1f)}});
    ParticleSystem* go = make({{"duration", real(0.1f)}});
    go->setAutoRemoveOnFinish(true);
    parent->addChild(keep);
    parent->addChild(go);
    run(keep, 0.5f);
    run(go, 0.5f);
    EXPECT_EQ(parent->children().size(), 2u);  // still particles alive
    run(keep, 1.0f);
    run(go, 1.0f);
    ASSERT_EQ(parent->children().size(), 1u);
    EXPECT_EQ(parent->children()[0], keep);
    parent->release();
}

TEST_F(ParticlesTest, ParticlesMoveInWorldSpace) {
    // Straight up at 100 units a second, no spread.
    Node* parent = Node::create();
    parent->retain();
    parent->setPosition(50, 0);
    // A pool of one leaves a single quad to measure, with no other particle to confuse the result.
    ParticleSystem* s = make({{"speed", real(100)}, {"angle", real(90)}, {"maxParticles", "<integer>1</integer>"}});
    parent->addChild(s);
    s->setPosition(100, 200);
    s->update(kStep);
    ASSERT_EQ(s->particleCount(), 1u);
    // Moving the emitter leaves the particle where it was put.
    s->setPosition(400, 400);
    run(s, 0.5f);

    std::vector<Vertex> vertices = drawnVertices(parent);
    ASSERT_EQ(vertices.size(), 4u);
    Vec2 c = centreOf(vertices);
    // Parent 50 plus emitter 100 at the moment of birth; the later move to 400 must not show.
    EXPECT_NEAR(c.x, 150, 0.5);
    EXPECT_NEAR(c.y, 200 + 100 * (0.5f + kStep), 2);
    EXPECT_NEAR(vertices[2].pos.x - vertices[0].pos.x, 10, 0.01);  // size 10, unturned

    // The emission angle set by code wins over the file's: now straight down.
    s->setAngle(-90);
    s->start();
    s->setPosition(100, 200);
    run(s, 0.5f);
    vertices = drawnVertices(parent);
    ASSERT_EQ(vertices.size(), 4u);
    // The first particle rose above 200, so a quad under 160 must be a new one, emitted from (100,
    // 200) after start(). At 100 units a second it drops about 50 in half a second.
    EXPECT_LT(vertices[0].pos.y, 200 - 40);
    parent->release();
}

TEST_F(ParticlesTest, GravityAndRadiusModesFollowTheirRules) {
    // Gravity alone: a particle born at rest falls by g t^2 / 2.
    ParticleSystem* g = make({{"gravityy", real(-200)}, {"maxParticles", "<integer>1</integer>"}});
    g->setPosition(0, 500);
    g->update(kStep);
    run(g, 0.5f);
    float t = 0.5f;
    // With gravity -200 the fall is 100 t², so 0.5 s gives 25 units and y near 475. The tolerance
    // covers the extra first step and the stepwise integration.
    EXPECT_NEAR(centreOf(drawnVertices(g)).y, 500 - 100 * t * t, 3);

    // Radius mode: particles start at maxRadius from the centre and shrink to minRadius.
    ParticleSystem* r = make({{"emitterType", "<integer>1</integer>"},
                              {"maxRadius", real(100)},
                              {"minRadius", real(20)},
                              {"rotatePerSecond", real(180)},
                              {"maxParticles", "<integer>1</integer>"}});
    r->setPosition(300, 300);
    r->update(kStep);
    // Only the distance from the emitter is compared, because rotatePerSecond also swings the
    // particle around it.
    float d0 = (centreOf(drawnVertices(r)) - Vec2(300, 300)).length();
    run(r, 0.5f);
    float d1 = (centreOf(drawnVertices(r)) - Vec2(300, 300)).length();
    EXPECT_NEAR(d0, 100, 2);
    EXPECT_NEAR(d1, 60, 3);  // half way from 100 to 20
}

TEST_F(ParticlesTest, DrawsEveryParticleInOneCommand) {
    ParticleSystem* s = make({{"blendFuncSource", "<integer>770</integer>"},
                              {"blendFuncDestination", "<integer>1</integer>"},
                              {"startColorRed", real(1)},
                              {"startColorGreen", real(0.5f)},
                              {"startColorBlue", real(0)},
                              {"startColorAlpha", real(0.5f)},
                              {"finishColorRed", real(1)},
                              {"finishColorGreen", real(0.5f)},
                              {"finishColorBlue", real(0)},
                              {"finishColorAlpha", real(0.5f)}});
    // Eighteen steps at 100 a second leave about 30 particles, enough to show that they share one
    // batch.
    run(s, 0.3f);
    size_t n = s->particleCount();
    ASSERT_GT(n, 10u);
    std::vector<DrawCall> batches;
    Renderer r(std::make_unique<RecordingBackend>(&batches));
    s->visit(r, Affine());
    EXPECT_EQ(r.pendingCommands(), 1u);
    r.render(750, 1334, Affine(), Color4F());
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].vertices.size(), n * 4);
    // Premultiplied texture: straight-alpha blending becomes ONE, the colour carries the alpha.
    EXPECT_EQ(batches[0].blend, (BlendFunc{1, 1}));
    // Start and finish colours are equal, so the particle's age does not matter. Red is 1 x 0.5 x
    // 255 = 127.5 and green 0.5 x 0.5 x 255 = 63.75.
    Color4B first = batches[0].vertices[0].color;
    EXPECT_NEAR(first.r, 127, 1);
    EXPECT_NEAR(first.g, 63, 1);
    EXPECT_NEAR(first.a, 127, 1);

    s->setVisible(false);
    s->visit(r, Affine());
    // Zero also shows that render() emptied the queue, since the earlier visit had left one
    // command in it.
    EXPECT_EQ(r.pendingCommands(), 0u);
}

// Colour is scaled by alpha only where the blend reads alpha; a blend of one, one shows a
// particle of zero alpha at its full colour, as the editors that make these files show it.
TEST_F(ParticlesTest, AlphaScalesTheColourOnlyWhereTheBlendReadsIt) {
    // Red starts at 1, so 255 means unscaled and 127 means multiplied by alpha 0.5. Having 770 or
    // 771 on either side brings the scaling in; the other pairs keep full red even at alpha 0.
    struct Case {
        int src, dst;
        float alpha;
        uint8_t red;
    } cases[] = {{1, 1, 0, 255}, {1, 1, 0.5f, 255},     {0x0306, 1, 0, 255},
                 {770, 1, 0, 0}, {770, 771, 0.5f, 127}, {1, 771, 0.5f, 127}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.src << ", " << c.dst << " alpha " << c.alpha);
        ParticleSystem* s = make({{"blendFuncSource", "<integer>" + std::to_string(c.src) + "</integer>"},
                                  {"blendFuncDestination", "<integer>" + std::to_string(c.dst) + "</integer>"},
                                  {"startColorRed", real(1)},
                                  {"finishColorRed", real(1)},
                                  {"startColorAlpha", real(c.alpha)},
                                  {"finishColorAlpha", real(c.alpha)}});
        run(s, 0.1f);
        std::vector<Vertex> vs = drawnVertices(s);
        ASSERT_FALSE(vs.empty());
        EXPECT_NEAR(vs[0].color.r, c.red, 1);
        // Alpha itself is passed on in every case, whether or not it scaled the colour.
        EXPECT_NEAR(vs[0].color.a, c.alpha * 255, 1);
        s->setOpacity(0);
        EXPECT_EQ(drawnVertices(s)[0].color.r, 0) << "the node's opacity still fades it";
    }
}

}  // namespace
