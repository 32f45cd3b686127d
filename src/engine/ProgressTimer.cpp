/*
 * Shows part of a sprite as a bar or a radial sweep. The sprite is not added as a child; it
 * supplies the quad, texture, colour and blend function. Changes to the sprite, percentage, type
 * or midpoint go through updateShape(), which describes the visible part in unit-square
 * coordinates and has addVertex() map them onto the sprite's quad. draw() only submits the stored
 * vertices, so a quad whose geometry changes later is not picked up until the next updateShape().
 */
#include "engine/ProgressTimer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/RenderDevice.h"

namespace engine {
namespace {
constexpr float kTwoPi = 2 * kPi;

// Clockwise angle from straight up of the direction d, in [0, 2pi).
float clockwiseAngle(Vec2 d) {
  // Passing x before y measures from straight up, clockwise: (1, 0) gives a quarter turn, and (-1,
  // 0) gives minus a quarter, wrapped to three quarters.
  float a = std::atan2(d.x, d.y);
  return a < 0 ? a + kTwoPi : a;
}

// Where the ray from m along d leaves the unit square.
Vec2 boundaryPoint(Vec2 m, Vec2 d) {
  // Takes the nearest of the edges the ray faces; components near zero are skipped to avoid
  // dividing by them. From (0.5, 0.5) along (1, 0), t is 0.5 and the exit is (1, 0.5).
  float t = 1e9f;
  if (d.x > 1e-6f) t = std::min(t, (1 - m.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, -m.x / d.x);
  if (d.y > 1e-6f) t = std::min(t, (1 - m.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, -m.y / d.y);
  Vec2 p(m.x + d.x * t, m.y + d.y * t);
  return Vec2(std::clamp(p.x, 0.f, 1.f), std::clamp(p.y, 0.f, 1.f));
}
}  // namespace

std::shared_ptr<ProgressTimer> ProgressTimer::create(const std::string& file) {
  return std::make_shared<ProgressTimer>(Sprite::create(file));
}

std::shared_ptr<ProgressTimer> ProgressTimer::create(SpritePtr sprite) {
  return std::make_shared<ProgressTimer>(std::move(sprite));
}

ProgressTimer::ProgressTimer(SpritePtr sprite) {
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setSprite(std::move(sprite));
}

void ProgressTimer::setSprite(SpritePtr s) {
  sprite_ = std::move(s);
  setContentSize(sprite_ ? sprite_->getContentSize() : Size());
  updateShape();
}

void ProgressTimer::setPercentage(float p) {
  // NaN needs its own test because clamp would let it through.
  float c = std::isnan(p) ? 0.f : std::clamp(p, 0.f, 100.f);
  if (c == percentage_) return;
  percentage_ = c;
  updateShape();
}

void ProgressTimer::setType(ProgressTimerType t) {
  if (t == type_) return;
  type_ = t;
  updateShape();
}

void ProgressTimer::setMidpoint(Vec2 m) {
  // boundaryPoint() relies on the midpoint lying inside the unit square.
  midpoint_ = Vec2(std::clamp(m.x, 0.f, 1.f), std::clamp(m.y, 0.f, 1.f));
  updateShape();
}

void ProgressTimer::setColor(Color3B c) {
  Node::setColor(c);
  // draw() reads the colour from the sprite's quad, so no reshaping is needed.
  if (sprite_) sprite_->setColor(c);
}

void ProgressTimer::setOpacity(uint8_t o) {
  Node::setOpacity(o);
  if (sprite_) sprite_->setOpacity(o);
}

void ProgressTimer::addVertex(Vec2 u) {
  // The sprite's quad is bottom-left, bottom-right, top-left, top-right; its
  // corners span an affine map from the unit square (rotated frames too).
  const auto& q = sprite_->quad();
  // The same weights serve positions and texture coordinates, so the picture is cut off, not
  // squeezed. On an upright quad from (0, 0) to (80, 40), u = (0.25, 1) lands at (20, 40).
  auto lerp = [&](const float* a) {
    float x = a[0] + u.x * (a[2] - a[0]) + u.y * (a[4] - a[0]);
    float y = a[1] + u.x * (a[3] - a[1]) + u.y * (a[5] - a[1]);
    return Vec2(x, y);
  };
  Vec2 p = lerp(q.positions), t = lerp(q.texCoords);
  positions_.push_back(p.x);
  positions_.push_back(p.y);
  texCoords_.push_back(t.x);
  texCoords_.push_back(t.y);
}

void ProgressTimer::updateShape() {
  positions_.clear();
  texCoords_.clear();
  if (!sprite_ || percentage_ <= 0) return;
  float f = percentage_ / 100.f;
  switch (type_) {
    case ProgressTimerType::HorizontalBarLR:
      addVertex({0, 0}), addVertex({f, 0}), addVertex({0, 1}), addVertex({f, 1});
      return;
    case ProgressTimerType::HorizontalBarRL:
      // At 25 percent f is 0.25, so the strip covers x from 0.75 to 1.
      addVertex({1 - f, 0}), addVertex({1, 0}), addVertex({1 - f, 1}), addVertex({1, 1});
      return;
    case ProgressTimerType::VerticalBarBT:
      addVertex({0, 0}), addVertex({1, 0}), addVertex({0, f}), addVertex({1, f});
      return;
    case ProgressTimerType::VerticalBarTB:
      addVertex({0, 1 - f}), addVertex({1, 1 - f}), addVertex({0, 1}), addVertex({1, 1});
      return;
    case ProgressTimerType::RadialCW:
    case ProgressTimerType::RadialCCW: break;
  }
  // A fan around the midpoint from 12 o'clock, through the corners it sweeps
  // past. Counter-clockwise is the clockwise sweep with x mirrored.
  float sx = type_ == ProgressTimerType::RadialCW ? 1.f : -1.f;
  Vec2 m = midpoint_;
  float sweep = f * kTwoPi;
  auto direction = [&](float a) { return Vec2(sx * std::sin(a), std::cos(a)); };
  addVertex(m);
  addVertex(boundaryPoint(m, direction(0)));
  struct Corner {
    float angle;
    Vec2 p;
  };
  std::vector<Corner> corners;
  // At 50 percent clockwise from the centre, the sweep passes (1, 1) and (1, 0), and the fan ends
  // at (0.5, 0).
  for (Vec2 c : {Vec2(1, 1), Vec2(1, 0), Vec2(0, 0), Vec2(0, 1)}) {
    Vec2 d = c - m;
    float a = clockwiseAngle(Vec2(sx * d.x, d.y));
    // A corner at angle 0 is either the start point already added or the midpoint itself, so it is
    // left out.
    if (a > 1e-6f && a < sweep) corners.push_back({a, c});
  }
  // The list above runs clockwise from the top right; mirroring or a midpoint on an edge can
  // change the order of the angles, and a fan needs them rising.
  std::sort(corners.begin(), corners.end(), [](const Corner& a, const Corner& b) { return a.angle < b.angle; });
  for (const auto& c : corners) addVertex(c.p);
  addVertex(boundaryPoint(m, direction(std::min(sweep, kTwoPi))));
}

void ProgressTimer::draw(RenderDevice& device) {
  if (!sprite_ || positions_.empty()) return;
  const auto& tex = sprite_->getTexture();
  device.bindTexture(tex ? tex->getName() : 0);
  // The blend function is put back after drawing; the bound texture and colour stay as set here.
  BlendFunc before = device.blendFunc();
  BlendFunc bf = sprite_->getBlendFunc();
  device.setBlendEnabled(true);
  device.setBlendFunc(bf);
  const uint8_t* c = sprite_->quad().colors;
  device.setColor(Color4F{c[0] / 255.f, c[1] / 255.f, c[2] / 255.f, c[3] / 255.f});
  VertexArrays a;
  a.positions = positions_.data();
  a.texCoords = tex ? texCoords_.data() : nullptr;
  int count = static_cast<int>(positions_.size() / 2);
  // The primitive must match the vertex order from updateShape(): a fan for radial types, a
  // four-vertex strip for bars.
  device.drawArrays(isRadial() ? Primitive::TriangleFan : Primitive::TriangleStrip, a, 0, count);
  if (!(before == bf)) device.setBlendFunc(before);
}

void ProgressTimer::report(nlohmann::json& out) const {
  Node::report(out);
  out["percentage"] = percentage_;
}

}  // namespace engine
