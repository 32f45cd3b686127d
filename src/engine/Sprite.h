#pragma once
// A textured quad: a rectangle of a texture, flipped as asked, tinted by the
// node's colour and opacity, blended with its own blend function
// (premultiplied alpha by default). Anchor (0.5, 0.5).
#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"

namespace engine {

class Sprite : public Node {
 public:
  // The image file through the texture cache (a missing file shows the placeholder).
  static std::shared_ptr<Sprite> create(const std::string& file);
  static std::shared_ptr<Sprite> create(const std::string& file, Rect rect);
  static std::shared_ptr<Sprite> create();  // no texture, empty rectangle
  static std::shared_ptr<Sprite> createWithTexture(TexturePtr texture);
  static std::shared_ptr<Sprite> createWithTexture(TexturePtr texture, Rect rect);  // rect in points
  static std::shared_ptr<Sprite> createWithSpriteFrame(SpriteFramePtr frame);
  // nullptr when the cache has no such frame (logged by the cache).
  static std::shared_ptr<Sprite> createWithSpriteFrameName(const std::string& name);

  Sprite();
  std::string className() const override { return "Sprite"; }

  virtual void setTexture(TexturePtr texture);
  const TexturePtr& getTexture() const { return texture_; }
  // The texture rectangle in points; the content size becomes its size. A
  // rectangle larger than the texture repeats it when the texture wraps.
  void setTextureRect(Rect rect);
  void setTextureRect(Rect rect, bool rotated, Size untrimmedSize);
  void setTextureRectInPixels(Rect rectInPixels, bool rotated, Size untrimmedSizeInPixels);
  Rect getTextureRect() const { return rect_; }
  Rect getTextureRectInPixels() const { return rectInPixels_; }
  bool isTextureRectRotated() const { return rectRotated_; }

  void setDisplayFrame(const SpriteFramePtr& frame);
  bool isFrameDisplayed(const SpriteFramePtr& frame) const;
  SpriteFramePtr displayedFrame() const;

  void setFlipX(bool f);
  void setFlipY(bool f);
  bool isFlipX() const { return flipX_; }
  bool isFlipY() const { return flipY_; }

  void setColor(Color3B c) override;
  void setOpacity(uint8_t o) override;
  // With premultiplied textures the colour is scaled by the opacity.
  void setOpacityModifyRGB(bool v);
  bool doesOpacityModifyRGB() const { return opacityModifyRGB_; }

  void setBlendFunc(BlendFunc f) { blendFunc_ = f; }
  // A picture with no translucent pixel: drawn at full opacity it covers
  // what lies below, so it is drawn without blending (same pixels, less work).
  // A texture known to be opaque makes one as well.
  void setOpaquePicture(bool v) { opaquePicture_ = v; }
  bool isOpaquePicture() const { return opaquePicture_ || (texture_ && texture_->isOpaque()); }
  // Drawn now, its pixels replace what lies below: an opaque picture at
  // full opacity, blended the usual way.
  bool drawsOpaque() const;
  bool coversScreen(const AffineTransform& toWorld, const Rect& screen) const override;
  // Shown on the view texel for pixel, each texel's centre on a pixel's.
  bool drawnTexelForPixel() const;
  BlendFunc getBlendFunc() const { return blendFunc_; }

  void draw(RenderDevice& device) override;

  // Quad corners (bottom-left, bottom-right, top-left, top-right) in node
  // space and their texture coordinates; for tests and batching.
  struct Quad {
    float positions[8];
    float texCoords[8];
    uint8_t colors[16];
  };
  const Quad& quad() const { return quad_; }

 protected:
  // Pixels per point of the texture shown (the content scale factor without one).
  float pointScale() const;
  void updateTextureCoords();
  void updateVertices();
  void updateColor();

  TexturePtr texture_;
  Rect rect_;
  Rect rectInPixels_;
  bool rectRotated_ = false;
  Vec2 offsetPositionInPixels_;  // where the trimmed picture sits in its untrimmed box
  Vec2 unflippedOffsetPositionFromCenter_;
  bool flipX_ = false, flipY_ = false;
  bool opacityModifyRGB_ = true;
  bool opaquePicture_ = false;
  BlendFunc blendFunc_ = kBlendPremultiplied;
  Quad quad_{};
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine
