#pragma once
// A button of one image with a title in the button kit's bitmap font, both
// at 0.9 while pressed; a release inside plays the click after the action.
// Drawn with y = 320 - midY of its frame.
#include <memory>
#include <string>

#include "kit/KitButton.h"

class CCTinyButton : public KitButton {
 public:
  static constexpr const char* kClick = "UI_Button_1.mp3";
  // initWithTarget:selector:textureId:text:position:
  CCTinyButton(Callback action, int textureId, const std::string& text, engine::Vec2 position);
  // initWithTarget:selector:textureName:text:position: (base name)
  CCTinyButton(Callback action, const std::string& textureName, const std::string& text, engine::Vec2 position);
  std::string className() const override { return "CCTinyButton"; }

  const std::shared_ptr<engine::Sprite>& mSprite() const { return _mSprite; }
  void setMSprite(std::shared_ptr<engine::Sprite> s) { _mSprite = std::move(s); }
  const std::string& mStrTitle() const { return mStrTitle_; }
  void setMStrTitle(const std::string& t) { mStrTitle_ = t; }

  void draw(engine::RenderDevice& device) override;

 protected:
  void afterAction() override;

 private:
  std::shared_ptr<engine::Sprite> _mSprite;
  std::string mStrTitle_;
};
