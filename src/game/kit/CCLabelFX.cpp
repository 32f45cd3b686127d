/*
 * Makes labels whose text and shadow share one texture. The factory overloads without colours or
 * dimensions fill in defaults and end at the form that takes everything, which constructs the
 * label. The constructor stores the style and calls setString, the one place that asks for a
 * texture; the colour setters go through it again, so each colour change costs a new texture.
 */
#include "kit/CCLabelFX.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "engine/ContentScale.h"
#include "kit/TextShadow.h"

std::shared_ptr<CCLabelFX> CCLabelFX::labelWithString(const std::string& text, engine::Size dimensions,
                                                      engine::TextAlignment alignment, const std::string& fontName,
                                                      float fontSize, engine::Size shadowOffset, float shadowBlur,
                                                      engine::Color4B shadowColor, engine::Color4B fillColor) {
  return std::make_shared<CCLabelFX>(text, dimensions, alignment, fontName, fontSize, shadowOffset, shadowBlur,
                                     shadowColor, fillColor);
}

std::shared_ptr<CCLabelFX> CCLabelFX::labelWithString(const std::string& text, const std::string& fontName,
                                                      float fontSize, engine::Size shadowOffset, float shadowBlur,
                                                      engine::Color4B shadowColor, engine::Color4B fillColor) {
  // The zero size is what later makes setString take the call without dimensions, and that call
  // does not pass the alignment on.
  return labelWithString(text, engine::Size{}, engine::TextAlignment::Center, fontName, fontSize, shadowOffset,
                         shadowBlur, shadowColor, fillColor);
}

std::shared_ptr<CCLabelFX> CCLabelFX::labelWithString(const std::string& text, engine::Size dimensions,
                                                      engine::TextAlignment alignment, const std::string& fontName,
                                                      float fontSize, engine::Size shadowOffset, float shadowBlur) {
  return labelWithString(text, dimensions, alignment, fontName, fontSize, shadowOffset, shadowBlur, kDefaultShadowColor,
                         kDefaultFillColor);
}

std::shared_ptr<CCLabelFX> CCLabelFX::labelWithString(const std::string& text, const std::string& fontName,
                                                      float fontSize, engine::Size shadowOffset, float shadowBlur) {
  return labelWithString(text, fontName, fontSize, shadowOffset, shadowBlur, kDefaultShadowColor, kDefaultFillColor);
}

CCLabelFX::CCLabelFX(const std::string& text, engine::Size dimensions, engine::TextAlignment alignment,
                     const std::string& fontName, float fontSize, engine::Size shadowOffset, float shadowBlur,
                     engine::Color4B shadowColor, engine::Color4B fillColor)
    : engine::LabelTTF(fontName, fontSize, dimensions, alignment), shadowColor_(shadowColor), fillColor_(fillColor) {
  const float s = engine::contentScaleFactor();
  // Offset and blur are kept in pixels: at a scale of 2 an offset of {1, -2} becomes {2, -4}. The
  // offset may be negative, while a negative blur becomes 0.
  shadowOffset_ = engine::Size(shadowOffset.width * s, shadowOffset.height * s);
  shadowBlur_ = std::max(0.0f, shadowBlur * s);
  // Must come last, as it reads the offset, blur and colours set above. Called from a constructor,
  // it runs this class's setString even when a derived object is being built.
  setString(text);
}

void CCLabelFX::setString(const std::string& text) {
  string_ = text;
  const auto shadow = engine::Color4F::from(shadowColor_);
  const auto fill = engine::Color4F::from(fillColor_);
  engine::TexturePtr texture;
  // Both must be zero for the text to go without a box; a width of 0 with a height of 50 still
  // takes the sized call.
  if (dimensionsInPixels_.width == 0 && dimensionsInPixels_.height == 0)
    texture = TextShadow::initWithString(string_, fontName_, fontSizeInPixels_, shadowOffset_, shadowBlur_, shadow,
                                         fill);
  else
    texture = TextShadow::initWithString(string_, dimensionsInPixels_, alignment_, fontName_, fontSizeInPixels_,
                                         shadowOffset_, shadowBlur_, shadow, fill);
  setTexture(texture);
  // No texture (an unknown font): the label shows nothing.
  setTextureRect(texture ? engine::Rect({0, 0}, texture->getContentSize()) : engine::Rect{});
}

void CCLabelFX::setShadowColor(engine::Color4B c) {
  shadowColor_ = c;
  // The argument is string_ itself, so setString assigns the string to itself, which std::string
  // allows.
  setString(string_);
}

void CCLabelFX::setFillColor(engine::Color4B c) {
  fillColor_ = c;
  setString(string_);
}

std::string CCLabelFX::description() const {
  // Longer text, as from a very long font name, is cut to 511 characters plus the terminator. The
  // sizes printed are pixels, not the points the caller gave.
  char buf[512];
  std::snprintf(buf, sizeof buf,
                "<%s = %08X | FontName = %s, FontSize = %.1f, ShadowOffset = {%g, %g}, ShadowBlur = %f>",
                className().c_str(), static_cast<unsigned>(reinterpret_cast<uintptr_t>(this)), fontName_.c_str(),
                fontSizeInPixels_, shadowOffset_.width, shadowOffset_.height, shadowBlur_);
  return buf;
}
