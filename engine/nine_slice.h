#pragma once
// An image stretched to any size in nine pieces: the corners keep their size, the edges stretch
// along one axis and the middle along both (panels, buttons and field backgrounds).
#include <string>

#include "engine/node.h"

namespace eng {

class Texture;

class NineSlice : public Node {
public:
    // None when the image cannot be loaded. The content size starts as the image size.
    static NineSlice* create(const std::string& file);
    static NineSlice* createWithTexture(Texture* tex);
    ~NineSlice() override;

    // Image pixels kept unscaled at each side; by default a third of the image.
    void setInsets(float left, float right, float top, float bottom);
    Texture* texture() const { return texture_; }

    void draw(Renderer& r, const Affine& toWorld) override;

protected:
    NineSlice() = default;

    Texture* texture_ = nullptr;
    float left_ = 0, right_ = 0, top_ = 0, bottom_ = 0;
};

}  // namespace eng
