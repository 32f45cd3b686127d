#pragma once
// The engine's text label: a sprite whose texture is its text, drawn with
// pango/cairo in a named font (FontRegistry maps the game's font names to
// font files). The text is white in the texture; the node colour tints it.
#include <memory>
#include <string>

#include "engine/Sprite.h"

namespace engine {

class LabelTTF : public Sprite {
 public:
  // `fontSize` and `dimensions` in points; zero dimensions = sized to the text.
  static std::shared_ptr<LabelTTF> create(const std::string& text, const std::string& fontName, float fontSize);
  static std::shared_ptr<LabelTTF> create(const std::string& text, Size dimensions, TextAlignment alignment,
                                          const std::string& fontName, float fontSize);

  LabelTTF(const std::string& fontName, float fontSize, Size dimensions = {},
           TextAlignment alignment = TextAlignment::Center);
  std::string className() const override { return "LabelTTF"; }
  void report(nlohmann::json& out) const override;

  // Draws the text again into a new texture.
  virtual void setString(const std::string& text);
  const std::string& getString() const { return string_; }
  const std::string& getFontName() const { return fontName_; }
  float getFontSizeInPixels() const { return fontSizeInPixels_; }
  Size getDimensionsInPixels() const { return dimensionsInPixels_; }
  TextAlignment getAlignment() const { return alignment_; }

 protected:
  std::string string_;
  std::string fontName_;
  float fontSizeInPixels_ = 0;  // points x content scale factor, as the label stores them
  Size dimensionsInPixels_;
  TextAlignment alignment_ = TextAlignment::Center;
};

using LabelTTFPtr = std::shared_ptr<LabelTTF>;

}  // namespace engine
