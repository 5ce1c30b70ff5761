#pragma once
// Plain value types shared by the whole engine: vectors, sizes, rectangles, colours, transforms.
#include <climits>
#include <cmath>
#include <cstdint>

namespace eng {

struct Vec2 {
    float x = 0, y = 0;
    Vec2() = default;
    Vec2(float x_, float y_) : x(x_), y(y_) {}
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    bool operator==(Vec2 o) const { return x == o.x && y == o.y; }
    bool operator!=(Vec2 o) const { return !(*this == o); }
    float length() const { return std::sqrt(x * x + y * y); }
    Vec2 normalized() const {
        float l = length();
        return l > 0 ? Vec2{x / l, y / l} : Vec2{};
    }
};

struct Size {
    float width = 0, height = 0;
    Size() = default;
    Size(float w, float h) : width(w), height(h) {}
    bool operator==(Size o) const { return width == o.width && height == o.height; }
};

struct Rect {
    Vec2 origin;
    Size size;
    Rect() = default;
    Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    float minX() const { return origin.x; }
    float minY() const { return origin.y; }
    float maxX() const { return origin.x + size.width; }
    float maxY() const { return origin.y + size.height; }
    bool containsPoint(Vec2 p) const { return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY(); }
    Rect unionWith(const Rect& o) const;
    bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    Color3B() = default;
    Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    bool operator==(Color3B o) const { return r == o.r && g == o.g && b == o.b; }
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    Color4B() = default;
    Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
};

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    Color4F() = default;
    Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
};

// Blend factors are the graphics library's numeric constants (GL_ONE = 1, GL_SRC_ALPHA = 0x302 ...).
struct BlendFunc {
    uint32_t src = 1;
    uint32_t dst = 0x0303;
    bool operator==(BlendFunc o) const { return src == o.src && dst == o.dst; }
    bool operator!=(BlendFunc o) const { return !(*this == o); }
    static BlendFunc alphaPremultiplied() { return {1, 0x0303}; }
    static BlendFunc alphaNonPremultiplied() { return {0x0302, 0x0303}; }
    static BlendFunc additive() { return {0x0302, 1}; }
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // This (parent) after local (child). Inline: every node of every frame takes one.
    Affine operator*(const Affine& l) const {
        Affine r;
        r.a = a * l.a + c * l.b;
        r.b = b * l.a + d * l.b;
        r.c = a * l.c + c * l.d;
        r.d = b * l.c + d * l.d;
        r.tx = a * l.tx + c * l.ty + tx;
        r.ty = b * l.tx + d * l.ty + ty;
        return r;
    }
    Affine inverse() const;
    Rect applyToRect(const Rect& r) const;  // axis-aligned box enclosing the transformed rectangle
};

// a + b, stopping at the ends of the int range instead of overflowing (draw orders from content).
inline int addSaturated(int a, int b) {
    long long sum = static_cast<long long>(a) + b;
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}

// a * b, stopping at the ends of the int range instead of overflowing (rewards from content).
inline int mulSaturated(int a, int b) {
    long long product = static_cast<long long>(a) * b;
    return product > INT_MAX ? INT_MAX : product < INT_MIN ? INT_MIN : static_cast<int>(product);
}

}  // namespace eng
