#pragma once
// Text in a bitmap font: an AngelCode text ".fnt" file and its page
// pictures. Each character is one quad of its page; colour and opacity tint
// them all.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Texture2D.h"

namespace engine {

// A parsed ".fnt" file; values in pixels as the file gives them.
struct BMFontConfiguration {
  struct Glyph {
    int x = 0, y = 0, width = 0, height = 0;
    int xOffset = 0, yOffset = 0, xAdvance = 0;
    int page = 0;
  };
  std::string face;
  int size = 0;
  int lineHeight = 0;
  int base = 0;
  int scaleW = 0, scaleH = 0;
  std::map<int, std::string> pages;  // page id -> picture file name
  std::map<uint32_t, Glyph> glyphs;  // by code point
  std::map<std::pair<uint32_t, uint32_t>, int> kernings;

  // Parses the text form; false with `error` set when it is not one.
  static bool parse(const std::string& text, BMFontConfiguration& out, std::string& error);
  // Loads the file (resource name or path), cached by name; nullptr (logged) on failure.
  static std::shared_ptr<const BMFontConfiguration> load(const std::string& fntFile);
  static void purgeCache();
};

class LabelBMFont : public Node {
 public:
  // nullptr when the font file cannot be read.
  static std::shared_ptr<LabelBMFont> create(const std::string& text, const std::string& fntFile);

  LabelBMFont(std::shared_ptr<const BMFontConfiguration> config, std::string fntFile);
  std::string className() const override { return "LabelBMFont"; }
  void report(nlohmann::json& out) const override;

  void setString(const std::string& text);
  const std::string& getString() const { return string_; }
  const std::string& getFntFile() const { return fntFile_; }
  const BMFontConfiguration& configuration() const { return *config_; }

  void setBlendFunc(BlendFunc f) { blendFunc_ = f; }
  BlendFunc getBlendFunc() const { return blendFunc_; }

  void draw(RenderDevice& device) override;

  // One quad per drawn character, in node space (points).
  struct GlyphQuad {
    uint32_t codePoint;
    int page;
    Rect rect;     // where it is drawn
    Rect texRect;  // texture coordinates (s, t, ds, dt)
  };
  const std::vector<GlyphQuad>& glyphQuads() const { return quads_; }

 private:
  void layout();

  std::shared_ptr<const BMFontConfiguration> config_;
  std::string fntFile_;
  std::string string_;
  std::map<int, TexturePtr> pageTextures_;
  std::vector<GlyphQuad> quads_;
  BlendFunc blendFunc_ = kBlendPremultiplied;
};

using LabelBMFontPtr = std::shared_ptr<LabelBMFont>;

}  // namespace engine
