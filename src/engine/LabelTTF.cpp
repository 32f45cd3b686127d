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
  if (laidOut_ && text == string_) return;
  string_ = text;
  laidOut_ = true;
  ++layouts_;
  float s = contentScaleFactor();
  TextBitmap bitmap;
  TexturePtr tex;
  if (renderText(text, fontName_, fontSizeInPixels_, dimensionsInPixels_, alignment_, bitmap) && bitmap.width > 0 &&
      bitmap.height > 0) {
    // A texture nobody else holds takes the new text in place; a new one
    // made for a changed text gets some room, so the next change fits too.
    const bool own = texture_ && texture_.use_count() == 1;
    if (own && texture_->replaceData(bitmap.rgba.data(), bitmap.width, bitmap.height, bitmap.contentSize)) {
      tex = texture_;
    } else if (texture_) {
      const int w = bitmap.width + bitmap.width / 4 + 8, h = bitmap.height;
      tex = Texture2D::createWithData(nullptr, PixelFormat::RGBA8888, w, h, bitmap.contentSize, true);
      if (tex && !tex->replaceData(bitmap.rgba.data(), bitmap.width, bitmap.height, bitmap.contentSize)) tex.reset();
    }
    if (!tex)
      tex = Texture2D::createWithData(bitmap.rgba.data(), PixelFormat::RGBA8888, bitmap.width, bitmap.height,
                                      bitmap.contentSize, true);
  }
  if (tex == texture_) {
    // Same texture, new content: its coordinates follow the new size.
    texture_.reset();
  }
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
