/*
 * Turns touches into a value and draws a fill of matching width over a track. The touch handlers
 * set the value that draw reads to cut the fill from the progress image.
 */
#include "kit/CCSlideButton.h"

#include <algorithm>

#include "engine/LabelBMFont.h"
#include "engine/Touch.h"
#include "kit/ResourceManager.h"

CCSlideButton::CCSlideButton(Callback action, const std::string& textureName, const std::string& textureProgress,
                             const std::string& title, engine::Vec2 position)
    : KitButton(std::move(action)), mTitle_(title) {
  mSpriteBack_ = resManager->getTextureWithName(textureName);
  mSprite_ = resManager->getTextureWithName(textureProgress);
  mFrame = engine::Rect(position, mSprite_ ? mSprite_->getContentSize() : engine::Size{});
}

float CCSlideButton::calcSelectedSegment(engine::Vec2 p) const {
  // Avoids dividing by zero when the frame has no width, as when the fill image is missing.
  if (mFrame.size.width <= 0) return 0;
  // With the frame at x 40 and 200 wide, a touch at x 90 gives 0.25.
  return std::clamp((p.x - mFrame.origin.x) / mFrame.size.width, 0.0f, 1.0f);
}

bool CCSlideButton::touchBegan(engine::Touch& touch) {
  if (!visible_ || !inside(touch)) return false;
  state = 0;
  // The action does not run yet; the first move or the release inside reports the value.
  _value = calcSelectedSegment(touch.getLocationInView());
  return true;
}

void CCSlideButton::touchMoved(engine::Touch& touch) {
  if (!visible_ || !inside(touch)) return;
  state = 0;
  _value = calcSelectedSegment(touch.getLocationInView());
  invoke();
}

void CCSlideButton::touchEnded(engine::Touch& touch) {
  if (!visible_ || !inside(touch)) return;
  state = 1;
  _value = calcSelectedSegment(touch.getLocationInView());
  invoke();
}

void CCSlideButton::touchCancelled(engine::Touch&) { state = 1; }

void CCSlideButton::draw(engine::RenderDevice& device) {
  if (!mSprite_) return;
  const float y = 320 - mFrame.midY();
  drawAt(device, mSpriteBack_.get(), {mFrame.midX(), y});
  // A new piece of the fill each frame, as wide as the value.
  const float w = mFrame.size.width * _value;
  // The centre moves with the width so the left edge stays put: at 0.5 in a frame 200 wide, the
  // piece is 100 wide and centred 50 from the left.
  lastFill_ = engine::Sprite::createWithTexture(
      mSprite_->getTexture(), engine::Rect(mSprite_->getTextureRect().origin, {w, mFrame.size.height}));
  drawAt(device, lastFill_.get(), {mFrame.minX() + w / 2, y});
  if (const auto& label = resManager->shadowFont()) {
    // The label comes from the resource manager, so its text and place are set on each draw.
    label->setString(mTitle_);
    label->setPosition(mFrame.midX(), y - 5);
    label->visit(device);
  }
}
