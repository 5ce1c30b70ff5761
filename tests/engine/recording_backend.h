#pragma once
// A render backend that keeps a copy of every draw call of the last frame, so tests can read back
// what the renderer handed over: texture, blend, vertices and indices, in drawing order.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/renderer.h"

namespace enginefixture {

struct DrawCall {
    eng::Texture* texture;
    eng::BlendFunc blend;
    std::vector<eng::Vertex> vertices;
    std::vector<uint16_t> indices;
};

class RecordingBackend : public eng::RenderBackend {
public:
    explicit RecordingBackend(std::vector<DrawCall>* out) : out_(out) {}
    void beginFrame(int, int, const eng::Affine&, eng::Color4F) override { out_->clear(); }
    void uploadFrame(const eng::Vertex* v, uint32_t nv, const uint16_t* idx, uint32_t ni) override {
        vertices_ = v;
        vertexCount_ = nv;
        indices_ = idx;
        indexCount_ = ni;
    }
    // A batch reaching past what the frame uploaded fails the test instead of reading stray memory.
    void drawBatch(const eng::Batch& b) override {
        ASSERT_LE(b.firstVertex + b.vertexCount, vertexCount_);
        if (!b.quads) ASSERT_LE(b.firstIndex + b.indexCount, indexCount_);
        const uint16_t* idx = (b.quads ? eng::quadIndexPattern() : indices_) + b.firstIndex;
        const eng::Vertex* v = vertices_ + b.firstVertex;
        out_->push_back({b.texture, b.blend, std::vector<eng::Vertex>(v, v + b.vertexCount),
                         std::vector<uint16_t>(idx, idx + b.indexCount)});
    }
    void endFrame() override {}
    bool readPixels(int&, int&, std::vector<uint8_t>&) override { return false; }
    void releaseTexture(uint32_t) override {}

private:
    std::vector<DrawCall>* out_;
    const eng::Vertex* vertices_ = nullptr;
    const uint16_t* indices_ = nullptr;
    uint32_t vertexCount_ = 0, indexCount_ = 0;
};

// The vertices of all the calls, in drawing order.
inline std::vector<eng::Vertex> allVertices(const std::vector<DrawCall>& calls) {
    std::vector<eng::Vertex> all;
    for (const DrawCall& c : calls) all.insert(all.end(), c.vertices.begin(), c.vertices.end());
    return all;
}

}  // namespace enginefixture
