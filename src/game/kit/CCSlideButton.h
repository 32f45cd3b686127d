#pragma once
// A slide control: a track and a fill image, a value 0..1 (0.5 at first)
// from the touch's x across the frame, and a title in the button kit's
// bitmap font. It fires on every move inside and on a release inside; the
// fill shows from the left as far as the value.
#include <memory>
#include <string>

#include "kit/KitButton.h"

class CCSlideButton : public KitButton {
 public:
  // initWithTarget:selector:textureName:textureProgress:title:position: (base names)
  CCSlideButton(Callback action, const std::string& textureName, const std::string& textureProgress,
                const std::string& title, engine::Vec2 position);
  std::string className() const override { return "CCSlideButton"; }

  // (x - frame x) / frame width, within 0..1.
  float calcSelectedSegment(engine::Vec2 viewPoint) const;
  float value() const { return _value; }
  void setValue(float v) { _value = v; }
  const std::shared_ptr<engine::Sprite>& mSpriteBack() const { return mSpriteBack_; }
  void setMSpriteBack(std::shared_ptr<engine::Sprite> s) { mSpriteBack_ = std::move(s); }
  const std::shared_ptr<engine::Sprite>& mSprite() const { return mSprite_; }
  void setMSprite(std::shared_ptr<engine::Sprite> s) { mSprite_ = std::move(s); }
  const std::string& mTitle() const { return mTitle_; }
  void setMTitle(const std::string& t) { mTitle_ = t; }
  // The fill sprite of the last draw.
  engine::Sprite* lastFill() const { return lastFill_.get(); }

  bool touchBegan(engine::Touch& touch) override;
  void touchMoved(engine::Touch& touch) override;
  void touchEnded(engine::Touch& touch) override;
  // Back to up, even while hidden.
  void touchCancelled(engine::Touch& touch) override;
  void draw(engine::RenderDevice& device) override;

 private:
  std::shared_ptr<engine::Sprite> mSpriteBack_, mSprite_, lastFill_;
  std::string mTitle_;
  float _value = 0.5f;
};
