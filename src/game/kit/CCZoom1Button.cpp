/*
 * Draws the up image at the current zoom scale, or the pressed image while a finger is on it, and
 * lets the base class's zoom advance one step per draw.
 */
#include "kit/CCZoom1Button.h"

#include "kit/ResourceManager.h"

CCZoom1Button::CCZoom1Button(Callback action, const std::string& textureName, const std::string& selTextureName,
                             engine::Vec2 position, float afterTime)
    : KitButton(std::move(action)) {
  mSprite_ = resManager->getTextureWithName(textureName);
  mSelSprite_ = resManager->getTextureWithName(selTextureName);
  mFrame = engine::Rect(position, mSprite_ ? mSprite_->getContentSize() : engine::Size{});
  startZoomTimer(afterTime);
}

void CCZoom1Button::draw(engine::RenderDevice& device) {
  // Taken before advanceZoom() changes it, so the scale set and the visibility test below use the
  // same value.
  const float shown = mfZoomScale;
  if (mSprite_) mSprite_->setScale(shown);
  advanceZoom(0.1f, 1.2f, false);
  const engine::Vec2 at{mFrame.midX(), 480 - mFrame.midY()};
  if (state == 1) {
    if (shown > 0) drawAt(device, mSprite_.get(), at);
  } else {
    drawAt(device, mSelSprite_.get(), at);
  }
  checkZoomTimer();
}
