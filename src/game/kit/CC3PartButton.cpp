/*
 * Builds a button from a head, a horizontally stretched middle and a tail, in a normal and a
 * selected set, with one text label on top. The constructor fetches the pieces and derives the
 * frame from the normal set; each draw picks a set by state and lays it out around the frame's
 * centre.
 */
#include "kit/CC3PartButton.h"

#include "kit/CCLabelFX.h"
#include "kit/ResourceManager.h"

namespace {
// A missing piece counts as width 0, so the layout sums still work.
float widthOf(const engine::Sprite* s) { return s ? s->getContentSize().width : 0; }
}  // namespace

CC3PartButton::CC3PartButton(Callback action, const std::string& textureName, const std::string& textureMidName,
                             const std::string& textureTailName, const std::string& selTextureName,
                             const std::string& selTextureMidName, const std::string& selTextureTailName,
                             float fMidPartScale, const std::string& text, engine::Vec2 position)
    : KitButton(std::move(action)), mfMidPartScale(fMidPartScale) {
  mSpriteHead = resManager->getTextureWithName(textureName);
  mSpriteMid = resManager->getTextureWithName(textureMidName);
  mSpriteTail = resManager->getTextureWithName(textureTailName);
  mSelSpriteHead = resManager->getTextureWithName(selTextureName);
  mSelSpriteMid = resManager->getTextureWithName(selTextureMidName);
  mSelSpriteTail = resManager->getTextureWithName(selTextureTailName);
  // Only the middle is stretched: widths 20, 10 and 20 with scale 5 give a frame 90 wide.
  const float width = widthOf(mSpriteHead.get()) + widthOf(mSpriteMid.get()) * mfMidPartScale +
                      widthOf(mSpriteTail.get());
  mFrame = engine::Rect(position, {width, mSpriteHead ? mSpriteHead->getContentSize().height : 0});
  mButtonLabel = CCLabelFX::labelWithString(text, {200, 50}, engine::TextAlignment::Center, "Arial", 20, {0, 0}, 3,
                                            {0, 0, 255, 255}, {255, 255, 255, 255});
}

void CC3PartButton::drawPieces(engine::RenderDevice& device, engine::Sprite* head, engine::Sprite* mid,
                               engine::Sprite* tail) {
  // Turns the frame's y over within a height of 480: a centre at 100 is drawn at 380.
  const float s = mfMidPartScale, x = mFrame.midX(), y = 480 - mFrame.midY();
  const float midWidth = widthOf(mid) * s;
  if (mid) mid->setScaleX(s);
  // Head and tail are pulled 2 units inward to overlap the middle: with a middle of 50 and a head
  // of 20, the head goes to x - 33 instead of x - 35.
  drawAt(device, head, {x - (midWidth + widthOf(head)) / 2 + 2, y});
  drawAt(device, mid, {x, y});
  drawAt(device, tail, {x + (midWidth + widthOf(tail)) / 2 - 2, y});
}

void CC3PartButton::draw(engine::RenderDevice& device) {
  // Without the normal head nothing is drawn, not even the label or the selected set.
  if (!mSpriteHead) return;
  if (state == 1) drawPieces(device, mSpriteHead.get(), mSpriteMid.get(), mSpriteTail.get());
  else drawPieces(device, mSelSpriteHead.get(), mSelSpriteMid.get(), mSelSpriteTail.get());
  drawAt(device, mButtonLabel.get(), {mFrame.midX(), 480 - mFrame.midY() - 10});
}
