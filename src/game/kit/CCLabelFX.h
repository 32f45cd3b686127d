#pragma once
// A text label drawn in a fill colour over a soft drop shadow, both in its
// one texture (TextShadow). Its size takes in the text, the shadow offset and
// the blur margin. Without colours the shadow is opaque black and the text
// opaque white. The four labelWithString forms are overloads (with or without
// dimensions, with or without colours).
#include <memory>
#include <string>

#include "engine/LabelTTF.h"

class CCLabelFX : public engine::LabelTTF {
 public:
  static constexpr engine::Color4B kDefaultShadowColor{0, 0, 0, 255};
  static constexpr engine::Color4B kDefaultFillColor{255, 255, 255, 255};

  // Dimensions, font size, offset and blur in points.
  static std::shared_ptr<CCLabelFX> labelWithString(const std::string& text, engine::Size dimensions,
                                                    engine::TextAlignment alignment, const std::string& fontName,
                                                    float fontSize, engine::Size shadowOffset, float shadowBlur,
                                                    engine::Color4B shadowColor, engine::Color4B fillColor);
  static std::shared_ptr<CCLabelFX> labelWithString(const std::string& text, const std::string& fontName,
                                                    float fontSize, engine::Size shadowOffset, float shadowBlur,
                                                    engine::Color4B shadowColor, engine::Color4B fillColor);
  static std::shared_ptr<CCLabelFX> labelWithString(const std::string& text, engine::Size dimensions,
                                                    engine::TextAlignment alignment, const std::string& fontName,
                                                    float fontSize, engine::Size shadowOffset, float shadowBlur);
  static std::shared_ptr<CCLabelFX> labelWithString(const std::string& text, const std::string& fontName,
                                                    float fontSize, engine::Size shadowOffset, float shadowBlur);

  CCLabelFX(const std::string& text, engine::Size dimensions, engine::TextAlignment alignment,
            const std::string& fontName, float fontSize, engine::Size shadowOffset, float shadowBlur,
            engine::Color4B shadowColor, engine::Color4B fillColor);
  std::string className() const override { return "CCLabelFX"; }

  // Draws a new texture of the text with its shadow.
  void setString(const std::string& text) override;
  void setShadowColor(engine::Color4B c);
  void setFillColor(engine::Color4B c);
  engine::Color4B shadowColor() const { return shadowColor_; }
  engine::Color4B fillColor() const { return fillColor_; }
  engine::Size shadowOffsetInPixels() const { return shadowOffset_; }
  float shadowBlurInPixels() const { return shadowBlur_; }

  // "<CCLabelFX = 0x... | FontName = ..., FontSize = ..., ShadowOffset = {w, h}, ShadowBlur = ...>"
  std::string description() const;

 private:
  engine::Size shadowOffset_;  // pixels
  float shadowBlur_ = 0;       // pixels, never below 0
  engine::Color4B shadowColor_ = kDefaultShadowColor;
  engine::Color4B fillColor_ = kDefaultFillColor;
};
