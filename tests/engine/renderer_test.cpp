// The renderer's ordering and batching, seen through a backend that records every draw call.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/renderer.h"
#include "engine/texture.h"

#include "engine/recording_backend.h"

using namespace eng;
using namespace enginefixture;

namespace {

// A quad whose left corners carry x as a tag, so the order of drawing can be read back. All
// reach to the same right edge, so they overlap and the renderer must keep their order.
Quad taggedQuad(float tag) {
    Quad q;
    q.tl.pos = Vec2(tag, 1);
    q.bl.pos = Vec2(tag, 0);
    q.tr.pos = Vec2(1e6f, 1);
    q.br.pos = Vec2(1e6f, 0);
    return q;
}

// A quad over x0..x1, y0..y1, tagged by x0.
Quad boxQuad(float x0, float y0, float x1, float y1) {
    Quad q;
    q.tl.pos = Vec2(x0, y1);
    q.bl.pos = Vec2(x0, y0);
    q.tr.pos = Vec2(x1, y1);
    q.br.pos = Vec2(x1, y0);
    return q;
}

struct RendererTest : ::testing::Test {
    std::vector<DrawCall> batches;
    // The backend keeps a pointer to batches, so batches has to be declared before the renderer:
    // members are destroyed in reverse order, and the pointer stays valid for as long as the
    // backend lives.
    Renderer renderer{std::make_unique<RecordingBackend>(&batches)};
    // Texture identity is all the renderer looks at; these are never dereferenced.
    Texture* a = reinterpret_cast<Texture*>(0x10);
    Texture* b = reinterpret_cast<Texture*>(0x20);

    // The recording is cleared when a frame begins, so batches holds the calls of the latest
    // render only.
    void render() { renderer.render(100, 100, Affine(), Color4F()); }
    // Tags in drawing order over all batches.
    std::vector<float> drawnTags() const {
        std::vector<float> tags;
        // Steps of four vertices read one tag per quad. This holds only for calls made up wholly
        // of quads; a three-vertex triangle would shift each tag after it.
        for (const DrawCall& batch : batches)
            for (size_t i = 0; i < batch.vertices.size(); i += 4) tags.push_back(batch.vertices[i].pos.x);
        return tags;
    }
};

TEST_F(RendererTest, SameTextureAndBlendIsOneCall) {
    for (int i = 0; i < 100; ++i) renderer.addQuad(0, a, BlendFunc(), taggedQuad(float(i)));
    EXPECT_EQ(renderer.pendingCommands(), 100u);
    render();
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(renderer.lastDrawCalls(), 1u);
    EXPECT_EQ(renderer.lastCommandCount(), 100u);
    // A quad is four vertices and six indices, so 100 quads give 400 and 600.
    EXPECT_EQ(batches[0].vertices.size(), 400u);
    ASSERT_EQ(batches[0].indices.size(), 600u);
    // The second quad's two triangles use its own four vertices.
    std::vector<uint16_t> second(batches[0].indices.begin() + 6, batches[0].indices.begin() + 12);
    // Indices 6 to 11 belong to the second quad. Without adding the four vertices already in the
    // batch they would run from 0 to 3 and draw the first quad again.
    EXPECT_EQ(*std::min_element(second.begin(), second.end()), 4);
    EXPECT_EQ(*std::max_element(second.begin(), second.end()), 7);
}

TEST_F(RendererTest, TextureOrBlendChangeSplits) {
    struct Case {
        const char* name;
        std::vector<std::pair<Texture*, BlendFunc>> adds;
        size_t calls;
    };
    const BlendFunc pm = BlendFunc::alphaPremultiplied(), add = BlendFunc::additive();
    // The expected calls are the number of runs of equal texture and blend. "a b a" needs three,
    // since joining both a quads would move one of them across b and change what covers what.
    const std::vector<Case> cases = {
        {"a a b b", {{a, pm}, {a, pm}, {b, pm}, {b, pm}}, 2},
        {"a b a", {{a, pm}, {b, pm}, {a, pm}}, 3},
        {"blend change", {{a, pm}, {a, add}, {a, pm}}, 3},
        {"untextured joins untextured", {{nullptr, pm}, {nullptr, pm}, {a, pm}}, 2},
    };
    for (const Case& c : cases) {
        for (size_t i = 0; i < c.adds.size(); ++i)
            renderer.addQuad(0, c.adds[i].first, c.adds[i].second, taggedQuad(float(i)));
        // Rendering also empties the queue, which lets the cases share one renderer.
        render();
        EXPECT_EQ(batches.size(), c.calls) << c.name;
        EXPECT_EQ(renderer.lastDrawCalls(), c.calls) << c.name;
        EXPECT_EQ(drawnTags().size(), c.adds.size()) << c.name;
        for (const DrawCall& batch : batches) {
            // The tag is the quad's index in adds, so the first vertex of a batch leads back to
            // the add that opened it, and with it to the texture and blend the batch must have.
            const auto& first = c.adds[size_t(batch.vertices[0].pos.x)];
            EXPECT_EQ(batch.texture, first.first) << c.name;
            EXPECT_EQ(batch.blend, first.second) << c.name;
        }
    }
}

TEST_F(RendererTest, GlobalZOrdersAndEqualZKeepsAddOrder) {
    // Tag = position in the expected drawing order.
    renderer.addQuad(5, a, BlendFunc(), taggedQuad(3));
    renderer.addQuad(-1, a, BlendFunc(), taggedQuad(0));
    // Both quads at z 2 must keep b before a. Sorting by texture within one z would save a call
    // but swap tags 1 and 2.
    renderer.addQuad(2, b, BlendFunc(), taggedQuad(1));
    renderer.addQuad(2, a, BlendFunc(), taggedQuad(2));
    renderer.addQuad(5, a, BlendFunc(), taggedQuad(4));
    render();
    EXPECT_EQ(drawnTags(), (std::vector<float>{0, 1, 2, 3, 4}));
    // z -1 (a), z 2 (b), z 2 (a) + z 5 (a, a): sorting brings same-texture neighbours together.
    EXPECT_EQ(batches.size(), 3u);
}

// A quad drawn later may join an earlier one of its texture only past quads it does not touch.
TEST_F(RendererTest, JoinsAcrossQuadsThatDoNotOverlap) {
    struct Add {
        Texture* tex;
        Quad quad;
    };
    struct Case {
        const char* name;
        std::vector<Add> adds;
        std::vector<float> order;  // tags (left edges) as drawn
        size_t calls;
    };
    const std::vector<Case> cases = {
        {"apart",
         {{a, boxQuad(0, 0, 10, 10)}, {b, boxQuad(20, 0, 30, 10)}, {a, boxQuad(40, 0, 50, 10)}},
         {0, 40, 20},
         2},
        {"overlapping",
         {{a, boxQuad(0, 0, 10, 10)}, {b, boxQuad(5, 5, 15, 15)}, {a, boxQuad(12, 12, 20, 20)}},
         {0, 5, 12},
         3},
        {"touching",
         {{a, boxQuad(0, 0, 10, 10)}, {b, boxQuad(10, 0, 20, 10)}, {a, boxQuad(20, 0, 30, 10)}},
         {0, 10, 20},
         3},
        // b at 40 may not pass the a at 35 it overlaps, though it misses the a before.
        {"blocked further back",
         {{b, boxQuad(0, 0, 10, 10)},
          {a, boxQuad(20, 0, 30, 10)},
          {a, boxQuad(35, 0, 45, 10)},
          {b, boxQuad(40, 0, 50, 10)}},
         {0, 20, 35, 40},
         3},
    };
    for (const Case& c : cases) {
        for (const Add& add : c.adds) renderer.addQuad(0, add.tex, BlendFunc(), add.quad);
        render();
        EXPECT_EQ(drawnTags(), c.order) << c.name;
        EXPECT_EQ(renderer.lastDrawCalls(), c.calls) << c.name;
    }
}

TEST_F(RendererTest, SplitsBeforeSixteenBitIndicesOverflow) {
    // Sixteen-bit indices reach 65,536 vertices, which is 16,384 quads, so 20,000 quads cannot fit
    // in one call but do fit in two.
    const int quads = 20000;  // 80,000 vertices
    for (int i = 0; i < quads; ++i) renderer.addQuad(0, a, BlendFunc(), taggedQuad(float(i)));
    render();
    ASSERT_EQ(batches.size(), 2u);
    size_t total = 0;
    for (const DrawCall& batch : batches) {
        EXPECT_LE(batch.vertices.size(), 65536u);
        // Indices count from the start of their own batch, so each must stay below that batch's
        // vertex count, in the second batch too.
        EXPECT_LT(*std::max_element(batch.indices.begin(), batch.indices.end()), batch.vertices.size());
        total += batch.vertices.size();
    }
    EXPECT_EQ(total, size_t(quads) * 4);
    std::vector<float> tags = drawnTags();
    // Ascending tags show that the split neither reorders nor repeats quads.
    EXPECT_TRUE(std::is_sorted(tags.begin(), tags.end()));
}

TEST_F(RendererTest, TrianglesAreRebasedAndBadIndicesRefused) {
    Vertex tri[3];
    tri[0].pos = Vec2(0, 0);
    tri[1].pos = Vec2(1, 0);
    tri[2].pos = Vec2(0, 1);
    const uint16_t ok[3] = {0, 1, 2};
    // Index 3 points past the three vertices given, so the whole command is refused and leaves
    // neither vertices nor indices behind.
    const uint16_t bad[3] = {0, 1, 3};
    renderer.addQuad(0, a, BlendFunc(), taggedQuad(7));
    renderer.addTriangles(0, a, BlendFunc(), tri, 3, ok, 3);
    renderer.addTriangles(0, a, BlendFunc(), tri, 3, bad, 3);
    renderer.addQuad(0, a, BlendFunc(), taggedQuad(8));
    render();
    ASSERT_EQ(batches.size(), 1u);
    // Four for the first quad, three for the good triangle and four for the last quad.
    EXPECT_EQ(batches[0].vertices.size(), 11u);
    // Each command's indices are shifted by the vertices before it: the triangle's 0, 1, 2 by 4,
    // and the last quad's 0, 1, 2, 2, 1, 3 by 7.
    EXPECT_EQ(batches[0].indices, (std::vector<uint16_t>{0, 1, 2, 2, 1, 3, 4, 5, 6, 7, 8, 9, 9, 8, 10}));
}

// The sort brings a triangle fan from the back of the frame next to a quad from its front: the
// batch must draw each piece's own vertices, with indices counted from the batch's start.
TEST_F(RendererTest, PiecesTheSortBringsTogetherKeepTheirOwnVertices) {
    Vertex tri[3];
    for (int k = 0; k < 3; ++k) tri[k].pos = Vec2(float(10 + k), 2);
    const uint16_t fan[3] = {2, 1, 0};
    renderer.addQuad(0, a, BlendFunc(), taggedQuad(1));
    renderer.addQuad(1, b, BlendFunc(), taggedQuad(3));
    renderer.addTriangles(0, a, BlendFunc(), tri, 3, fan, 3);
    renderer.addQuad(1, b, BlendFunc(), taggedQuad(4));
    render();
    ASSERT_EQ(batches.size(), 2u);
    const DrawCall& joined = batches[0];
    ASSERT_EQ(joined.vertices.size(), 7u);
    EXPECT_EQ(joined.vertices[0].pos.x, 1);
    EXPECT_EQ(joined.vertices[4].pos.x, 10);
    EXPECT_EQ(joined.vertices[6].pos.x, 12);
    EXPECT_EQ(joined.indices, (std::vector<uint16_t>{0, 1, 2, 2, 1, 3, 6, 5, 4}));
    EXPECT_EQ(batches[1].texture, b);
    ASSERT_EQ(batches[1].vertices.size(), 8u);
    EXPECT_EQ(batches[1].vertices[4].pos.x, 4);
}

TEST_F(RendererTest, RenderForgetsTheFrame) {
    renderer.addQuad(0, a, BlendFunc(), taggedQuad(0));
    render();
    EXPECT_EQ(renderer.pendingCommands(), 0u);
    // With nothing queued the second frame still begins, which clears the recording, and both
    // counters fall back to zero.
    render();
    EXPECT_TRUE(batches.empty());
    EXPECT_EQ(renderer.lastDrawCalls(), 0u);
    EXPECT_EQ(renderer.lastCommandCount(), 0u);
}

// A backend that keeps the pictures it is given on one page, the first at the page's left half.
class PagingBackend : public RecordingBackend {
public:
    PagingBackend(std::vector<DrawCall>* out, Texture* page, std::vector<Texture*> onPage)
        : RecordingBackend(out), page_(page), onPage_(std::move(onPage)) {}
    const Texture::PagePlace* pagePlace(Texture& t) override {
        for (size_t i = 0; i < onPage_.size(); ++i)
            if (onPage_[i] == &t) {
                places_[i] = {page_, 0.5f * float(i), 0, 0.5f, 1, 1};
                return &places_[i];
            }
        return nullptr;
    }

private:
    Texture* page_;
    std::vector<Texture*> onPage_;
    Texture::PagePlace places_[2];
};

TEST(PagedPictures, DrawFromTheirPageUnlessTheyReachPastTheirEdge) {
    const uint8_t px[4] = {255, 255, 255, 255};
    Texture *left = Texture::createFromRGBA(1, 1, px), *right = Texture::createFromRGBA(1, 1, px),
            *alone = Texture::createFromRGBA(1, 1, px), *page = Texture::createFromRGBA(1, 1, px);
    std::vector<DrawCall> calls;
    Renderer renderer(std::make_unique<PagingBackend>(&calls, page, std::vector<Texture*>{left, right}));
    Quad q = taggedQuad(0);
    q.tl.u = q.bl.u = 0;
    q.tr.u = q.br.u = 1;
    q.bl.v = q.br.v = 1;
    Quad past = q;
    past.tr.u = past.br.u = 2;  // a picture told to repeat would read its neighbour
    const std::pair<Texture*, const Quad*> adds[] = {{left, &q}, {right, &q}, {left, &q}, {alone, &q}, {right, &past}};
    for (const auto& add : adds) renderer.addQuad(0, add.first, BlendFunc(), *add.second);
    renderer.render(10, 10, Affine(), Color4F());

    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].texture, page);
    ASSERT_EQ(calls[0].vertices.size(), 12u);
    // left, right, left: each picture's corners mapped into its half of the page.
    const float wantU[] = {0, 0, 0.5f, 0.5f, 0.5f, 0.5f, 1, 1, 0, 0, 0.5f, 0.5f};
    for (size_t i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(calls[0].vertices[i].u, wantU[i]) << i;
    EXPECT_FLOAT_EQ(calls[0].vertices[1].v, 1);
    EXPECT_EQ(calls[1].texture, alone);
    EXPECT_EQ(calls[2].texture, right);
    EXPECT_FLOAT_EQ(calls[2].vertices[2].u, 2);
    AutoreleasePool::current().drain();
}

// A picture repeating across a quad is drawn from its page in pieces, one per repetition.
TEST(PagedPictures, RepeatingPictureIsCutWhereItStartsAgain) {
    const uint8_t px[4] = {255, 255, 255, 255};
    Texture *sea = Texture::createFromRGBA(1, 1, px), *page = Texture::createFromRGBA(1, 1, px);
    sea->setTexParameters(kLinear, kLinear, kRepeat, kRepeat);
    std::vector<DrawCall> calls;
    Renderer renderer(std::make_unique<PagingBackend>(&calls, page, std::vector<Texture*>{sea}));
    Quad q = boxQuad(0, 0, 100, 10);
    q.tl.u = q.bl.u = 0.25f;
    q.tr.u = q.br.u = 1.75f;
    q.bl.v = q.br.v = 1;
    renderer.addQuad(0, sea, BlendFunc(), q);
    renderer.render(10, 10, Affine(), Color4F());

    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].texture, page);
    ASSERT_EQ(calls[0].vertices.size(), 8u);
    // 0.25..1 over x 0..50, then 0..0.75 over x 50..100, each mapped into the page's left half.
    const float wantX[] = {0, 0, 50, 50, 50, 50, 100, 100},
                wantU[] = {0.125f, 0.125f, 0.5f, 0.5f, 0, 0, 0.375f, 0.375f};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(calls[0].vertices[i].pos.x, wantX[i]) << i;
        EXPECT_FLOAT_EQ(calls[0].vertices[i].u, wantU[i]) << i;
    }
    AutoreleasePool::current().drain();
}

TEST(NullBackend, BatchesWithoutPixels) {
    Renderer renderer(makeNullBackend());
    renderer.addQuad(0, nullptr, BlendFunc(), Quad());
    renderer.render(10, 10, Affine(), Color4F());
    // Batches are counted although nothing is drawn, and a null texture is accepted as an
    // untextured quad.
    EXPECT_EQ(renderer.lastDrawCalls(), 1u);
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    EXPECT_FALSE(renderer.backend().readPixels(w, h, px));
}

}  // namespace
