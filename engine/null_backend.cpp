#include "engine/renderer.h"

namespace eng {

namespace {

// Headless runs draw nothing; the renderer still sorts and batches, so its draw-call count holds.
class NullBackend : public RenderBackend {
public:
    void beginFrame(int, int, const Affine&, Color4F) override {}
    void uploadFrame(const Vertex*, uint32_t, const uint16_t*, uint32_t) override {}
    void drawBatch(const Batch&) override {}
    void endFrame() override {}
    bool readPixels(int&, int&, std::vector<uint8_t>&) override { return false; }
    void releaseTexture(uint32_t) override {}
};

}  // namespace

std::unique_ptr<RenderBackend> makeNullBackend() { return std::make_unique<NullBackend>(); }

}  // namespace eng
