#pragma once
// A render backend that keeps a copy of every draw call of the last frame, so tests can read back
// what the renderer handed over: texture, blend, vertices and indices, in drawing order.
#include <cstdint>
#include <vector>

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
    void drawBatch(const eng::Vertex* v, uint32_t nv, const uint16_t* idx, uint32_t ni, eng::Texture* t,
                   eng::BlendFunc b) override {
        out_->push_back({t, b, std::vector<eng::Vertex>(v, v + nv), std::vector<uint16_t>(idx, idx + ni)});
    }
    void endFrame() override {}
    bool readPixels(int&, int&, std::vector<uint8_t>&) override { return false; }
    void releaseTexture(uint32_t) override {}

private:
    std::vector<DrawCall>* out_;
};

// The vertices of all the calls, in drawing order.
inline std::vector<eng::Vertex> allVertices(const std::vector<DrawCall>& calls) {
    std::vector<eng::Vertex> all;
    for (const DrawCall& c : calls) all.insert(all.end(), c.vertices.begin(), c.vertices.end());
    return all;
}

}  // namespace enginefixture
