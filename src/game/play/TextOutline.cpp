/*
 * Renders the label's text again in pixels, spreads its alpha with a round pen into a bitmap r
 * pixels larger on each side, and hangs the result on the label as a child sprite. Sizes stay in
 * pixels until the sprite is placed, where dividing by the content scale gives points.
 */
#include "play/TextOutline.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ContentScale.h"
#include "engine/LabelTTF.h"
#include "engine/TextRenderer.h"
#include "engine/Texture2D.h"

namespace {
// Deep navy rather than black: it reads as a shadow on the blue skies too.
constexpr float kInk[3] = {0.04f, 0.07f, 0.2f};
}  // namespace

TextOutline* TextOutline::addTo(engine::LabelTTF& label, float radius) {
  engine::TextBitmap glyphs;
  if (!engine::renderText(label.getString(), label.getFontName(), label.getFontSizeInPixels(),
                          label.getDimensionsInPixels(), label.getAlignment(), glyphs) ||
      glyphs.width <= 0 || glyphs.height <= 0)
    return nullptr;
  const float scale = engine::contentScaleFactor();
  // At least one pixel: radius 0.2 at scale 1 rounds to 0 and becomes 1.
  const int r = std::max(1, static_cast<int>(std::lround(radius * scale)));
  const int w = glyphs.width + 2 * r, h = glyphs.height + 2 * r;
  // Reads outside the glyph bitmap count as empty, since the pen overhangs its edges.
  auto coverage = [&](int x, int y) -> uint8_t {
    if (x < 0 || y < 0 || x >= glyphs.width || y >= glyphs.height) return 0;
    return glyphs.rgba[(static_cast<size_t>(y) * glyphs.width + x) * 4 + 3];
  };
  // Each pixel takes the strongest glyph coverage within the round pen.
  std::vector<std::pair<int, int>> pen;
  // The extra r rounds the disc out: r = 1 keeps the diagonals (2 <= 2), r = 2 drops its corners
  // (8 > 6).
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx)
      if (dx * dx + dy * dy <= r * r + r) pen.push_back({dx, dy});
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t a = 0;
      for (auto [dx, dy] : pen) a = std::max(a, coverage(x - r + dx, y - r + dy));
      if (a == 0) continue;
      uint8_t* p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
      // Colour is multiplied by coverage, so soft edges hold premultiplied values.
      for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(std::lround(kInk[k] * a));
      p[3] = a;
    }
  const engine::Size content{glyphs.contentSize.width + 2 * r, glyphs.contentSize.height + 2 * r};
  auto texture = engine::Texture2D::createWithData(pixels.data(), engine::PixelFormat::RGBA8888, w, h, content, true);
  if (!texture) return nullptr;
  auto outline = std::make_shared<TextOutline>();
  outline->setTexture(texture);
  outline->setTextureRect(engine::Rect(0, 0, content.width / scale, content.height / scale));
  outline->setAnchorPoint({0, 0});
  // Shifting by the margin puts the glyphs' copy exactly under the label's own.
  outline->setPosition(-r / scale, -r / scale);
  TextOutline* raw = outline.get();
  label.addChild(outline, -1);
  return raw;
}
