/*
 * Fills the layer's rectangle with one colour, as a four-corner strip built afresh on each draw
 * from the node's content size, colour and opacity. drawsOpaque settles both whether draw may turn
 * blending off and whether coversScreen may report the layer as hiding what lies below it, so the
 * two stay in step. draw leaves the device with blending on and the blend function it found there.
 */
#include "engine/LayerColor.h"

#include "engine/RenderDevice.h"

namespace engine {

std::shared_ptr<LayerColor> LayerColor::create(Color4B color) { return std::make_shared<LayerColor>(color); }

std::shared_ptr<LayerColor> LayerColor::create(Color4B color, float width, float height) {
  return std::make_shared<LayerColor>(color, width, height);
}

LayerColor::LayerColor(Color4B color) {
  color_ = {color.r, color.g, color.b};
  opacity_ = color.a;
}

LayerColor::LayerColor(Color4B color, float width, float height) : LayerColor(color) {
  setContentSize({width, height});
}

void LayerColor::changeWidth(float w) { setContentSize({w, contentSize_.height}); }
void LayerColor::changeHeight(float h) { setContentSize({contentSize_.width, h}); }
void LayerColor::changeWidthAndHeight(float w, float h) { setContentSize({w, h}); }

// At full opacity the usual blendings leave the colour as it is.
bool LayerColor::drawsOpaque() const {
  return opacity_ == 255 && (blendFunc_ == kBlendAlpha || blendFunc_ == kBlendPremultiplied);
}

bool LayerColor::coversScreen(const AffineTransform& toWorld, const Rect& screen) const {
  // With b and c at zero the sides stay parallel to the axes, so two opposite corners describe the
  // box.
  if (!drawsOpaque() || toWorld.b != 0 || toWorld.c != 0) return false;
  return boxCovers(toWorld.apply({0, 0}), toWorld.apply({contentSize_.width, contentSize_.height}), screen);
}

void LayerColor::draw(RenderDevice& device) {
  const float w = contentSize_.width, h = contentSize_.height;
  // Strip order: the triangles are corners 0, 1, 2 and 1, 2, 3, which share a diagonal.
  const float positions[8] = {0, 0, w, 0, 0, h, w, h};
  uint8_t colors[16];
  for (int i = 0; i < 4; ++i) {
    colors[i * 4 + 0] = color_.r;
    colors[i * 4 + 1] = color_.g;
    colors[i * 4 + 2] = color_.b;
    colors[i * 4 + 3] = opacity_;
  }
  VertexArrays arrays;
  arrays.positions = positions;
  arrays.colorsUB = colors;
  const BlendFunc before = device.blendFunc();
  device.bindTexture(0);
  const bool opaque = drawsOpaque();
  device.setBlendEnabled(!opaque);
  device.setBlendFunc(blendFunc_);
  device.drawArrays(Primitive::TriangleStrip, arrays, 0, 4);
  if (opaque) device.setBlendEnabled(true);
  device.setBlendFunc(before);
}

}  // namespace engine
