#pragma once
// A frame is collected as commands, ordered by global z-order then scene-graph order, and
// batched into as few draw calls as texture and blend changes allow.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math.h"

namespace eng {

class Texture;

struct Vertex {
    Vec2 pos;
    Color4B color;
    float u = 0, v = 0;
};

// The four corners of a sprite quad.
struct Quad {
    Vertex tl, bl, tr, br;
};

struct DrawCommand {
    float globalZ = 0;
    uint32_t seq = 0;  // scene-graph order within the frame
    Texture* texture = nullptr;
    BlendFunc blend;
    uint32_t firstVertex = 0, vertexCount = 0;
    uint32_t firstIndex = 0, indexCount = 0;
};

// What the renderer hands to the graphics backend: one batch is one draw call.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void beginFrame(int pixelWidth, int pixelHeight, const Affine& designToClip, Color4F clear) = 0;
    virtual void drawBatch(const Vertex* vertices, uint32_t vertexCount, const uint16_t* indices,
                           uint32_t indexCount, Texture* texture, BlendFunc blend) = 0;
    virtual void endFrame() = 0;
    // Pixels of the last frame, RGBA, top row first. False when the backend has none.
    virtual bool readPixels(int& width, int& height, std::vector<uint8_t>& rgba) = 0;
    virtual void releaseTexture(uint32_t glName) = 0;
};

std::unique_ptr<RenderBackend> makeNullBackend();
std::unique_ptr<RenderBackend> makeGLBackend();  // needs a current GL context

class Renderer {
public:
    explicit Renderer(std::unique_ptr<RenderBackend> backend);

    // Vertices are in world (design) space already.
    void addTriangles(float globalZ, Texture* tex, BlendFunc blend, const Vertex* v, uint32_t nv,
                      const uint16_t* idx, uint32_t ni);
    void addQuad(float globalZ, Texture* tex, BlendFunc blend, const Quad& q);

    // Sorts, batches and draws the collected commands, then forgets them.
    void render(int pixelWidth, int pixelHeight, const Affine& designToClip, Color4F clear);

    RenderBackend& backend() { return *backend_; }
    uint32_t lastDrawCalls() const { return drawCalls_; }
    // Commands as added (consecutive ones that can share a draw call are stored merged).
    uint32_t lastCommandCount() const { return lastCommands_; }
    uint32_t pendingCommands() const { return added_; }

private:
    std::unique_ptr<RenderBackend> backend_;
    std::vector<DrawCommand> commands_;
    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
    std::vector<Vertex> batchVertices_;
    std::vector<uint16_t> batchIndices_;
    uint32_t drawCalls_ = 0, lastCommands_ = 0, added_ = 0;

    DrawCommand& commandFor(float globalZ, Texture* tex, BlendFunc blend, uint32_t nv);
    void flushBatch(const DrawCommand* first, const DrawCommand* last);
};

}  // namespace eng
