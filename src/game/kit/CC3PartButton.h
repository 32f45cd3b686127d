#pragma once
// A button of three pieces (left end, middle stretched by mfMidPartScale,
// right end), each with a pressed twin, and a shadowed label; drawn with
// y = 480 - midY of its frame. The ends overlap the middle by 2 points.
#include <memory>
#include <string>

#include "kit/KitButton.h"

class CCLabelFX;

class CC3PartButton : public KitButton {
 public:
  // initWithTarget:selector:textureName:textureMidName:textureTailName:selTextureName:
  // selTextureMidName:selTextureTailName:fMidPartScale:text:position: (base names)
  CC3PartButton(Callback action, const std::string& textureName, const std::string& textureMidName,
                const std::string& textureTailName, const std::string& selTextureName,
                const std::string& selTextureMidName, const std::string& selTextureTailName, float fMidPartScale,
                const std::string& text, engine::Vec2 position);
  std::string className() const override { return "CC3PartButton"; }
  void draw(engine::RenderDevice& device) override;

  engine::Sprite* head() const { return mSpriteHead.get(); }
  engine::Sprite* mid() const { return mSpriteMid.get(); }
  engine::Sprite* tail() const { return mSpriteTail.get(); }
  CCLabelFX* label() const { return mButtonLabel.get(); }

 private:
  void drawPieces(engine::RenderDevice& device, engine::Sprite* head, engine::Sprite* mid, engine::Sprite* tail);

  std::shared_ptr<engine::Sprite> mSpriteHead, mSpriteMid, mSpriteTail;
  std::shared_ptr<engine::Sprite> mSelSpriteHead, mSelSpriteMid, mSelSpriteTail;
  float mfMidPartScale = 1;
  std::shared_ptr<CCLabelFX> mButtonLabel;
};
