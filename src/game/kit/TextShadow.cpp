/*
 * Draws a string and an optional blurred shadow into one RGBA texture. The overloads that take a
 * font name look it up, enlarge the box through transformDimensions and hand over to the one that
 * takes a Font, which uses the alpha of one glyph bitmap for both text and shadow. The margin
 * travels in the file-wide g_lastMargin, not as an argument, so transformDimensions must run with
 * the same offset and blur right before the drawing step.
 */
#include "kit/TextShadow.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/FontRegistry.h"
#include "engine/TextRenderer.h"
#include "platform/Log.h"

namespace {

// The margin of the last dimension transform; the drawing step places the
// text by it.
float g_lastMargin = 0;

// Widths of three box blurs that together approximate a Gaussian of `sigma`.
std::vector<int> boxesForGauss(float sigma) {
  // Widths must be odd to have a middle pixel: wl is the odd width at or below the ideal, wu the
  // next odd one, and m of the three boxes take wl. Sigma 5 gives an ideal of about 10.05, wl 9,
  // wu 11 and m = 1.5 rounded to 2, so 9, 9, 11.
  const int n = 3;
  const float wIdeal = std::sqrt(12 * sigma * sigma / n + 1);
  int wl = static_cast<int>(std::floor(wIdeal));
  if (wl % 2 == 0) --wl;
  const int wu = wl + 2;
  const float mIdeal = (12 * sigma * sigma - n * wl * wl - 4 * n * wl - 3 * n) / (-4.0f * wl - 4);
  const int m = static_cast<int>(std::lround(mIdeal));
  std::vector<int> sizes;
  for (int i = 0; i < n; ++i) sizes.push_back(i < m ? wl : wu);
  return sizes;
}

// One box blur pass along rows (or columns), with nothing outside the picture.
void boxPass(std::vector<float>& v, int w, int h, int radius, bool horizontal) {
  if (radius <= 0) return;
  const int len = horizontal ? w : h, lines = horizontal ? h : w;
  // The divisor is the full box width at the borders too, so missing neighbours count as zero and
  // the shadow fades out there.
  const float scale = 1.0f / (2 * radius + 1);
  std::vector<float> line(len);
  for (int l = 0; l < lines; ++l) {
    auto at = [&](int i) -> float& {
      return horizontal ? v[static_cast<size_t>(l) * w + i] : v[static_cast<size_t>(i) * w + l];
    };
    // Copied first, because the results overwrite v while later sums still need the unblurred
    // values.
    for (int i = 0; i < len; ++i) line[i] = at(i);
    float sum = 0;
    for (int i = -radius; i <= radius; ++i)
      if (i >= 0 && i < len) sum += line[i];
    for (int i = 0; i < len; ++i) {
      at(i) = sum * scale;
      // The sum slides by one pixel, so the cost per pixel does not grow with the radius. At i = 5
      // with radius 2 it covers 3..7, then drops 3 and takes in 8.
      const int out = i - radius, in = i + radius + 1;
      if (out >= 0) sum -= line[out];
      if (in < len) sum += line[in];
    }
  }
}

// A small sigma can round to no blur at all: 0.5 gives three boxes of width 1, hence radius 0.
void gaussianBlur(std::vector<float>& v, int w, int h, float sigma) {
  if (sigma <= 0) return;
  for (int size : boxesForGauss(sigma)) {
    const int r = (size - 1) / 2;
    boxPass(v, w, h, r, true);
    boxPass(v, w, h, r, false);
  }
}

}  // namespace

// Doubling stops at 2^30 so that the shift cannot overflow an int; a larger n gets 2^30.
int TextShadow::nextPowerOfTwo(int n) {
  int p = 1;
  while (p < n && p < (1 << 30)) p <<= 1;
  return p;
}

// Text of 100 by 20 with offset (2, -3) and blur 10 gets a margin of about 31.3 and grows to about
// 133.3 by 54.3. Below blur 1 the logarithm would be negative or undefined, so the margin is 0.
engine::Size TextShadow::transformDimensions(engine::Size d, engine::Size offset, float blur) {
  const float m = blur >= 1 ? 13 * std::log(blur) + 0.14f * blur : 0;
  g_lastMargin = m;
  return {d.width + std::fabs(offset.width) + m, d.height + std::fabs(offset.height) + m};
}

float TextShadow::lastMargin() { return g_lastMargin; }

std::optional<TextShadow::Font> TextShadow::findFont(const std::string& fontName, float sizeInPixels) {
  if (!engine::FontRegistry::shared().knowsFont(fontName)) return std::nullopt;
  return Font{fontName, sizeInPixels};
}

engine::TexturePtr TextShadow::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                                              engine::Size offset, float blur,
                                              std::optional<engine::Color4F> shadowColor, engine::Color4F fillColor) {
  auto font = findFont(fontName, fontSize);
  if (!font) {
    platform::logError("shadowed text: no font \"" + fontName + "\"");
    return nullptr;
  }
  const engine::Size measured = engine::measureText(text, font->name, font->sizeInPixels);
  const engine::Size d = transformDimensions(measured, offset, blur);
  return initWithString(text, d, engine::TextAlignment::Center, *font, offset, blur, shadowColor, fillColor);
}

engine::TexturePtr TextShadow::initWithString(const std::string& text, engine::Size dimensions,
                                              engine::TextAlignment alignment, const std::string& fontName,
                                              float fontSize, engine::Size offset, float blur,
                                              std::optional<engine::Color4F> shadowColor, engine::Color4F fillColor) {
  auto font = findFont(fontName, fontSize);
  if (!font) {
    platform::logError("shadowed text: no font \"" + fontName + "\"");
    return nullptr;
  }
  const engine::Size d = transformDimensions(dimensions, offset, blur);
  return initWithString(text, d, alignment, *font, offset, blur, shadowColor, fillColor);
}

engine::TexturePtr TextShadow::initWithString(const std::string& text, engine::Size dimensions,
                                              engine::TextAlignment alignment, const Font& font, engine::Size offset,
                                              float blur, std::optional<engine::Color4F> shadowColor,
                                              engine::Color4F fillColor) {
  // Fractions are cut off before rounding up, so 133.3 by 54.3 becomes a 256 by 64 texture.
  const int w = nextPowerOfTwo(static_cast<int>(dimensions.width));
  const int h = nextPowerOfTwo(static_cast<int>(dimensions.height));
  engine::TextBitmap glyphs;
  if (!engine::renderText(text, font.name, font.sizeInPixels, dimensions, alignment, glyphs)) {
    platform::logError("shadowed text: the text could not be drawn in \"" + font.name + "\"");
    return nullptr;
  }

  // Where the text's box starts, with y downward from the top row: the text
  // moves against the offset so that text and shadow both fit.
  const float m = g_lastMargin;
  // The text takes half of the horizontal offset backwards, so the shadow lands about half of it
  // forwards. Vertically, without a margin, height 4 gives textY 4 and shadowY 0, and height -4
  // gives textY 0 and shadowY 4.
  const int textX = static_cast<int>(std::lround(-offset.width / 2));
  const int textY = static_cast<int>(std::lround((std::fabs(offset.height) + offset.height + m) / 2));
  // The offset is upward for a positive height, as in a y-up bitmap.
  const int shadowX = textX + static_cast<int>(std::lround(offset.width));
  const int shadowY = textY - static_cast<int>(std::lround(offset.height));

  // Coverage of one glyph pixel as 0..1. The shifted coordinates can fall outside the glyph
  // bitmap, where it counts as empty.
  auto glyphAlpha = [&](int gx, int gy) -> float {
    if (gx < 0 || gy < 0 || gx >= glyphs.width || gy >= glyphs.height) return 0;
    return glyphs.rgba[(static_cast<size_t>(gy) * glyphs.width + gx) * 4 + 3] / 255.0f;
  };

  // Stays empty without a shadow colour, so the loop below must test shadowColor before it reads
  // an element.
  std::vector<float> shadow;
  if (shadowColor) {
    shadow.assign(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        shadow[static_cast<size_t>(y) * w + x] = glyphAlpha(x - shadowX, y - shadowY) * fillColor.a;
    // The blur radius works as twice the Gaussian's deviation.
    gaussianBlur(shadow, w, h, std::max(0.0f, blur) / 2);
  }

  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4, 0);
  auto channel = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float a = glyphAlpha(x - textX, y - textY) * fillColor.a;
      float r = fillColor.r * a, g = fillColor.g * a, b = fillColor.b * a, alpha = a;
      if (shadowColor) {
        // The shadow lies under the text and shows only through what the text leaves open. Text
        // alpha 0.25 over shadow 0.5 with an opaque shadow colour gives s = 0.375 and a pixel
        // alpha of 0.625.
        const float s = shadow[static_cast<size_t>(y) * w + x] * shadowColor->a * (1 - a);
        r += shadowColor->r * s;
        g += shadowColor->g * s;
        b += shadowColor->b * s;
        alpha += s;
      }
      uint8_t* p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = channel(r);
      p[1] = channel(g);
      p[2] = channel(b);
      p[3] = channel(alpha);
    }
  }
  auto texture = engine::Texture2D::createWithData(pixels.data(), engine::PixelFormat::RGBA8888, w, h, dimensions,
                                                   true);
  if (texture) texture->setSource("shadowed text:" + font.name);
  return texture;
}
