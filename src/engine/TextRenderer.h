#pragma once
// Text drawn with pango/cairo into a bitmap, in a font the game names
// (resolved through FontRegistry). White glyphs, premultiplied RGBA rows top
// first, so a label's colour tints them.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Texture2D.h"
#include "engine/Types.h"

namespace engine {

struct TextBitmap {
  int width = 0, height = 0;  // pixels of `rgba`
  Size contentSize;           // the text's box in pixels
  std::vector<uint8_t> rgba;
};

// `fontSizePx` and `dimensionsPx` in pixels; zero dimensions = the text's own
// size. False (logged) when the text stack fails. An empty text gives a
// bitmap of width 0 and the line's height.
bool renderText(const std::string& text, const std::string& fontName, float fontSizePx, Size dimensionsPx,
                TextAlignment alignment, TextBitmap& out);
// The size in pixels the text takes on one line (or wrapped to `wrapWidthPx` when > 0).
Size measureText(const std::string& text, const std::string& fontName, float fontSizePx, float wrapWidthPx = 0);

}  // namespace engine
