/*
 * Builds frames whose rectangle, trim offset and original size are kept in pixels, converting from
 * points on the way in and back to points on the way out with the texture's own scale.
 */
#include "engine/SpriteFrame.h"

#include "engine/ContentScale.h"

namespace engine {
namespace {
// A frame without a texture uses the current content scale, so its sizes in points follow that
// factor at each call.
float scaleOf(const TexturePtr& t) { return t ? t->getPixelsPerPoint() : contentScaleFactor(); }
}  // namespace

std::shared_ptr<SpriteFrame> SpriteFrame::create(TexturePtr texture, Rect rect) {
  float s = scaleOf(texture);
  // At 2 pixels per point a 10x20 rectangle is stored as 20x40, unrotated and with that same size
  // as its original size.
  Rect px(rect.origin.x * s, rect.origin.y * s, rect.size.width * s, rect.size.height * s);
  return createWithTextureRectInPixels(std::move(texture), px, false, {}, px.size);
}

std::shared_ptr<SpriteFrame> SpriteFrame::createWithTextureRectInPixels(TexturePtr texture, Rect rectInPixels,
                                                                        bool rotated, Vec2 offsetInPixels,
                                                                        Size originalSizeInPixels) {
  auto f = std::make_shared<SpriteFrame>();
  f->texture_ = std::move(texture);
  f->rectInPixels_ = rectInPixels;
  f->rotated_ = rotated;
  f->offsetInPixels_ = offsetInPixels;
  f->originalSizeInPixels_ = originalSizeInPixels;
  return f;
}

Rect SpriteFrame::getRect() const {
  float s = scaleOf(texture_);
  return Rect(rectInPixels_.origin.x / s, rectInPixels_.origin.y / s, rectInPixels_.size.width / s,
              rectInPixels_.size.height / s);
}

Size SpriteFrame::getOriginalSize() const {
  float s = scaleOf(texture_);
  return Size(originalSizeInPixels_.width / s, originalSizeInPixels_.height / s);
}

}  // namespace engine
