#pragma once
// A button of an up and a pressed image with a shadowed text label under
// its middle; drawn with y = 320 - midY of its frame. The slot form's
// images come from the resource manager's slot (always empty, so it draws
// nothing and takes no touch) and its position is laid onto the pad.
#include <memory>
#include <string>

#include "kit/KitButton.h"

class CCLabelFX;

class CCButton : public KitButton {
 public:
  // initWithTarget:selector:textureId:selTextureId:text:position:
  CCButton(Callback action, int textureId, int selTextureId, const std::string& text, engine::Vec2 position);
  // initWithTarget:selector:textureName:selTextureName:text:position: (base names)
  CCButton(Callback action, const std::string& textureName, const std::string& selTextureName, const std::string& text,
           engine::Vec2 position);
  std::string className() const override { return "CCButton"; }

  // At the next draw, after drawing, the up image becomes that slot's sprite.
  void replaceTextureId(int slot);
  const std::shared_ptr<engine::Sprite>& mSprite() const { return _mSprite; }
  void setMSprite(std::shared_ptr<engine::Sprite> s) { _mSprite = std::move(s); }
  const std::shared_ptr<engine::Sprite>& mSelSprite() const { return _mSelSprite; }
  void setMSelSprite(std::shared_ptr<engine::Sprite> s) { _mSelSprite = std::move(s); }
  CCLabelFX* label() const { return mButtonLabel.get(); }

  void draw(engine::RenderDevice& device) override;

 private:
  void build(engine::Vec2 position, const std::string& text, float fontSize);

  std::shared_ptr<engine::Sprite> _mSprite, _mSelSprite;
  std::shared_ptr<CCLabelFX> mButtonLabel;
  int mReplaceTextureId = 0;
  bool bNeedReplace = false;
};
