#include "play/HudPlate.h"

#include <cmath>
#include <vector>

#include "engine/DrawingPrimitives.h"
#include "engine/RenderDevice.h"

namespace {
// White text over the plate reads at 4.5:1 or better even where the plate
// lies over pure white.
constexpr engine::Color4F kPlate{0.04f, 0.07f, 0.2f, 0.66f};
constexpr int kCornerSteps = 6;
}  // namespace

void HudPlate::addTo(engine::Node& label) { label.addChild(std::make_shared<HudPlate>(), -1); }

void HudPlate::draw(engine::RenderDevice& device) {
  const engine::Node* label = getParent();
  if (!label) return;
  const engine::Size s = label->getContentSize();
  if (s.width <= 0 || s.height <= 0) return;
  // The label's box already holds the line's leading above and below the
  // glyphs; the plate widens it a little at the sides.
  const float r = s.height * 0.4f, padX = s.height * 0.25f;
  const float x0 = -padX, x1 = s.width + padX, y0 = 0, y1 = s.height;
  std::vector<engine::Vec2> outline;
  const engine::Vec2 corners[4] = {{x1 - r, y1 - r}, {x0 + r, y1 - r}, {x0 + r, y0 + r}, {x1 - r, y0 + r}};
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i <= kCornerSteps; ++i) {
      const float a = (c + static_cast<float>(i) / kCornerSteps) * engine::kPi / 2;
      outline.push_back({corners[c].x + r * std::cos(a), corners[c].y + r * std::sin(a)});
    }
  const engine::BlendFunc before = device.blendFunc();
  device.setBlendFunc(engine::kBlendPremultiplied);
  const float a = kPlate.a;
  device.setColor({kPlate.r * a, kPlate.g * a, kPlate.b * a, a});
  device.bindTexture(0);
  engine::drawPoly(device, outline, true, true);
  device.setColor({1, 1, 1, 1});
  device.setBlendFunc(before);
}
