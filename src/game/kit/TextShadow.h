#pragma once
// Text with a soft drop shadow drawn into one new texture, for the shadowed
// label. All sizes here are in pixels; colours are four floats 0..1
// (premultiplied when drawn). The three initWithString forms are overloads:
// by font name on one line, by font name within given dimensions, and the
// drawing step itself with a font already found.
#include <optional>
#include <string>

#include "engine/Texture2D.h"
#include "engine/Types.h"

class TextShadow {
 public:
  TextShadow() = delete;

  // A font the text stack can draw: its name and its size in pixels.
  struct Font {
    std::string name;
    float sizeInPixels = 0;
  };

  // Room for the offset and the blur: (d.w + |o.w| + m, d.h + |o.h| + m),
  // with the blur margin m = 13 ln b + 0.14 b for b >= 1, else 0. The margin
  // is remembered for the next drawing step.
  static engine::Size transformDimensions(engine::Size d, engine::Size offset, float blur);
  // The margin of the last transformDimensions.
  static float lastMargin();

  // nullopt when the font name is not known to the text stack.
  static std::optional<Font> findFont(const std::string& fontName, float sizeInPixels);

  // The text on one line, centred; nullptr (logged) for an unknown font.
  static engine::TexturePtr initWithString(const std::string& text, const std::string& fontName, float fontSize,
                                           engine::Size offset, float blur, std::optional<engine::Color4F> shadowColor,
                                           engine::Color4F fillColor);
  // The text wrapped within `dimensions`, with `alignment`.
  static engine::TexturePtr initWithString(const std::string& text, engine::Size dimensions,
                                           engine::TextAlignment alignment, const std::string& fontName, float fontSize,
                                           engine::Size offset, float blur, std::optional<engine::Color4F> shadowColor,
                                           engine::Color4F fillColor);
  // The drawing step, into a texture whose content is `dimensions` (already
  // transformed) and whose pixels are the next powers of two. No shadow
  // colour: no shadow.
  static engine::TexturePtr initWithString(const std::string& text, engine::Size dimensions,
                                           engine::TextAlignment alignment, const Font& font, engine::Size offset,
                                           float blur, std::optional<engine::Color4F> shadowColor,
                                           engine::Color4F fillColor);

  // The smallest power of two at or above n (1 for n <= 1).
  static int nextPowerOfTwo(int n);
};
