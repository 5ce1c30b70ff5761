#pragma once
// The sprite every picture draws with: an ordinary sprite that can switch its texture to repeat
// wrapping and slide its texture coordinates, so a texture scrolls endlessly inside a fixed quad.
#include "engine/sprite.h"

class SpriteUV : public eng::Sprite {
public:
    // Plain-initialised (no texture) and autoreleased.
    static SpriteUV* CreateUV();

    using eng::Sprite::initWithFile;
    using eng::Sprite::initWithTexture;
    // Whole texture from the cache; leaves the texture parameters and the saved quad alone.
    virtual bool initWithFile(char const* file);
    bool initWithFile(const std::string& file) override { return initWithFile(file.c_str()); }
    virtual bool initWithQelPolygons(const eng::PolygonInfo& info, eng::Texture* tex);
    virtual bool initWithSpriteFrameName(char const* name);
    // False without a texture; otherwise repeat wrapping and the quad saved as the scroll origin.
    bool initWithTexture(eng::Texture* tex) override;

    // Linear filtering, repeat wrapping, then the current quad becomes the reference for offsets.
    void setupTexParameters();
    // Accumulates the offset in hundredths of the texture, wrapping after a whole texture.
    void setTextureOffset(eng::Vec2 offset);
    // Saved coordinates plus the offset as it stands (no accumulation, no wrapping).
    void setTextureOffsetConst(eng::Vec2 offset);

    const eng::Quad& savedQuad() const { return m_savedQuad; }
    eng::Vec2 accumulatedOffset() const { return m_offset; }

protected:
    SpriteUV() = default;

private:
    void applyUV(float du, float dv);

    eng::Quad m_savedQuad{};
    eng::Vec2 m_offset;
};
