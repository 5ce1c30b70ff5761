#include "engine/renderer.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr uint32_t kMaxBatchVertices = Renderer::kMaxBatchVertices;

}  // namespace

const uint16_t* quadIndexPattern() {
    static const std::vector<uint16_t> pattern = [] {
        std::vector<uint16_t> p;
        p.reserve(kMaxBatchVertices / 4 * 6);
        for (uint32_t base = 0; base < kMaxBatchVertices; base += 4)
            for (uint32_t k : {0u, 1u, 2u, 2u, 1u, 3u}) p.push_back(uint16_t(base + k));
        return p;
    }();
    return pattern.data();
}

Renderer::Renderer(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) { commands_.reserve(4096); }

// The stores only grow, and only in a frame busier than any before it, so steady play never
// allocates.
Vertex* Renderer::moreVertices(uint32_t n) {
    uint32_t at = vertexCount_;
    if (at + n > vertices_.size()) vertices_.resize(std::max<size_t>(vertices_.size() * 2, at + n));
    vertexCount_ += n;
    return vertices_.data() + at;
}

uint16_t* Renderer::moreIndices(uint32_t n) {
    uint32_t at = indexCount_;
    if (at + n > indices_.size()) indices_.resize(std::max<size_t>(indices_.size() * 2, at + n));
    indexCount_ += n;
    return indices_.data() + at;
}

// Consecutive additions with the same order, texture and blend would end up in one draw call
// anyway, so they are stored as one command: sorting then moves a few large commands.
DrawCommand& Renderer::commandFor(float globalZ, Texture* tex, BlendFunc blend, uint32_t nv) {
    if (globalZ != globalZ) globalZ = 0;  // NaN would break the ordering
    ++added_;
    if (!commands_.empty()) {
        DrawCommand& last = commands_.back();
        if (last.globalZ == globalZ && last.texture == tex && last.blend == blend &&
            last.vertexCount + nv <= kMaxBatchVertices)
            return last;
    }
    DrawCommand c;
    c.globalZ = globalZ;
    c.seq = static_cast<uint32_t>(commands_.size());
    c.texture = tex;
    c.blend = blend;
    c.firstVertex = vertexCount_;
    c.firstIndex = indexCount_;
    commands_.push_back(c);
    return commands_.back();
}

Vertex* Renderer::newQuadVertices(float globalZ, Texture* tex, BlendFunc blend) {
    DrawCommand& c = commandFor(globalZ, tex, blend, 4);
    if (!c.quads) {
        auto base = static_cast<uint16_t>(c.vertexCount);
        uint16_t* idx = moreIndices(6);
        const uint16_t* pattern = quadIndexPattern();
        for (int k = 0; k < 6; ++k) idx[k] = uint16_t(base + pattern[k]);
    }
    c.vertexCount += 4;
    c.indexCount += 6;
    return moreVertices(4);
}

void Renderer::addQuad(float globalZ, Texture* tex, BlendFunc blend, const Quad& q) {
    Vertex* v = quadVertices(globalZ, tex, blend);
    v[0] = q.tl;
    v[1] = q.bl;
    v[2] = q.tr;
    v[3] = q.br;
}

// A command of quads that is joined by other triangles gets its indices written out first.
void Renderer::storeQuadIndices(DrawCommand& c) {
    c.quads = false;
    c.firstIndex = indexCount_;
    std::copy_n(quadIndexPattern(), c.indexCount, moreIndices(c.indexCount));
}

void Renderer::addTriangles(float globalZ, Texture* tex, BlendFunc blend, const Vertex* v, uint32_t nv,
                            const uint16_t* idx, uint32_t ni) {
    if (!v || !idx || nv == 0 || ni < 3 || nv > kMaxBatchVertices) return;
    // An index past the vertices would make the graphics card read foreign memory.
    for (uint32_t i = 0; i < ni; ++i)
        if (idx[i] >= nv) return;
    DrawCommand& c = commandFor(globalZ, tex, blend, nv);
    if (c.quads) storeQuadIndices(c);
    auto base = static_cast<uint16_t>(c.vertexCount);
    std::copy_n(v, nv, moreVertices(nv));
    uint32_t whole = ni - ni % 3;
    uint16_t* out = moreIndices(whole);
    for (uint32_t i = 0; i < whole; ++i) out[i] = uint16_t(base + idx[i]);
    c.vertexCount += nv;
    c.indexCount += whole;
}

const uint16_t* Renderer::indicesOf(const DrawCommand& c) const {
    return c.quads ? quadIndexPattern() : indices_.data() + c.firstIndex;
}

// A batch's vertices must be one run: commands the sort moved apart are copied to the end of the
// frame's vertices, in drawing order. Quads in one run keep the shared pattern's indices, since
// each quad command holds whole quads; anything else gets its indices rebased to the run's start.
void Renderer::addBatch(const DrawCommand* first, const DrawCommand* last) {
    bool oneRun = true, quads = true;
    uint32_t vertexCount = 0, indexCount = 0;
    for (const DrawCommand* c = first; c != last; ++c) {
        oneRun = oneRun && c->firstVertex == first->firstVertex + vertexCount;
        quads = quads && c->quads;
        vertexCount += c->vertexCount;
        indexCount += c->indexCount;
    }
    Batch b{first->texture, first->blend, first->firstVertex, vertexCount, 0, indexCount, quads};
    if (!oneRun) {
        b.firstVertex = vertexCount_;
        Vertex* out = moreVertices(vertexCount);
        for (const DrawCommand* c = first; c != last; ++c)
            out = std::copy_n(vertices_.data() + c->firstVertex, c->vertexCount, out);
    }
    if (!quads) {
        b.firstIndex = static_cast<uint32_t>(frameIndices_.size());
        uint32_t base = 0;
        for (const DrawCommand* c = first; c != last; ++c) {
            const uint16_t* idx = indicesOf(*c);
            for (uint32_t i = 0; i < c->indexCount; ++i) frameIndices_.push_back(uint16_t(base + idx[i]));
            base += c->vertexCount;
        }
    }
    batches_.push_back(b);
}

namespace {

// Within the picture, or past its edge by no more than the half texel the page's border holds.
bool withinPicture(const Vertex* v, uint32_t n, const Texture& t) {
    const float du = 0.5f / float(t.width()), dv = 0.5f / float(t.height());
    for (uint32_t i = 0; i < n; ++i)
        if (!(v[i].u >= -du && v[i].u <= 1 + du && v[i].v >= -dv && v[i].v <= 1 + dv)) return false;
    return true;
}

Vertex between(const Vertex& a, const Vertex& b, float t) {
    if (t <= 0) return a;
    if (t >= 1) return b;
    Vertex m = a;
    m.pos = Vec2(a.pos.x + (b.pos.x - a.pos.x) * t, a.pos.y + (b.pos.y - a.pos.y) * t);
    m.u = a.u + (b.u - a.u) * t;
    m.v = a.v + (b.v - a.v) * t;
    return m;
}

bool sameColour(Color4B a, Color4B b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Where the picture starts again along a quad's top edge, as fractions from tl to tr in order,
// both ends included; 0 when the quad cannot be cut there: u must run along its top and bottom
// edges alike, over a few repetitions at most, in one colour, with v within the picture.
constexpr int kMaxRepeats = 4;
int cutsAcross(const Vertex* q, const Texture& t, float (&cuts)[kMaxRepeats + 2]) {
    const Vertex &tl = q[0], &bl = q[1], &tr = q[2], &br = q[3];
    const float span = tr.u - tl.u, lo = std::min(tl.u, tr.u), hi = std::max(tl.u, tr.u);
    if (tl.u != bl.u || tr.u != br.u || !(span != 0) || !(hi - lo <= float(kMaxRepeats))) return 0;
    const float dv = 0.5f / float(t.height());
    for (int k = 0; k < 4; ++k)
        if (!sameColour(q[k].color, tl.color) || !(q[k].v >= -dv && q[k].v <= 1 + dv)) return 0;
    int n = 0;
    cuts[n++] = 0;
    for (float k = std::floor(lo) + 1; k < hi; ++k) cuts[n++] = (k - tl.u) / span;
    cuts[n++] = 1;
    if (span < 0) std::reverse(cuts + 1, cuts + n - 1);
    return n;
}

}  // namespace

// A picture that repeats across a quad (the sea's rows) is drawn from its page as pieces, one per
// repetition, each within the picture: the page's border holds the picture's opposite edge, so the
// seams filter as the repeating texture did.
bool Renderer::cutAtRepeats(DrawCommand& c) {
    if (!c.quads || c.texture->wrapS() != kRepeat) return false;
    float cuts[kMaxRepeats + 2];
    uint32_t total = 0;
    for (uint32_t q = 0; q < c.vertexCount; q += 4) {
        const int n = cutsAcross(vertices_.data() + c.firstVertex + q, *c.texture, cuts);
        if (!n) return false;
        total += 4 * uint32_t(n - 1);
    }
    if (total > kMaxBatchVertices) return false;
    const uint32_t first = vertexCount_;
    moreVertices(total);
    Vertex* out = vertices_.data() + first;
    for (uint32_t q = 0; q < c.vertexCount; q += 4) {
        const Vertex* quad = vertices_.data() + c.firstVertex + q;
        const Vertex tl = quad[0], bl = quad[1], tr = quad[2], br = quad[3];
        const int n = cutsAcross(quad, *c.texture, cuts);
        for (int i = 0; i + 1 < n; ++i) {
            const float shift = std::floor(tl.u + (tr.u - tl.u) * (cuts[i] + cuts[i + 1]) / 2);
            Vertex piece[4] = {between(tl, tr, cuts[i]), between(bl, br, cuts[i]), between(tl, tr, cuts[i + 1]),
                               between(bl, br, cuts[i + 1])};
            for (Vertex& v : piece) v.u -= shift;
            out = std::copy_n(piece, 4, out);
        }
    }
    c.firstVertex = first;
    c.vertexCount = total;
    c.indexCount = total / 4 * 6;
    return true;
}

// A command whose picture sits in a page draws from the page instead, its texture coordinates
// mapped there. Coordinates past the picture's edge would read its neighbours on the page, so
// such a command keeps its own texture, unless it is a repeating picture that can be cut.
void Renderer::moveToPage(DrawCommand& c) {
    if (!c.texture) return;
    const Texture::PagePlace* place = backend_->pagePlace(*c.texture);
    if (!place) return;
    if (!withinPicture(vertices_.data() + c.firstVertex, c.vertexCount, *c.texture) && !cutAtRepeats(c)) return;
    Vertex* v = vertices_.data() + c.firstVertex;
    for (uint32_t i = 0; i < c.vertexCount; ++i) {
        v[i].u = place->u0 + v[i].u * place->su;
        v[i].v = place->v0 + v[i].v * place->sv;
    }
    c.texture = place->page;
}

Renderer::Bounds Renderer::boundsOf(const DrawCommand& c) const {
    Bounds b{INFINITY, INFINITY, -INFINITY, -INFINITY};
    const Vertex* v = vertices_.data() + c.firstVertex;
    for (uint32_t i = 0; i < c.vertexCount; ++i) {
        b.x0 = std::min(b.x0, v[i].pos.x);
        b.y0 = std::min(b.y0, v[i].pos.y);
        b.x1 = std::max(b.x1, v[i].pos.x);
        b.y1 = std::max(b.y1, v[i].pos.y);
    }
    return b;
}

// A command may be drawn earlier, together with an earlier one of its texture and blend, when
// nothing drawn between them reaches into its rectangle: the picture stays the same with fewer
// draw calls (ships and their pickups on one line, the pictures of the HUD). Rectangles that
// only touch count as overlapping. Only a few groups back are searched, so that a frame of many
// textures stays cheap to sort.
void Renderer::gatherAcrossGaps() {
    constexpr size_t kLookBack = 16;
    constexpr uint32_t kEnd = ~0u;
    groups_.clear();
    nextInGroup_.assign(commands_.size(), kEnd);
    bool moved = false;
    for (uint32_t i = 0; i < commands_.size(); ++i) {
        const DrawCommand& c = commands_[i];
        const Bounds b = boundsOf(c);
        size_t join = groups_.size();
        for (size_t k = groups_.size(); k-- > 0 && groups_.size() - k <= kLookBack;) {
            const DrawCommand& head = commands_[groups_[k].first];
            if (head.texture == c.texture && head.blend == c.blend) {
                join = k;
                break;
            }
            if (groups_[k].bounds.overlaps(b)) break;
        }
        if (join == groups_.size()) {
            groups_.push_back({b, i, i});
            continue;
        }
        Group& g = groups_[join];
        moved = moved || join + 1 != groups_.size();
        g.bounds = {std::min(g.bounds.x0, b.x0), std::min(g.bounds.y0, b.y0), std::max(g.bounds.x1, b.x1),
                    std::max(g.bounds.y1, b.y1)};
        nextInGroup_[g.last] = i;
        g.last = i;
    }
    if (!moved) return;
    gathered_.clear();
    for (const Group& g : groups_)
        for (uint32_t i = g.first; i != kEnd; i = nextInGroup_[i]) gathered_.push_back(commands_[i]);
    commands_.swap(gathered_);
}

void Renderer::render(int pixelWidth, int pixelHeight, const Affine& designToClip, Color4F clear) {
    // Commands are stored in scene order, so a stable sort on the global z alone keeps that
    // order among equals. Most frames are already in order and skip the sort.
    auto byZ = [](const DrawCommand& a, const DrawCommand& b) { return a.globalZ < b.globalZ; };
    if (!std::is_sorted(commands_.begin(), commands_.end(), byZ))
        std::stable_sort(commands_.begin(), commands_.end(), byZ);
    for (DrawCommand& c : commands_) moveToPage(c);
    gatherAcrossGaps();

    batches_.clear();
    frameIndices_.clear();
    const DrawCommand* cmds = commands_.data();
    size_t n = commands_.size(), start = 0;
    uint32_t batchVertices = 0;
    for (size_t i = 0; i < n; ++i) {
        const DrawCommand& c = cmds[i];
        bool joins = i > start && c.texture == cmds[start].texture && c.blend == cmds[start].blend &&
                     batchVertices + c.vertexCount <= kMaxBatchVertices;
        if (i > start && !joins) {
            addBatch(cmds + start, cmds + i);
            start = i;
            batchVertices = 0;
        }
        batchVertices += c.vertexCount;
    }
    if (n > start) addBatch(cmds + start, cmds + n);

    backend_->beginFrame(pixelWidth, pixelHeight, designToClip, clear);
    backend_->uploadFrame(vertices_.data(), vertexCount_, frameIndices_.data(),
                          static_cast<uint32_t>(frameIndices_.size()));
    for (const Batch& b : batches_) backend_->drawBatch(b);
    backend_->endFrame();
    drawCalls_ = static_cast<uint32_t>(batches_.size());

    lastCommands_ = added_;
    added_ = 0;
    commands_.clear();
    vertexCount_ = 0;
    indexCount_ = 0;
}

}  // namespace eng
