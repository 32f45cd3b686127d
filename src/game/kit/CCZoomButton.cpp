/*
 * Builds a button from a body, a tail, an icon and a text label that zoom in together after a
 * delay. draw() applies the current scale, steps the zoom and then polls the timer, so the zoom
 * runs only while the button is being drawn. The touch methods replace the base class's to refuse
 * touches until ready() holds.
 */
#include "kit/CCZoomButton.h"

#include "engine/Touch.h"
#include "kit/CCLabelFX.h"
#include "kit/ResourceManager.h"

namespace {
engine::Size sizeOf(const std::shared_ptr<engine::Sprite>& s) { return s ? s->getContentSize() : engine::Size{}; }
}  // namespace

CCZoomButton::CCZoomButton(Callback action, const std::string& textureName, const std::string& tailTextureName,
                           const std::string& selTextureName, const std::string& tailSelTextureName,
                           const std::string& iconTextureName, const std::string& textName, engine::Vec2 position,
                           float afterTime)
    : KitButton(std::move(action)) {
  mSprite = resManager->getTextureWithName(textureName);
  mSpriteTail = resManager->getTextureWithName(tailTextureName);
  mSelSprite = resManager->getTextureWithName(selTextureName);
  mSelSpriteTail = resManager->getTextureWithName(tailSelTextureName);
  mIconSprite = resManager->getTextureWithName(iconTextureName);
  mFrame = engine::Rect(position, {sizeOf(mSprite).width + sizeOf(mSpriteTail).width, sizeOf(mSprite).height});
  mButtonLabel = CCLabelFX::labelWithString(textName, {200, 50}, engine::TextAlignment::Left, "Arial", 25, {0, 0}, 3,
                                            {0, 0, 255, 255}, {255, 255, 255, 255});
  startZoomTimer(afterTime);
}

bool CCZoomButton::touchBegan(engine::Touch& touch) {
  // ready() checks the zoom flag as well as the scale, because the growing scale passes close to 1
  // on its way to 1.2.
  if (!visible_ || !inside(touch) || !ready()) return false;
  state = 0;
  return true;
}

void CCZoomButton::touchMoved(engine::Touch& touch) {
  if (!visible_) return;
  state = inside(touch) && ready() ? 0 : 1;
}

// Does not call afterAction(), unlike the base class's version.
void CCZoomButton::touchEnded(engine::Touch& touch) {
  if (!visible_ || !inside(touch) || !ready()) return;
  state = 1;
  invoke();
}

void CCZoomButton::draw(engine::RenderDevice& device) {
  const float z = mfZoomScale;
  for (auto* s :
       {mSprite.get(), mSpriteTail.get(), mIconSprite.get(), static_cast<engine::Sprite*>(mButtonLabel.get())})
    if (s) s->setScale(z);
  advanceZoom(0.1f, 1.2f, false);
  const float y = 480 - mFrame.midY();
  // Keeps the tail against the body's right edge while both grow: for widths 200 and 40 it is 60
  // right of midX at z = 0.5 and 120 at z = 1.
  const float tailX = mFrame.midX() + z * (sizeOf(mSprite).width + sizeOf(mSpriteTail).width) / 2;
  const engine::Size icon = sizeOf(mIconSprite);
  const engine::Vec2 iconAt{mFrame.midX() - 80 + icon.width / 2, 480 - (mFrame.midY() + 18 - icon.height / 2)};
  if (state == 1) {
    if (z > 0) {
      drawAt(device, mSprite.get(), {mFrame.midX(), y});
      drawAt(device, mSpriteTail.get(), {tailX, y});
      drawAt(device, mIconSprite.get(), iconAt);
    }
  } else {
    drawAt(device, mSelSprite.get(), {mFrame.midX(), y});
    drawAt(device, mSelSpriteTail.get(), {tailX, y});
    drawAt(device, mIconSprite.get(), iconAt);
  }
  // Needs no z > 0 test: the label was given scale z above, so it shows nothing at 0.
  drawAt(device, mButtonLabel.get(), {mFrame.midX() + 90, y - 10});
  checkZoomTimer();
}
