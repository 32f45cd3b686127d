/*
 * Builds a two-image button and draws it with its label. Both constructors fetch their images
 * first and then call build, which sizes the frame from the up image. Each draw places the images
 * by that frame and, at its end, swaps the up image if a replacement is pending.
 */
#include "kit/CCButton.h"

#include "kit/CCLabelFX.h"
#include "kit/ResourceManager.h"

CCButton::CCButton(Callback action, int textureId, int selTextureId, const std::string& text, engine::Vec2 position)
    : KitButton(std::move(action)) {
  _mSprite = resManager->getTextureWithId(textureId);
  _mSelSprite = resManager->getTextureWithId(selTextureId);
  build(slotPosition(position), text, 20);
}

CCButton::CCButton(Callback action, const std::string& textureName, const std::string& selTextureName,
                   const std::string& text, engine::Vec2 position)
    : KitButton(std::move(action)) {
  _mSprite = resManager->getTextureWithName(textureName);
  _mSelSprite = resManager->getTextureWithName(selTextureName);
  build(position, text, 15);
}

void CCButton::build(engine::Vec2 position, const std::string& text, float fontSize) {
  // The images must be set before this: the frame takes its size from the up image, or zero
  // without one, and a later replacement does not resize it.
  mFrame = engine::Rect(position, _mSprite ? _mSprite->getContentSize() : engine::Size{});
  state = 1;
  bNeedReplace = false;
  mButtonLabel = CCLabelFX::labelWithString(text, {200, 50}, engine::TextAlignment::Center, "Arial", fontSize, {0, 0},
                                            3, {0, 0, 255, 255}, {255, 255, 255, 255});
}

void CCButton::replaceTextureId(int slot) {
  mReplaceTextureId = slot;
  bNeedReplace = true;
}

void CCButton::draw(engine::RenderDevice& device) {
  if (!_mSprite) return;
  // Flips y: a frame at y 100 and 40 high has midY 120 and is drawn at y 200.
  const engine::Vec2 at{mFrame.midX(), 320 - mFrame.midY()};
  if (_mSelSprite) _mSelSprite->setPosition(at);
  _mSprite->setPosition(at);
  drawAt(device, state == 1 ? _mSprite.get() : _mSelSprite.get(), at);
  if (bNeedReplace) {
    _mSprite = resManager->getTextureWithId(mReplaceTextureId);
    bNeedReplace = false;
  }
  drawAt(device, mButtonLabel.get(), {at.x, at.y - 15});
}
