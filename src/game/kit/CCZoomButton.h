#pragma once
// A wide button: a body and a tail (each with a pressed twin), an icon at
// its left and a left-aligned shadowed label, drawn around (midX, 480 -
// midY) of its frame. Invisible until `afterTime` has passed, it then zooms
// in through 0, 0.1 ... 1.2 and settles at 1; it takes touches only once
// the zoom has settled at exactly 1.
#include <memory>
#include <string>

#include "kit/KitButton.h"

class CCLabelFX;

class CCZoomButton : public KitButton {
 public:
  // initWithTarget:selector:textureName:tailTextureName:selTextureName:tailSelTextureName:
  // iconTextureName:textName:position:afterTime: (base names)
  CCZoomButton(Callback action, const std::string& textureName, const std::string& tailTextureName,
               const std::string& selTextureName, const std::string& tailSelTextureName,
               const std::string& iconTextureName, const std::string& textName, engine::Vec2 position, float afterTime);
  std::string className() const override { return "CCZoomButton"; }

  bool touchBegan(engine::Touch& touch) override;
  void touchMoved(engine::Touch& touch) override;
  void touchEnded(engine::Touch& touch) override;
  void draw(engine::RenderDevice& device) override;

  engine::Sprite* tail() const { return mSpriteTail.get(); }
  CCLabelFX* label() const { return mButtonLabel.get(); }

 private:
  bool ready() const { return mfZoomScale == 1.0f && !mbStartZoom; }

  std::shared_ptr<engine::Sprite> mSprite, mSpriteTail, mSelSprite, mSelSpriteTail, mIconSprite;
  std::shared_ptr<CCLabelFX> mButtonLabel;
};
