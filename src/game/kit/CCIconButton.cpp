/*
 * Builds a button whose images zoom in after a delay, and draws it. Each constructor fetches three
 * images and hands over to build, which sets the scale to 0 and starts the timer. Every draw then
 * sets the sprites' scales, steps the zoom, draws by state, applies a pending image swap and
 * checks the timer.
 */
#include "kit/CCIconButton.h"

#include "kit/ResourceManager.h"

CCIconButton::CCIconButton(Callback action, int textureId, int selTextureId, int iconTextureId, engine::Vec2 position,
                           float afterTime)
    : KitButton(std::move(action)) {
  _mSprite = resManager->getTextureWithId(textureId);
  _mSelSprite = resManager->getTextureWithId(selTextureId);
  _mIconSprite = resManager->getTextureWithId(iconTextureId);
  build(slotPosition(position), afterTime);
}

CCIconButton::CCIconButton(Callback action, const std::string& textureName, const std::string& selTextureName,
                           const std::string& iconTextureName, engine::Vec2 position, float afterTime)
    : KitButton(std::move(action)) {
  _mSprite = resManager->getTextureWithName(textureName);
  _mSelSprite = resManager->getTextureWithName(selTextureName);
  _mIconSprite = resManager->getTextureWithName(iconTextureName);
  build(position, afterTime);
}

void CCIconButton::build(engine::Vec2 position, float afterTime) {
  // Needs the up image fetched first; without one the frame has no size.
  mFrame = engine::Rect(position, _mSprite ? _mSprite->getContentSize() : engine::Size{});
  mfZoomScale = 0;
  startZoomTimer(afterTime);
}

void CCIconButton::replaceTextureId(int slot) {
  mReplaceTextureId = slot;
  bNeedReplace = true;
}

void CCIconButton::draw(engine::RenderDevice& device) {
  // Read before advanceZoom, so that the sprites' scales and the visibility test below use the
  // same value; a step shows from the next draw.
  const float shown = mfZoomScale;
  if (_mSprite) _mSprite->setScale(shown);
  if (_mIconSprite) _mIconSprite->setScale(shown);
  advanceZoom(0.2f, 1.3f, true);
  const engine::Vec2 at{mFrame.midX(), 480 - mFrame.midY()};
  if (state == 1) {
    if (shown > 0) {
      drawAt(device, _mSprite.get(), at);
      drawAt(device, _mIconSprite.get(), at);
    }
  } else {
    drawAt(device, _mSelSprite.get(), at);
    drawAt(device, _mIconSprite.get(), at);  // at the zoom's scale: hidden before it appears
  }
  if (bNeedReplace) {
    _mSprite = resManager->getTextureWithId(mReplaceTextureId);
    bNeedReplace = false;
  }
  checkZoomTimer();
}
