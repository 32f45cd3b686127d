#pragma once
// A picture on the render device: made from an image file, from raw pixels or
// from text. Sizes come in pixels (the upload) and in points. Pictures from
// image files are 1x: a point per pixel, so on the retina phone (content
// scale factor 2) they are drawn at twice their pixel size. Textures made at
// screen resolution (text, raw pixels, render textures) have content scale
// factor pixels per point. A headless texture still knows its size: with the
// NullRenderDevice nothing is uploaded.
#include <memory>
#include <string>
#include <vector>

#include "engine/RenderDevice.h"
#include "engine/Types.h"

namespace engine {

class Image;

enum class TextAlignment { Left, Center, Right };

class Texture2D {
 public:
  // Decodes and uploads the file at `path` (a full path); nullptr when it
  // cannot be read or decoded (logged).
  static std::shared_ptr<Texture2D> createWithImageFile(const std::string& path);
  static std::shared_ptr<Texture2D> createWithImage(const Image& image);
  // A software rasterizer builds one sampling shader per size class (each
  // side a power of two or not): a picture with just one such side gets a
  // copy of its last column or row on that side, so that it samples in the
  // class of the other pictures and a screen compiles one shader fewer. The
  // copy is what edge clamping reads there anyway. Answers the padded RGBA
  // and the new size, or nothing (and the size kept) when no pad is needed.
  static std::vector<uint8_t> padToOneSizeClass(const std::vector<uint8_t>& rgba, int& width, int& height);
  // Raw pixels, rows top first, `pixelsWide` x `pixelsHigh`; the content
  // (the part that holds the picture, from the top-left) is
  // `contentSizeInPixels`, the whole texture when zero. `pixelsPerPoint` 0 =
  // the content scale factor.
  static std::shared_ptr<Texture2D> createWithData(const void* pixels, PixelFormat format, int pixelsWide,
                                                   int pixelsHigh, Size contentSizeInPixels = {},
                                                   bool premultipliedAlpha = true, float pixelsPerPoint = 0);
  // Text in a named font (see FontRegistry), white on transparent, so a
  // label's colour tints it. `dimensions` in points, zero = sized to the
  // text; `fontSize` in points. nullptr when the text stack fails.
  static std::shared_ptr<Texture2D> createWithString(const std::string& text, const std::string& fontName,
                                                     float fontSize, Size dimensions = {},
                                                     TextAlignment alignment = TextAlignment::Center);
  // The magenta/black checker shown in place of a missing picture.
  static std::shared_ptr<Texture2D> placeholder();

  Texture2D(TextureHandle name, int pixelsWide, int pixelsHigh, PixelFormat format, Size contentSizeInPixels,
            bool premultipliedAlpha, float pixelsPerPoint);
  ~Texture2D();
  Texture2D(const Texture2D&) = delete;
  Texture2D& operator=(const Texture2D&) = delete;

  TextureHandle getName() const { return name_; }
  int getPixelsWide() const { return pixelsWide_; }
  int getPixelsHigh() const { return pixelsHigh_; }
  PixelFormat getPixelFormat() const { return format_; }
  Size getContentSizeInPixels() const { return contentSizeInPixels_; }
  // In points: content pixels / pixels per point.
  Size getContentSize() const;
  float getPixelsPerPoint() const { return pixelsPerPoint_; }
  // Texture coordinates of the content's far edge (below 1 when the content
  // does not fill the texture).
  float getMaxS() const { return maxS_; }
  float getMaxT() const { return maxT_; }
  bool hasPremultipliedAlpha() const { return premultipliedAlpha_; }
  // No translucent texel: true for pictures from files that have none;
  // new pixels put in with replaceData make it false again.
  bool isOpaque() const { return opaque_; }
  void setOpaque(bool v) { opaque_ = v; }

  // Puts new pixels (rows top first, the texture's format) into this
  // texture in place when they fit: the rest of the texture is cleared, the
  // content size becomes the new one. False, and nothing changed, when the
  // pixels are larger than the texture.
  bool replaceData(const void* pixels, int pixelsWide, int pixelsHigh, Size contentSizeInPixels);

  void setTexParameters(const TexParams& params);
  const TexParams& getTexParameters() const { return params_; }
  void setAntiAliasTexParameters();  // linear filtering, wrap kept
  void setAliasTexParameters();      // nearest filtering, wrap kept
  void generateMipmap();

  // Where the picture came from (file path or "" for generated ones), for logs.
  const std::string& getSource() const { return source_; }
  void setSource(std::string s) { source_ = std::move(s); }

  // The format new image textures are uploaded in (RGBA8888 by default).
  static void setDefaultAlphaPixelFormat(PixelFormat f);
  static PixelFormat defaultAlphaPixelFormat();

 private:
  TextureHandle name_ = 0;
  std::weak_ptr<RenderDevice> device_;  // the device that made it; deleting goes back to it
  int pixelsWide_ = 0, pixelsHigh_ = 0;
  PixelFormat format_ = PixelFormat::RGBA8888;
  Size contentSizeInPixels_;
  float maxS_ = 1, maxT_ = 1;
  bool premultipliedAlpha_ = true;
  bool opaque_ = false;
  float pixelsPerPoint_ = 1;
  TexParams params_;
  std::string source_;
};

using TexturePtr = std::shared_ptr<Texture2D>;

}  // namespace engine
