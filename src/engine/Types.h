/*
 * Plain value types for geometry, colour, blending and 2D transforms, with no state shared between
 * them. Rect is built from a Vec2 origin and a Size, and AffineTransform maps Vec2 points and
 * exports itself as a GL matrix. Equality compares the members exactly, without a tolerance for
 * float rounding.
 */
#pragma once
// Points, sizes, rectangles and colours of the engine: floats in engine
// points, origin bottom-left.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr bool operator==(const Vec2& o) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
  // Enough for comparing distances, and it saves the square root.
  float lengthSquared() const { return x * x + y * y; }
  float distance(Vec2 o) const { return (*this - o).length(); }
  float dot(Vec2 o) const { return x * o.x + y * o.y; }
  // A zero vector stays zero here instead of dividing by 0 and yielding NaN.
  Vec2 normalized() const {
    float l = length();
    return l > 0 ? Vec2{x / l, y / l} : Vec2{};
  }
};

struct Size {
  float width = 0, height = 0;
  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}
  constexpr bool operator==(const Size& o) const = default;
};

struct Rect {
  Vec2 origin;
  Size size;
  constexpr Rect() = default;
  constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
  constexpr bool operator==(const Rect& o) const = default;
  float minX() const { return origin.x; }
  float maxX() const { return origin.x + size.width; }
  float midX() const { return origin.x + size.width / 2; }
  float minY() const { return origin.y; }
  float maxY() const { return origin.y + size.height; }
  float midY() const { return origin.y + size.height / 2; }
  // All four edges count as inside: a rectangle at 0,0 of size 10 x 10 contains the point (10,
  // 10). A negative width or height contains nothing, since the minimum then lies above the
  // maximum.
  bool containsPoint(Vec2 p) const { return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY(); }
  // Rectangles that merely touch also intersect: spans 0..10 and 10..20 on one axis meet at 10.
  bool intersects(const Rect& o) const {
    return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
  }
};

struct Color3B {
  uint8_t r = 255, g = 255, b = 255;
  constexpr bool operator==(const Color3B& o) const = default;
};

struct Color4B {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr bool operator==(const Color4B& o) const = default;
};

struct Color4F {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color4F& o) const = default;
  // Maps bytes 0..255 to 0..1, so 255 gives exactly 1 and 51 gives 0.2.
  static constexpr Color4F from(Color3B c, uint8_t opacity = 255) {
    return {c.r / 255.f, c.g / 255.f, c.b / 255.f, opacity / 255.f};
  }
  static constexpr Color4F from(Color4B c) { return {c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f}; }
};

// GL blend factors as their GL ES 1.1 enum values, so drawing code can name
// them as it would with GL (GL_ONE = 1, GL_SRC_ALPHA = 0x0302, ...).
struct BlendFunc {
  uint32_t src = 1;       // GL_ONE
  uint32_t dst = 0x0303;  // GL_ONE_MINUS_SRC_ALPHA
  constexpr bool operator==(const BlendFunc& o) const = default;
};
inline constexpr uint32_t kGL_ZERO = 0, kGL_ONE = 1, kGL_SRC_COLOR = 0x0300, kGL_ONE_MINUS_SRC_COLOR = 0x0301,
                          kGL_SRC_ALPHA = 0x0302, kGL_ONE_MINUS_SRC_ALPHA = 0x0303, kGL_DST_ALPHA = 0x0304,
                          kGL_ONE_MINUS_DST_ALPHA = 0x0305, kGL_DST_COLOR = 0x0306, kGL_ONE_MINUS_DST_COLOR = 0x0307;
// For colours already multiplied by their alpha, so the source is added as it is. kBlendAlpha
// below does that multiplication while blending; using it on premultiplied colours would apply
// alpha twice and darken soft edges.
inline constexpr BlendFunc kBlendPremultiplied{kGL_ONE, kGL_ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc kBlendAlpha{kGL_SRC_ALPHA, kGL_ONE_MINUS_SRC_ALPHA};
// The destination keeps its full weight, so drawing can only brighten what is there.
inline constexpr BlendFunc kBlendAdditive{kGL_SRC_ALPHA, kGL_ONE};

// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  static constexpr AffineTransform identity() { return {}; }
  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // this * o: apply o first, then this.
  AffineTransform concat(const AffineTransform& o) const {
    // The order matters: a move by 10 concat a scale by 2 takes x = 1 to 12, while the scale
    // concat the move takes it to 22.
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  AffineTransform inverse() const {
    float det = a * d - b * c;
    // A transform that flattens the plane has no inverse; identity is returned, so callers get no
    // sign of it.
    if (det == 0) return identity();
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The translation is undone through the inverted matrix: for scale 2 and tx 10, ia is 0.5 and
    // the new tx is -5, which takes 12 back to 1.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  // Column-major 4x4 for glMultMatrixf.
  void toGL(float m[16]) const {
    // Each group of four is one column. The third column leaves z unchanged and the last holds the
    // translation.
    m[0] = a;
    m[1] = b;
    m[2] = 0;
    m[3] = 0;
    m[4] = c;
    m[5] = d;
    m[6] = 0;
    m[7] = 0;
    m[8] = 0;
    m[9] = 0;
    m[10] = 1;
    m[11] = 0;
    m[12] = tx;
    m[13] = ty;
    m[14] = 0;
    m[15] = 1;
  }
};

inline constexpr float kPi = 3.14159265358979323846f;
inline float degreesToRadians(float d) { return d * kPi / 180.0f; }
inline float radiansToDegrees(float r) { return r * 180.0f / kPi; }

}  // namespace engine
