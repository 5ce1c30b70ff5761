#pragma once
// Sprites: a textured quad (or a textured polygon), with texture rectangle, flips and blend function.
#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/renderer.h"

namespace eng {

class Texture;

// A named region of a texture.
class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(Texture* tex, Rect rect);
    ~SpriteFrame() override;
    Texture* texture() const { return texture_; }
    Rect rect() const { return rect_; }

private:
    SpriteFrame() = default;
    Texture* texture_ = nullptr;
    Rect rect_;
};

class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();
    void add(const std::string& name, SpriteFrame* frame);
    SpriteFrame* find(const std::string& name) const;
    void clear();

private:
    std::vector<std::pair<std::string, SpriteFrame*>> frames_;
};

// A textured polygon in the sprite's local space; texture coordinates are 0..1.
struct PolygonInfo {
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    Rect rect;
};

class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* createWithFile(const std::string& file);
    static Sprite* createWithTexture(Texture* tex);
    ~Sprite() override;

    virtual bool init();
    // Texture from the cache, rectangle = the whole texture. False when the file is missing.
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithTexture(Texture* tex);
    bool initWithTexture(Texture* tex, Rect rect);
    bool initWithSpriteFrame(SpriteFrame* frame);

    void setTexture(Texture* tex);
    Texture* texture() const { return texture_; }
    // Region of the texture shown, in texture pixels; also sets the content size.
    void setTextureRect(Rect r);
    Rect textureRect() const { return rect_; }

    void setFlippedX(bool f);
    void setFlippedY(bool f);
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }

    void setBlendFunc(BlendFunc b) { blend_ = b; }
    BlendFunc blendFunc() const { return blend_; }

    // The quad in local space; its texture coordinates may be set freely (texture scrolling).
    const Quad& quad() const { return quad_; }
    void setQuad(const Quad& q) { quad_ = q; }

    void setPolygon(const PolygonInfo& info);
    bool isPolygon() const { return polygon_; }
    const PolygonInfo& polygon() const;

    void draw(Renderer& r, const Affine& toWorld) override;

protected:
    Sprite();
    void updateQuad();

    // What drawing reads comes first; a polygon, which few sprites have, lives apart.
    Texture* texture_ = nullptr;
    BlendFunc blend_;
    bool polygon_ = false;
    bool flipX_ = false, flipY_ = false;
    Quad quad_;
    Rect rect_;
    std::unique_ptr<PolygonInfo> poly_;
};

}  // namespace eng
