#include "engine/renderer.h"

#include <algorithm>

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

// A command whose picture sits in a page draws from the page instead, its texture coordinates
// mapped there. Coordinates beyond the picture's edge (more than the half texel the page's
// extruded border repeats) would read its neighbours, so such a command keeps its own texture.
void Renderer::moveToPage(DrawCommand& c) {
    if (!c.texture) return;
    const Texture::PagePlace* place = backend_->pagePlace(*c.texture);
    if (!place) return;
    Vertex* v = vertices_.data() + c.firstVertex;
    const float du = 0.5f / float(c.texture->width()), dv = 0.5f / float(c.texture->height());
    for (uint32_t i = 0; i < c.vertexCount; ++i)
        if (!(v[i].u >= -du && v[i].u <= 1 + du && v[i].v >= -dv && v[i].v <= 1 + dv)) return;
    for (uint32_t i = 0; i < c.vertexCount; ++i) {
        v[i].u = place->u0 + v[i].u * place->su;
        v[i].v = place->v0 + v[i].v * place->sv;
    }
    c.texture = place->page;
}

void Renderer::render(int pixelWidth, int pixelHeight, const Affine& designToClip, Color4F clear) {
    // Commands are stored in scene order, so a stable sort on the global z alone keeps that
    // order among equals. Most frames are already in order and skip the sort.
    auto byZ = [](const DrawCommand& a, const DrawCommand& b) { return a.globalZ < b.globalZ; };
    if (!std::is_sorted(commands_.begin(), commands_.end(), byZ))
        std::stable_sort(commands_.begin(), commands_.end(), byZ);
    for (DrawCommand& c : commands_) moveToPage(c);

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
