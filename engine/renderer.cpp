#include "engine/renderer.h"

#include <algorithm>

namespace eng {

namespace {
// Indices are 16-bit: a draw call can address at most this many vertices.
constexpr uint32_t kMaxBatchVertices = 65536;
}

Renderer::Renderer(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {
    // Room for a busy frame up front, so steady play never grows the stores.
    commands_.reserve(4096);
    vertices_.reserve(kMaxBatchVertices);
    indices_.reserve(kMaxBatchVertices / 4 * 6);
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
    c.firstVertex = static_cast<uint32_t>(vertices_.size());
    c.firstIndex = static_cast<uint32_t>(indices_.size());
    commands_.push_back(c);
    return commands_.back();
}

void Renderer::addQuad(float globalZ, Texture* tex, BlendFunc blend, const Quad& q) {
    DrawCommand& c = commandFor(globalZ, tex, blend, 4);
    auto base = static_cast<uint16_t>(c.vertexCount);
    vertices_.insert(vertices_.end(), {q.tl, q.bl, q.tr, q.br});
    indices_.insert(indices_.end(), {base, uint16_t(base + 1), uint16_t(base + 2), uint16_t(base + 2),
                                     uint16_t(base + 1), uint16_t(base + 3)});
    c.vertexCount += 4;
    c.indexCount += 6;
}

void Renderer::addTriangles(float globalZ, Texture* tex, BlendFunc blend, const Vertex* v, uint32_t nv,
                            const uint16_t* idx, uint32_t ni) {
    if (!v || !idx || nv == 0 || ni < 3 || nv > kMaxBatchVertices) return;
    // An index past the vertices would make the graphics card read foreign memory.
    for (uint32_t i = 0; i < ni; ++i)
        if (idx[i] >= nv) return;
    DrawCommand& c = commandFor(globalZ, tex, blend, nv);
    auto base = static_cast<uint16_t>(c.vertexCount);
    vertices_.insert(vertices_.end(), v, v + nv);
    uint32_t whole = ni - ni % 3;
    for (uint32_t i = 0; i < whole; ++i) indices_.push_back(uint16_t(base + idx[i]));
    c.vertexCount += nv;
    c.indexCount += whole;
}

void Renderer::flushBatch(const DrawCommand* first, const DrawCommand* last) {
    ++drawCalls_;
    if (last - first == 1) {
        backend_->drawBatch(vertices_.data() + first->firstVertex, first->vertexCount,
                            indices_.data() + first->firstIndex, first->indexCount, first->texture,
                            first->blend);
        return;
    }
    batchVertices_.clear();
    batchIndices_.clear();
    for (const DrawCommand* c = first; c != last; ++c) {
        auto base = static_cast<uint16_t>(batchVertices_.size());
        const Vertex* v = vertices_.data() + c->firstVertex;
        batchVertices_.insert(batchVertices_.end(), v, v + c->vertexCount);
        const uint16_t* idx = indices_.data() + c->firstIndex;
        for (uint32_t i = 0; i < c->indexCount; ++i) batchIndices_.push_back(uint16_t(base + idx[i]));
    }
    backend_->drawBatch(batchVertices_.data(), static_cast<uint32_t>(batchVertices_.size()),
                        batchIndices_.data(), static_cast<uint32_t>(batchIndices_.size()), first->texture,
                        first->blend);
}

void Renderer::render(int pixelWidth, int pixelHeight, const Affine& designToClip, Color4F clear) {
    // Commands are stored in scene order, so a stable sort on the global z alone keeps that
    // order among equals. Most frames are already in order and skip the sort.
    auto byZ = [](const DrawCommand& a, const DrawCommand& b) { return a.globalZ < b.globalZ; };
    if (!std::is_sorted(commands_.begin(), commands_.end(), byZ))
        std::stable_sort(commands_.begin(), commands_.end(), byZ);

    drawCalls_ = 0;
    backend_->beginFrame(pixelWidth, pixelHeight, designToClip, clear);
    const DrawCommand* cmds = commands_.data();
    size_t n = commands_.size(), start = 0;
    uint32_t batchVertices = 0;
    for (size_t i = 0; i < n; ++i) {
        const DrawCommand& c = cmds[i];
        bool joins = i > start && c.texture == cmds[start].texture && c.blend == cmds[start].blend &&
                     batchVertices + c.vertexCount <= kMaxBatchVertices;
        if (i > start && !joins) {
            flushBatch(cmds + start, cmds + i);
            start = i;
            batchVertices = 0;
        }
        batchVertices += c.vertexCount;
    }
    if (n > start) flushBatch(cmds + start, cmds + n);
    backend_->endFrame();

    lastCommands_ = added_;
    added_ = 0;
    commands_.clear();
    vertices_.clear();
    indices_.clear();
}

}  // namespace eng
