/*
 * Turns decoded images, rendered text and raw RGBA bytes into textures on the render device, and
 * deletes them there when the object dies. The factories all end in createWithData, which uploads,
 * wraps the returned handle and sets the default sampling parameters. Images pass through padding
 * and an optional 16-bit packing on the way. Content size is held in pixels apart from the texture
 * size; points and the far texture coordinates are derived from it. The default format is shared
 * by the whole process and read only when an image is converted.
 */
#include "engine/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/ContentScale.h"
#include "engine/Image.h"
#include "engine/TextRenderer.h"
#include "platform/Log.h"

namespace engine {
namespace {
// Only RGB565 changes what createWithImage does; with any other value it uploads RGBA8888.
// Textures already made keep their format.
PixelFormat g_defaultFormat = PixelFormat::RGBA8888;

// RGBA8888 to RGB565, rows kept.
std::vector<uint16_t> toRGB565(const uint8_t* rgba, size_t count) {
  std::vector<uint16_t> out(count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = rgba + i * 4;
    // Keeps the top 5, 6 and 5 bits and ignores alpha: (255, 128, 8) gives 31, 32 and 1, packed as
    // 63488 + 1024 + 1 = 64513.
    out[i] = static_cast<uint16_t>(((p[0] >> 3) << 11) | ((p[1] >> 2) << 5) | (p[2] >> 3));
  }
  return out;
}
}  // namespace

void Texture2D::setDefaultAlphaPixelFormat(PixelFormat f) { g_defaultFormat = f; }
PixelFormat Texture2D::defaultAlphaPixelFormat() { return g_defaultFormat; }

Texture2D::Texture2D(TextureHandle name, int pixelsWide, int pixelsHigh, PixelFormat format, Size contentSizeInPixels,
                     bool premultipliedAlpha, float pixelsPerPoint)
    : name_(name),
      device_(sharedRenderDevice()),
      pixelsWide_(pixelsWide),
      pixelsHigh_(pixelsHigh),
      format_(format),
      contentSizeInPixels_(contentSizeInPixels),
      premultipliedAlpha_(premultipliedAlpha),
      pixelsPerPoint_(pixelsPerPoint > 0 ? pixelsPerPoint : 1) {
  // One side at or below zero discards both, so a half-given size falls back to the whole texture.
  if (contentSizeInPixels_.width <= 0 || contentSizeInPixels_.height <= 0)
    contentSizeInPixels_ = Size(static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh));
  // Content 64 wide in a texture 65 wide gives 64/65, about 0.985, so a quad stops short of the
  // padding column.
  maxS_ = pixelsWide > 0 ? contentSizeInPixels_.width / pixelsWide : 1;
  maxT_ = pixelsHigh > 0 ? contentSizeInPixels_.height / pixelsHigh : 1;
}

Texture2D::~Texture2D() {
  // A texture of a device that is gone went with that device's context.
  if (name_ == 0) return;
  // The device is held weakly: a texture may outlive it, and its handle must not be deleted on a
  // later device.
  if (auto d = device_.lock()) d->deleteTexture(name_);
}

Size Texture2D::getContentSize() const {
  // Never zero, since the constructor replaces a scale that is not positive with 1.
  float s = pixelsPerPoint_;
  return Size(contentSizeInPixels_.width / s, contentSizeInPixels_.height / s);
}

std::shared_ptr<Texture2D> Texture2D::createWithData(const void* pixels, PixelFormat format, int pixelsWide,
                                                     int pixelsHigh, Size contentSizeInPixels, bool premultipliedAlpha,
                                                     float pixelsPerPoint) {
  if (pixelsWide <= 0 || pixelsHigh <= 0) {
    platform::logError("Texture2D: refusing a texture of " + std::to_string(pixelsWide) + "x" +
                       std::to_string(pixelsHigh) + " pixels");
    return nullptr;
  }
  TextureHandle name = renderDevice().createTexture(pixelsWide, pixelsHigh, format, pixels);
  auto tex = std::make_shared<Texture2D>(name, pixelsWide, pixelsHigh, format, contentSizeInPixels, premultipliedAlpha,
                                         pixelsPerPoint > 0 ? pixelsPerPoint : contentScaleFactor());
  tex->setTexParameters(TexParams{});
  return tex;
}

namespace {
// Starts at byte 3, the first alpha, and steps by texel; stops at the first value below 255.
bool everyTexelOpaque(const std::vector<uint8_t>& rgba) {
  for (size_t i = 3; i < rgba.size(); i += 4)
    if (rgba[i] != 255) return false;
  return true;
}
}  // namespace

std::vector<uint8_t> Texture2D::padToOneSizeClass(const std::vector<uint8_t>& rgba, int& width, int& height) {
  auto pow2 = [](int v) { return v > 0 && (v & (v - 1)) == 0; };
  // Both sides in the same class need no pad, and the empty result tells the caller to use its own
  // pixels.
  if (width <= 0 || height <= 0 || pow2(width) == pow2(height)) return {};
  const int w = width, h = height;
  // Exactly one side grows, by one texel: 64x100 becomes 65x100, and 100x64 becomes 100x65.
  const int padW = pow2(w) ? w + 1 : w, padH = pow2(h) ? h + 1 : h;
  std::vector<uint8_t> out(static_cast<size_t>(padW) * padH * 4);
  for (int y = 0; y < padH; ++y) {
    // Clamping the row makes the extra line, when there is one, repeat the last source row.
    const uint8_t* src = rgba.data() + static_cast<size_t>(std::min(y, h - 1)) * w * 4;
    uint8_t* dst = out.data() + static_cast<size_t>(y) * padW * 4;
    std::copy(src, src + static_cast<size_t>(w) * 4, dst);
    if (padW > w) std::copy(src + static_cast<size_t>(w - 1) * 4, src + static_cast<size_t>(w) * 4, dst + w * 4);
  }
  width = padW;
  height = padH;
  return out;
}

std::shared_ptr<Texture2D> Texture2D::createWithImage(const Image& image) {
  if (image.width() <= 0 || image.height() <= 0) return nullptr;
  PixelFormat format = g_defaultFormat;
  int w = image.width(), h = image.height();
  // Taken before the padding call changes w and h, so the added column or row stays outside the
  // content.
  const Size content(static_cast<float>(w), static_cast<float>(h));
  // Has to live until the upload below, because `pixels` may point into it.
  const std::vector<uint8_t> padded = padToOneSizeClass(image.pixels(), w, h);
  const uint8_t* pixels = padded.empty() ? image.pixels().data() : padded.data();
  // An opaque picture asked for in RGB565 (the 16-bit format) is
  // packed; anything with alpha stays RGBA8888 so its edges survive.
  std::shared_ptr<Texture2D> tex;
  if (format == PixelFormat::RGB565 && !image.hasAlpha()) {
    auto packed = toRGB565(pixels, static_cast<size_t>(w) * h);
    tex = createWithData(packed.data(), PixelFormat::RGB565, w, h, content, true, 1);
  } else {
    tex = createWithData(pixels, PixelFormat::RGBA8888, w, h, content, true, 1);
  }
  // The unpadded pixels are enough to check, as padding only repeats texels. Without an alpha
  // channel the scan is skipped.
  if (tex) tex->setOpaque(!image.hasAlpha() || everyTexelOpaque(image.pixels()));
  return tex;
}

std::shared_ptr<Texture2D> Texture2D::createWithImageFile(const std::string& path) {
  Image image;
  if (!image.initWithFile(path)) {
    platform::logError("Texture2D: cannot load image: " + image.error());
    return nullptr;
  }
  auto tex = createWithImage(image);
  if (tex) tex->setSource(path);
  return tex;
}

std::shared_ptr<Texture2D> Texture2D::createWithString(const std::string& text, const std::string& fontName,
                                                       float fontSize, Size dimensions, TextAlignment alignment) {
  // Points become pixels here: at scale 2 a 12-point font is rendered at 24 pixels. createWithData
  // then defaults to the same factor, so getContentSize divides back to points. Zero dimensions
  // stay zero and keep their meaning for renderText.
  float s = contentScaleFactor();
  TextBitmap bitmap;
  if (!renderText(text, fontName, fontSize * s, Size(dimensions.width * s, dimensions.height * s), alignment, bitmap))
    return nullptr;
  // An empty text yields a bitmap of width 0, which createWithData refuses, so the result is
  // nullptr.
  auto tex = createWithData(bitmap.rgba.data(), PixelFormat::RGBA8888, bitmap.width, bitmap.height, bitmap.contentSize,
                            true);
  if (tex) tex->setSource("text:" + fontName);
  return tex;
}

std::shared_ptr<Texture2D> Texture2D::placeholder() {
  // 16x16 magenta/black checker of 4-pixel squares: impossible to mistake
  // for a real picture.
  constexpr int n = 16;
  std::vector<uint8_t> px(n * n * 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Texel (5, 2) lies in square 1 + 0, odd, so black; (5, 6) in 1 + 1, even, so magenta.
      bool magenta = ((x / 4) + (y / 4)) % 2 == 0;
      uint8_t* p = &px[(y * n + x) * 4];
      p[0] = magenta ? 255 : 0;
      p[1] = 0;
      p[2] = magenta ? 255 : 0;
      p[3] = 255;
    }
  auto tex = createWithData(px.data(), PixelFormat::RGBA8888, n, n, {}, true, 1);
  tex->setSource("placeholder");
  return tex;
}

bool Texture2D::replaceData(const void* pixels, int pixelsWide, int pixelsHigh, Size contentSizeInPixels) {
  // The copying below assumes four bytes per texel, hence RGBA8888 only. These bounds also keep
  // the padded copy inside its buffer.
  if (format_ != PixelFormat::RGBA8888 || pixelsWide <= 0 || pixelsHigh <= 0 || pixelsWide > pixelsWide_ ||
      pixelsHigh > pixelsHigh_)
    return false;
  const auto* src = static_cast<const uint8_t*>(pixels);
  if (pixelsWide == pixelsWide_ && pixelsHigh == pixelsHigh_) {
    renderDevice().updateTexture(name_, 0, 0, pixelsWide_, pixelsHigh_, format_, src);
  } else {
    // Cleared margins: linear filtering at the content's edge must not pick
    // up what the texture held before.
    std::vector<uint8_t> padded(static_cast<size_t>(pixelsWide_) * pixelsHigh_ * 4, 0);
    const size_t row = static_cast<size_t>(pixelsWide) * 4;
    // Source rows are packed at the new width while destination rows step by the texture's width,
    // so each is copied separately.
    for (int y = 0; y < pixelsHigh; ++y)
      std::copy_n(src + y * row, row, &padded[static_cast<size_t>(y) * pixelsWide_ * 4]);
    renderDevice().updateTexture(name_, 0, 0, pixelsWide_, pixelsHigh_, format_, padded.data());
  }
  contentSizeInPixels_ = contentSizeInPixels.width > 0 && contentSizeInPixels.height > 0
                             ? contentSizeInPixels
                             : Size(static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh));
  maxS_ = contentSizeInPixels_.width / pixelsWide_;
  maxT_ = contentSizeInPixels_.height / pixelsHigh_;
  opaque_ = false;  // the new pixels were not looked at
  return true;
}

void Texture2D::setTexParameters(const TexParams& params) {
  params_ = params;
  renderDevice().setTexParameters(name_, params);
}

void Texture2D::setAntiAliasTexParameters() {
  TexParams p = params_;
  // A mipmapped minification filter is already linear and is kept; anything else becomes plain
  // linear.
  p.minFilter = p.minFilter == kGL_LINEAR_MIPMAP_LINEAR ? p.minFilter : kGL_LINEAR;
  p.magFilter = kGL_LINEAR;
  setTexParameters(p);
}

void Texture2D::setAliasTexParameters() {
  TexParams p = params_;
  // This drops a mipmap filter too, and a later setAntiAliasTexParameters gives plain linear, not
  // the mipmap one.
  p.minFilter = kGL_NEAREST;
  p.magFilter = kGL_NEAREST;
  setTexParameters(p);
}

void Texture2D::generateMipmap() { renderDevice().generateMipmap(name_); }

}  // namespace engine
