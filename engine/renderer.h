#pragma once
// A frame is collected as commands, ordered by global z-order then scene-graph order, and
// batched into as few draw calls as texture and blend changes allow.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math.h"
#include "engine/texture.h"

namespace eng {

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
    // Only quads so far: the indices are the shared quad pattern and are not stored.
    bool quads = true;
};

// One draw call: a run of the frame's vertices, and indices that count from its first vertex, taken
// either from the frame's indices or, for a run of quads only, from the shared quad pattern.
struct Batch {
    Texture* texture = nullptr;
    BlendFunc blend;
    uint32_t firstVertex = 0, vertexCount = 0;
    uint32_t firstIndex = 0, indexCount = 0;
    bool quads = false;
};

// Two triangles a quad (tl bl tr, tr bl br) for as many quads as a batch can hold.
const uint16_t* quadIndexPattern();

// What the renderer hands to the graphics backend: the frame's vertices and indices once, then
// its batches in drawing order.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void beginFrame(int pixelWidth, int pixelHeight, const Affine& designToClip, Color4F clear) = 0;
    virtual void uploadFrame(const Vertex* vertices, uint32_t vertexCount, const uint16_t* indices,
                             uint32_t indexCount) = 0;
    virtual void drawBatch(const Batch& batch) = 0;
    virtual void endFrame() = 0;
    // Pixels of the last frame, RGBA, top row first. False when the backend has none.
    virtual bool readPixels(int& width, int& height, std::vector<uint8_t>& rgba) = 0;
    virtual void releaseTexture(uint32_t glName) = 0;
    // A backend may keep small pictures together in shared page textures, so that sprites of
    // different pictures share a draw call. Where this picture sits, or none when it is drawn on
    // its own (always, unless the backend overrides this).
    virtual const Texture::PagePlace* pagePlace(Texture&) { return nullptr; }
};

std::unique_ptr<RenderBackend> makeNullBackend();
std::unique_ptr<RenderBackend> makeGLBackend();  // needs a current GL context

// A clear colour under a blend that keeps what lies beneath draws nothing. Such a quad is left
// out, so a picture fading in from nothing reaches the card on the frame it first shows.
inline bool leavesNoMark(Color4B c, BlendFunc b) {
    const bool clear = (c.r | c.g | c.b | c.a) == 0;
    return clear && (b.dst == 1 || b.dst == 0x0303 || b.dst == 0x0301);  // ONE, 1 - src alpha, 1 - src colour
}

class Renderer {
public:
    explicit Renderer(std::unique_ptr<RenderBackend> backend);

    // Vertices are in world (design) space already.
    void addTriangles(float globalZ, Texture* tex, BlendFunc blend, const Vertex* v, uint32_t nv, const uint16_t* idx,
                      uint32_t ni);
    void addQuad(float globalZ, Texture* tex, BlendFunc blend, const Quad& q);
    // Room for one quad's four vertices (tl, bl, tr, br), filled in place by the caller before the
    // next addition: the cheap path for sprites.
    Vertex* quadVertices(float globalZ, Texture* tex, BlendFunc blend) {
        // Inline for the usual case, a quad that joins the quads just before it.
        if (!commands_.empty()) {
            DrawCommand& c = commands_.back();
            if (c.quads && c.globalZ == globalZ && c.texture == tex && c.blend == blend &&
                c.vertexCount + 4 <= kMaxBatchVertices && vertexCount_ + 4 <= vertices_.size()) {
                ++added_;
                c.vertexCount += 4;
                c.indexCount += 6;
                vertexCount_ += 4;
                return vertices_.data() + vertexCount_ - 4;
            }
        }
        return newQuadVertices(globalZ, tex, blend);
    }
    // Indices are 16-bit: a draw call can address at most this many vertices.
    static constexpr uint32_t kMaxBatchVertices = 65536;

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
    // Sized for the busiest frame so far; the counts say how much of each this frame uses.
    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
    uint32_t vertexCount_ = 0, indexCount_ = 0;
    // Commands of one texture and blend that can be drawn together, chained through nextInGroup_.
    struct Bounds {
        float x0, y0, x1, y1;
        bool overlaps(const Bounds& o) const { return !(x1 < o.x0 || o.x1 < x0 || y1 < o.y0 || o.y1 < y0); }
    };
    struct Group {
        Bounds bounds;
        uint32_t first, last;
    };
    std::vector<Group> groups_;
    std::vector<uint32_t> nextInGroup_;
    std::vector<DrawCommand> gathered_;
    // The frame as drawn: its batches, and the indices of those that are not quads only.
    std::vector<Batch> batches_;
    std::vector<uint16_t> frameIndices_;
    uint32_t drawCalls_ = 0, lastCommands_ = 0, added_ = 0;

    DrawCommand& commandFor(float globalZ, Texture* tex, BlendFunc blend, uint32_t nv);
    Vertex* newQuadVertices(float globalZ, Texture* tex, BlendFunc blend);
    Vertex* moreVertices(uint32_t n);
    uint16_t* moreIndices(uint32_t n);
    void storeQuadIndices(DrawCommand& c);
    const uint16_t* indicesOf(const DrawCommand& c) const;
    void addBatch(const DrawCommand* first, const DrawCommand* last);
    void moveToPage(DrawCommand& c);
    bool cutAtRepeats(DrawCommand& c);
    Bounds boundsOf(const DrawCommand& c) const;
    void gatherAcrossGaps();
};

}  // namespace eng
