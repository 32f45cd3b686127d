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

  // Lays the text out again only when it changed, into the label's own
  // texture when the new text fits it, else into a new one with room to grow.
  virtual void setString(const std::string& text);
  // How many times the text was laid out (a repeated text is not).
  uint64_t layoutCount() const { return layouts_; }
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

 private:
  bool laidOut_ = false;
  uint64_t layouts_ = 0;
};

using LabelTTFPtr = std::shared_ptr<LabelTTF>;

}  // namespace engine
