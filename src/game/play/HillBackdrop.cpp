#include "play/HillBackdrop.h"

#include <algorithm>
#include <initializer_list>

#include "engine/RenderDevice.h"

namespace {
using engine::Vec2;

// A convex polygon of a few vertices, on the stack: the sky is cut into a
// few hundred of them every frame, on the thread that feeds the renderer.
struct Poly {
  // Five corners and one more per cut of the four; room to spare for the
  // slightly concave steps that rounding can make.
  static constexpr size_t kMax = 32;
  Vec2 v[kMax];
  size_t n = 0;
  Poly(std::initializer_list<Vec2> points) {
    for (Vec2 p : points)
      if (n < kMax) v[n++] = p;
  }
  Poly() = default;
};

// A convex polygon cut to one side of a line; `inside` and `cross` give the
// side and the crossing point of an edge.
template <class Inside, class Cross>
Poly clip(const Poly& poly, Inside inside, Cross cross) {
  Poly out;
  for (size_t i = 0; i < poly.n; ++i) {
    const Vec2 a = poly.v[i], b = poly.v[(i + 1) % poly.n];
    const bool aIn = inside(a), bIn = inside(b);
    if (aIn && out.n < Poly::kMax) out.v[out.n++] = a;
    if (aIn != bIn && out.n < Poly::kMax) out.v[out.n++] = cross(a, b);
  }
  return out;
}

Poly clipX(const Poly& poly, float x, bool keepAbove) {
  return clip(
      poly, [&](Vec2 p) { return keepAbove ? p.x >= x : p.x <= x; },
      [&](Vec2 a, Vec2 b) { return Vec2(x, a.y + (b.y - a.y) * ((x - a.x) / (b.x - a.x))); });
}

Poly clipY(const Poly& poly, float y, bool keepAbove) {
  return clip(
      poly, [&](Vec2 p) { return keepAbove ? p.y >= y : p.y <= y; },
      [&](Vec2 a, Vec2 b) { return Vec2(a.x + (b.x - a.x) * ((y - a.y) / (b.y - a.y)), y); });
}

// The polygon within the rectangle, fanned into triangles.
void addClipped(const Poly& shape, float x0, float x1, float y0, float y1, std::vector<Vec2>& out) {
  const Poly poly = clipY(clipY(clipX(clipX(shape, x0, true), x1, false), y0, true), y1, false);
  for (size_t i = 1; i + 1 < poly.n; ++i) {
    out.push_back(poly.v[0]);
    out.push_back(poly.v[i]);
    out.push_back(poly.v[i + 1]);
  }
}
}  // namespace

void HillBackdrop::uncovered(const std::vector<Step>& steps, float x0, float x1, float y0, float y1,
                             std::vector<Vec2>& triangles) {
  if (!(x0 < x1) || !(y0 < y1)) return;
  if (steps.empty()) {
    addClipped({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, x0, x1, y0, y1, triangles);
    return;
  }
  // Above the highest point of the body in view, one rectangle: the sky
  // there is whole tiles for the rasterizer rather than thin columns, one
  // a step. The columns below reach up to it.
  float roof = y0;
  for (const Step& s : steps)
    if (s.topQ.x > x0 && s.topP.x < x1) roof = std::max({roof, s.cutP.y, s.cutMid.y, s.cutQ.y});
  if (roof < y1) {
    addClipped({{x0, roof}, {x1, roof}, {x1, y1}, {x0, y1}}, x0, x1, y0, y1, triangles);
    y1 = roof;
    if (!(y0 < y1)) return;
  }
  // Left and right of the band: the whole height.
  const float left = steps.front().topP.x, right = steps.back().topQ.x;
  if (x0 < left) addClipped({{x0, y0}, {left, y0}, {left, y1}, {x0, y1}}, x0, x1, y0, y1, triangles);
  if (right < x1) addClipped({{right, y0}, {x1, y0}, {x1, y1}, {right, y1}}, x0, x1, y0, y1, triangles);
  for (size_t i = 1; i < steps.size(); ++i) {
    const float gap0 = steps[i - 1].topQ.x, gap1 = steps[i].topP.x;
    if (gap0 < gap1) addClipped({{gap0, y0}, {gap1, y0}, {gap1, y1}, {gap0, y1}}, x0, x1, y0, y1, triangles);
  }
  for (const Step& s : steps) {
    if (s.topQ.x <= x0 || s.topP.x >= x1) continue;
    // Above the body, from its top edge up past the rectangle (then cut to it).
    const float top = std::max({y1, s.cutP.y, s.cutMid.y, s.cutQ.y}) + 1;
    addClipped({s.cutP, s.cutMid, s.cutQ, {s.topQ.x, top}, {s.topP.x, top}}, x0, x1, y0, y1, triangles);
    // Below the band, where the band ends above the rectangle's bottom.
    const float bottom = std::min({y0, s.bottomP.y, s.bottomQ.y}) - 1;
    if (s.bottomP.y > y0 || s.bottomQ.y > y0)
      addClipped({{s.bottomP.x, bottom}, {s.bottomQ.x, bottom}, s.bottomQ, s.bottomP}, x0, x1, y0, y1, triangles);
  }
}

bool HillBackdrop::draw(engine::RenderDevice& device, const engine::Sprite& sky,
                        const engine::AffineTransform& spriteToHere, const std::vector<Step>& steps) {
  const engine::TexturePtr& texture = sky.getTexture();
  const engine::AffineTransform& m = spriteToHere;
  if (!texture || m.b != 0 || m.c != 0 || m.a == 0 || m.d == 0 || sky.isTextureRectRotated()) return false;
  const engine::Sprite::Quad& q = sky.quad();
  const float* p = q.positions;  // bottom-left, bottom-right, top-left, top-right
  const float* t = q.texCoords;
  if (p[2] == p[0] || p[5] == p[1]) return true;  // nothing to show
  // The sprite's rectangle here (the transform only scales and moves).
  const Vec2 c0 = m.apply({p[0], p[1]}), c1 = m.apply({p[6], p[7]});
  // Kept from frame to frame: the same few hundred vertices each time.
  static thread_local std::vector<Vec2> tri;
  static thread_local std::vector<float> uv;
  tri.clear();
  uncovered(steps, std::min(c0.x, c1.x), std::max(c0.x, c1.x), std::min(c0.y, c1.y), std::max(c0.y, c1.y), tri);
  if (tri.empty()) return true;

  // Texture coordinates follow the sprite's own: linear along each axis.
  const engine::AffineTransform back = m.inverse();
  uv.resize(tri.size() * 2);
  for (size_t i = 0; i < tri.size(); ++i) {
    const Vec2 local = back.apply(tri[i]);
    uv[i * 2] = t[0] + (local.x - p[0]) / (p[2] - p[0]) * (t[2] - t[0]);
    uv[i * 2 + 1] = t[1] + (local.y - p[1]) / (p[5] - p[1]) * (t[5] - t[1]);
  }
  const uint8_t* col = q.colors;
  const bool opaque = sky.isOpaquePicture() && sky.getOpacity() == 255 &&
                      sky.getBlendFunc() == engine::kBlendPremultiplied;
  const engine::BlendFunc saved = device.blendFunc();
  device.bindTexture(texture->getName());
  device.setColor({col[0] / 255.f, col[1] / 255.f, col[2] / 255.f, col[3] / 255.f});
  device.setBlendEnabled(!opaque);
  device.setBlendFunc(sky.getBlendFunc());
  engine::VertexArrays a;
  a.positions = &tri[0].x;
  a.texCoords = uv.data();
  device.drawArrays(engine::Primitive::Triangles, a, 0, static_cast<int>(tri.size()));
  device.setBlendEnabled(true);
  device.setBlendFunc(saved);
  return true;
}
