#include "engine/LabelTTF.h"

#include <nlohmann/json.hpp>

#include "engine/ContentScale.h"
#include "engine/TextRenderer.h"

namespace engine {

std::shared_ptr<LabelTTF> LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
  auto l = std::make_shared<LabelTTF>(fontName, fontSize);
  l->setString(text);
  return l;
}

std::shared_ptr<LabelTTF> LabelTTF::create(const std::string& text, Size dimensions, TextAlignment alignment,
                                           const std::string& fontName, float fontSize) {
  auto l = std::make_shared<LabelTTF>(fontName, fontSize, dimensions, alignment);
  l->setString(text);
  return l;
}

LabelTTF::LabelTTF(const std::string& fontName, float fontSize, Size dimensions, TextAlignment alignment)
    : fontName_(fontName), alignment_(alignment) {
  float s = contentScaleFactor();
  fontSizeInPixels_ = fontSize * s;
  dimensionsInPixels_ = Size(dimensions.width * s, dimensions.height * s);
}

void LabelTTF::setString(const std::string& text) {
  string_ = text;
  float s = contentScaleFactor();
  TextBitmap bitmap;
  TexturePtr tex;
  if (renderText(text, fontName_, fontSizeInPixels_, dimensionsInPixels_, alignment_, bitmap) && bitmap.width > 0 &&
      bitmap.height > 0)
    tex = Texture2D::createWithData(bitmap.rgba.data(), PixelFormat::RGBA8888, bitmap.width, bitmap.height,
                                    bitmap.contentSize, true);
  setTexture(tex);
  // An empty text keeps its line height, so anchoring stays put.
  setTextureRect(Rect(0, 0, bitmap.contentSize.width / s, bitmap.contentSize.height / s));
}

void LabelTTF::report(nlohmann::json& out) const {
  Node::report(out);
  out["string"] = string_;
  out["fontName"] = fontName_;
}

}  // namespace engine
