#pragma once
// A layer filled with one colour at an opacity, drawn as one quad.
#include <memory>

#include "engine/Layer.h"

namespace engine {

class LayerColor : public Layer {
 public:
  static std::shared_ptr<LayerColor> create(Color4B color);
  static std::shared_ptr<LayerColor> create(Color4B color, float width, float height);
  // The window's size when no size is given.
  explicit LayerColor(Color4B color = {0, 0, 0, 0});
  LayerColor(Color4B color, float width, float height);
  std::string className() const override { return "LayerColor"; }

  void changeWidth(float w);
  void changeHeight(float h);
  void changeWidthAndHeight(float w, float h);

  void setBlendFunc(BlendFunc f) { blendFunc_ = f; }
  BlendFunc getBlendFunc() const { return blendFunc_; }
  bool coversScreen(const AffineTransform& toWorld, const Rect& screen) const override;
  bool drawsOpaque() const;

  void draw(RenderDevice& device) override;

 protected:
  BlendFunc blendFunc_ = kBlendAlpha;
};

using LayerColorPtr = std::shared_ptr<LayerColor>;

}  // namespace engine
