#pragma once
// A button of an up and a pressed image at (midX, 480 - midY) of its frame.
// Invisible until `afterTime` has passed, it then zooms in through 0, 0.1
// ... 1.2 and settles at 1; the pressed image is never scaled. It takes
// touches from the start.
#include <memory>
#include <string>

#include "kit/KitButton.h"

class CCZoom1Button : public KitButton {
 public:
  // initWithTarget:selector:textureName:selTextureName:position:afterTime: (base names)
  CCZoom1Button(Callback action, const std::string& textureName, const std::string& selTextureName,
                engine::Vec2 position, float afterTime);
  std::string className() const override { return "CCZoom1Button"; }
  engine::Sprite* mSprite() const { return mSprite_.get(); }
  void draw(engine::RenderDevice& device) override;

 private:
  std::shared_ptr<engine::Sprite> mSprite_, mSelSprite_;
};
