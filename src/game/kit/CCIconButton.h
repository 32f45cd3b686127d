#pragma once
// A button of an up and a pressed image with an icon on top, all at
// (midX, 480 - midY) of its frame. It is invisible until `afterTime` has
// passed, then zooms in through 0, 0.2 ... 1.4 and settles at 1; the up
// image and the icon follow the zoom, the pressed image never does. It
// takes touches from the start.
#include <memory>
#include <string>

#include "kit/KitButton.h"

class CCIconButton : public KitButton {
 public:
  // initWithTarget:selector:textureId:selTextureId:iconTextureId:position:afterTime:
  CCIconButton(Callback action, int textureId, int selTextureId, int iconTextureId, engine::Vec2 position,
               float afterTime);
  // initWithTarget:selector:textureName:selTextureName:iconTextureName:position:afterTime: (base names)
  CCIconButton(Callback action, const std::string& textureName, const std::string& selTextureName,
               const std::string& iconTextureName, engine::Vec2 position, float afterTime);
  std::string className() const override { return "CCIconButton"; }

  void replaceTextureId(int slot);
  const std::shared_ptr<engine::Sprite>& mSprite() const { return _mSprite; }
  void setMSprite(std::shared_ptr<engine::Sprite> s) { _mSprite = std::move(s); }
  const std::shared_ptr<engine::Sprite>& mSelSprite() const { return _mSelSprite; }
  void setMSelSprite(std::shared_ptr<engine::Sprite> s) { _mSelSprite = std::move(s); }
  const std::shared_ptr<engine::Sprite>& mIconSprite() const { return _mIconSprite; }
  void setMIconSprite(std::shared_ptr<engine::Sprite> s) { _mIconSprite = std::move(s); }

  void draw(engine::RenderDevice& device) override;

 private:
  void build(engine::Vec2 position, float afterTime);

  std::shared_ptr<engine::Sprite> _mSprite, _mSelSprite, _mIconSprite;
  int mReplaceTextureId = 0;
  bool bNeedReplace = false;
};
