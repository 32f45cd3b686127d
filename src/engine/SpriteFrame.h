#pragma once
// A rectangle of a texture that a sprite shows, with the trim of an atlas
// (offset of the trimmed picture from the centre of its original size).
#include <memory>

#include "engine/Texture2D.h"
#include "engine/Types.h"

namespace engine {

class SpriteFrame {
 public:
  // `rect` in points.
  static std::shared_ptr<SpriteFrame> create(TexturePtr texture, Rect rect);
  // Everything in pixels, as atlases give it.
  static std::shared_ptr<SpriteFrame> createWithTextureRectInPixels(TexturePtr texture, Rect rectInPixels, bool rotated,
                                                                    Vec2 offsetInPixels, Size originalSizeInPixels);

  const TexturePtr& getTexture() const { return texture_; }
  Rect getRect() const;  // points
  Rect getRectInPixels() const { return rectInPixels_; }
  bool isRotated() const { return rotated_; }
  Vec2 getOffsetInPixels() const { return offsetInPixels_; }
  Size getOriginalSizeInPixels() const { return originalSizeInPixels_; }
  Size getOriginalSize() const;  // points

 private:
  TexturePtr texture_;
  Rect rectInPixels_;
  bool rotated_ = false;
  Vec2 offsetInPixels_;
  Size originalSizeInPixels_;
};

using SpriteFramePtr = std::shared_ptr<SpriteFrame>;

}  // namespace engine
