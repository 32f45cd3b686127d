/*
 * Shows an image with a title around the middle of its frame, both resized from the press state on
 * each draw. The constructors load the image and size the frame to it; the base class then flips
 * `state` on touches, and draw() reads it.
 */
#include "kit/CCTinyButton.h"

#include "engine/LabelBMFont.h"
#include "kit/ResourceManager.h"
#include "kit/SoundManager.h"

CCTinyButton::CCTinyButton(Callback action, int textureId, const std::string& text, engine::Vec2 position)
    : KitButton(std::move(action)), mStrTitle_(text) {
  _mSprite = resManager->getTextureWithId(textureId);
  // Slot positions are scaled up on the pad, so (10, 20) becomes (52, 104). Without an image the
  // frame is empty and takes no touch.
  mFrame = engine::Rect(slotPosition(position), _mSprite ? _mSprite->getContentSize() : engine::Size{});
}

CCTinyButton::CCTinyButton(Callback action, const std::string& textureName, const std::string& text,
                           engine::Vec2 position)
    : KitButton(std::move(action)), mStrTitle_(text) {
  _mSprite = resManager->getTextureWithName(textureName);
  mFrame = engine::Rect(position, _mSprite ? _mSprite->getContentSize() : engine::Size{});
}

void CCTinyButton::draw(engine::RenderDevice& device) {
  const float scale = state == 0 ? 0.9f : 1.0f;
  const float y = 320 - mFrame.midY();
  if (_mSprite) {
    _mSprite->setScale(scale);
    drawAt(device, _mSprite.get(), {mFrame.midX(), y});
  }
  if (const auto& label = resManager->shadowFont()) {
    label->setString(mStrTitle_);
    label->setScale(scale);
    label->setPosition(mFrame.midX(), y - 5);
    label->visit(device);
    label->setScale(1.0f);  // the label is shared
  }
}

void CCTinyButton::afterAction() { SoundManager::sharedSoundManager().playEffect(kClick, false); }
