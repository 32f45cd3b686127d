#include "engine/LabelBMFont.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <sstream>

#include "engine/ContentScale.h"
#include "engine/RenderDevice.h"
#include "engine/TextureCache.h"
#include "platform/BoundedFile.h"
#include "platform/Bundle.h"
#include "platform/Log.h"

namespace engine {
namespace {

// key=value pairs of one line; values may be quoted.
std::map<std::string, std::string> fieldsOf(const std::string& line, size_t from) {
  std::map<std::string, std::string> out;
  size_t i = from, n = line.size();
  while (i < n) {
    while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t k = i;
    while (i < n && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
    std::string key = line.substr(k, i - k);
    // A word without '=' is dropped. The outer loop still moves on, since its first step skips the
    // blank that stopped the key.
    if (i >= n || line[i] != '=') continue;
    ++i;
    std::string value;
    if (i < n && line[i] == '"') {
      size_t e = line.find('"', i + 1);
      // An unclosed quote runs to the end of the line; i then becomes n + 1, which ends the loop.
      if (e == std::string::npos) e = n;
      value = line.substr(i + 1, e - i - 1);
      i = e + 1;
    } else {
      size_t v = i;
      while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
      value = line.substr(v, i - v);
    }
    if (!key.empty()) out[key] = value;
  }
  return out;
}

// Leaves `out` untouched when the key is missing, is not a number or overflows an int, so callers
// keep their defaults. Trailing text is ignored: "12px" reads as 12.
bool intOf(const std::map<std::string, std::string>& f, const char* key, int& out) {
  auto it = f.find(key);
  if (it == f.end()) return false;
  try {
    size_t used = 0;
    out = std::stoi(it->second, &used);
    return used > 0;
  } catch (...) {
    return false;
  }
}

// Next code point of UTF-8 text; a broken byte stands for itself.
uint32_t nextCodePoint(const std::string& s, size_t& i) {
  // The lead byte tells how many continuation bytes follow, and each adds six bits: C3 A9 gives 3
  // << 6 | 0x29 = 0xE9. The caller must pass i < s.size(). A sequence that is cut short returns
  // its lead byte.
  unsigned char c = static_cast<unsigned char>(s[i++]);
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  uint32_t cp = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : extra == 1 ? c & 0x1F : c;
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return c;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

std::map<std::string, std::shared_ptr<const BMFontConfiguration>>& configCache() {
  static std::map<std::string, std::shared_ptr<const BMFontConfiguration>> c;
  return c;
}

// A name containing a slash is used as it stands if it is a regular file; any other name is looked
// up in the bundle.
std::string resolve(const std::string& file) {
  std::error_code ec;
  if (file.find('/') != std::string::npos && std::filesystem::is_regular_file(file, ec)) return file;
  return platform::Bundle::mainBundle().findResource(file);
}
}  // namespace

bool BMFontConfiguration::parse(const std::string& text, BMFontConfiguration& out, std::string& error) {
  // Starts from a blank configuration. On failure `out` may be half filled, so load() discards it.
  out = BMFontConfiguration{};
  std::istringstream in(text);
  std::string line;
  bool haveCommon = false;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    size_t sp = line.find_first_of(" \t");
    std::string tag = line.substr(0, sp);
    size_t rest = sp == std::string::npos ? line.size() : sp;
    if (tag == "info") {
      auto f = fieldsOf(line, rest);
      out.face = f["face"];
      intOf(f, "size", out.size);
    } else if (tag == "common") {
      auto f = fieldsOf(line, rest);
      if (!intOf(f, "lineHeight", out.lineHeight) || out.lineHeight <= 0) {
        error = "line " + std::to_string(lineNo) + ": common without a positive lineHeight";
        return false;
      }
      intOf(f, "base", out.base);
      intOf(f, "scaleW", out.scaleW);
      intOf(f, "scaleH", out.scaleH);
      haveCommon = true;
    } else if (tag == "page") {
      auto f = fieldsOf(line, rest);
      int id = 0;
      if (!intOf(f, "id", id) || f["file"].empty()) {
        error = "line " + std::to_string(lineNo) + ": page without id or file";
        return false;
      }
      out.pages[id] = f["file"];
    } else if (tag == "char") {
      auto f = fieldsOf(line, rest);
      int id = 0;
      Glyph g;
      // Position and size are required, and a negative id is refused before the cast to uint32_t
      // could turn it into a huge code point. The fields read below are optional.
      if (!intOf(f, "id", id) || id < 0 || !intOf(f, "x", g.x) || !intOf(f, "y", g.y) || !intOf(f, "width", g.width) ||
          !intOf(f, "height", g.height) || g.width < 0 || g.height < 0) {
        error = "line " + std::to_string(lineNo) + ": malformed char";
        return false;
      }
      intOf(f, "xoffset", g.xOffset);
      intOf(f, "yoffset", g.yOffset);
      intOf(f, "xadvance", g.xAdvance);
      intOf(f, "page", g.page);
      out.glyphs[static_cast<uint32_t>(id)] = g;
    } else if (tag == "kerning") {
      auto f = fieldsOf(line, rest);
      int a = 0, b = 0, amount = 0;
      // An incomplete kerning line is skipped rather than failing the font, unlike a malformed
      // char.
      if (intOf(f, "first", a) && intOf(f, "second", b) && intOf(f, "amount", amount))
        out.kernings[{static_cast<uint32_t>(a), static_cast<uint32_t>(b)}] = amount;
    }
  }
  if (!haveCommon) {
    error = "no common line";
    return false;
  }
  if (out.pages.empty()) {
    error = "no page";
    return false;
  }
  // Checked after the last line, so char lines may come before their page line. layout() and
  // draw() rely on each glyph's page having an entry.
  for (const auto& [cp, g] : out.glyphs)
    if (!out.pages.count(g.page)) {
      error = "char " + std::to_string(cp) + " names a missing page " + std::to_string(g.page);
      return false;
    }
  return true;
}

std::shared_ptr<const BMFontConfiguration> BMFontConfiguration::load(const std::string& fntFile) {
  auto& cache = configCache();
  auto it = cache.find(fntFile);
  if (it != cache.end()) return it->second;
  std::string path = resolve(fntFile);
  if (path.empty()) {
    platform::logError("LabelBMFont: missing font file \"" + fntFile + "\"");
    return nullptr;
  }
  std::string text, why;
  if (platform::BoundedFile::read(path, platform::BoundedFile::kFileLimit, text, why) !=
      platform::BoundedFile::Status::Ok) {
    platform::logError("LabelBMFont: font file \"" + fntFile + "\" cannot be read: " + why);
    return nullptr;
  }
  auto config = std::make_shared<BMFontConfiguration>();
  std::string error;
  if (!parse(text, *config, error)) {
    platform::logError("LabelBMFont: \"" + fntFile + "\" is not a bitmap font: " + error);
    return nullptr;
  }
  // Page pictures sit next to the font file.
  std::filesystem::path dir = std::filesystem::path(path).parent_path();
  for (auto& [id, file] : config->pages) {
    std::error_code ec;
    if (!platform::Bundle::mainBundle().exists(file) && std::filesystem::is_regular_file(dir / file, ec))
      file = (dir / file).string();
  }
  cache[fntFile] = config;
  return config;
}

// Existing labels keep their configuration through their own shared_ptr; only later loads read the
// file again.
void BMFontConfiguration::purgeCache() { configCache().clear(); }

std::shared_ptr<LabelBMFont> LabelBMFont::create(const std::string& text, const std::string& fntFile) {
  auto config = BMFontConfiguration::load(fntFile);
  if (!config) return nullptr;
  auto l = std::make_shared<LabelBMFont>(config, fntFile);
  l->setString(text);
  return l;
}

LabelBMFont::LabelBMFont(std::shared_ptr<const BMFontConfiguration> config, std::string fntFile)
    : config_(std::move(config)), fntFile_(std::move(fntFile)) {
  setAnchorPoint(Vec2(0.5f, 0.5f));
  for (const auto& [id, file] : config_->pages) pageTextures_[id] = TextureCache::sharedTextureCache().addImage(file);
}

void LabelBMFont::setString(const std::string& text) {
  string_ = text;
  layout();
}

void LabelBMFont::layout() {
  quads_.clear();
  // Pen, offsets and sizes below are in font pixels; the division by s at the end turns them into
  // node units.
  const float s = contentScaleFactor();
  const auto& c = *config_;
  int lines = 1;
  float penX = 0, penY = 0, width = 0;
  uint32_t prev = 0;
  struct Placed {
    GlyphQuad q;
    float top;
  };
  std::vector<Placed> placed;
  for (size_t i = 0; i < string_.size();) {
    uint32_t cp = nextCodePoint(string_, i);
    if (cp == '\n') {
      penX = 0;
      penY += c.lineHeight;
      ++lines;
      // With prev at 0, the first glyph of the new line is not kerned against the last one of the
      // line above.
      prev = 0;
      continue;
    }
    auto git = c.glyphs.find(cp);
    if (git == c.glyphs.end()) {
      prev = 0;
      continue;  // the font has no such character
    }
    const auto& g = git->second;
    int kern = 0;
    auto k = c.kernings.find({prev, cp});
    if (k != c.kernings.end()) kern = k->second;
    float x = penX + g.xOffset + kern;
    // A glyph without area, such as a space, makes no quad but still advances the pen.
    if (g.width > 0 && g.height > 0) {
      const TexturePtr& tex = pageTextures_[g.page];
      // A page whose texture did not load gets size 1, which avoids a null access and a division
      // by zero.
      float W = tex ? static_cast<float>(tex->getPixelsWide()) : 1,
            H = tex ? static_cast<float>(tex->getPixelsHigh()) : 1;
      // The rect's y stays 0 for now, because the total height is known only after the last line.
      GlyphQuad q{cp, g.page, Rect(x, 0, static_cast<float>(g.width), static_cast<float>(g.height)),
                  Rect(g.x / W, g.y / H, g.width / W, g.height / H)};
      placed.push_back({q, penY + g.yOffset});
    }
    // Kerning moves the pen as well as this glyph, so the rest of the line shifts with it.
    penX += g.xAdvance + kern;
    // A glyph may reach past its advance, so the wider of pen and right edge counts.
    width = std::max(width, std::max(penX, x + g.width));
    prev = cp;
  }
  float height = static_cast<float>(lines * c.lineHeight);
  // Rows were measured from the top; the node's y runs up.
  for (auto& p : placed) {
    GlyphQuad q = p.q;
    // With two lines of 32 the height is 64; a glyph 20 high with yOffset 4 on the second line has
    // top 36, so bottom = 64 - 56 = 8.
    float bottom = height - (p.top + q.rect.size.height);
    q.rect = Rect(q.rect.origin.x / s, bottom / s, q.rect.size.width / s, q.rect.size.height / s);
    quads_.push_back(q);
  }
  setContentSize(Size(width / s, height / s));
}

void LabelBMFont::draw(RenderDevice& device) {
  if (quads_.empty()) return;
  uint8_t o = opacity_;
  Color3B col = color_;
  // Colour is scaled by opacity to match premultiplied textures: 200 at opacity 128 gives 100.
  uint8_t r = static_cast<uint8_t>(col.r * o / 255), g = static_cast<uint8_t>(col.g * o / 255),
          b = static_cast<uint8_t>(col.b * o / 255);
  BlendFunc before = device.blendFunc();
  device.setBlendEnabled(true);
  device.setBlendFunc(blendFunc_);
  std::vector<float> pos, tc;
  std::vector<uint8_t> colors;
  // One draw call per page, since a call can use only one bound texture.
  for (const auto& [page, tex] : pageTextures_) {
    pos.clear();
    tc.clear();
    for (const auto& q : quads_) {
      if (q.page != page) continue;
      float x1 = q.rect.minX(), y1 = q.rect.minY(), x2 = q.rect.maxX(), y2 = q.rect.maxY();
      float s1 = q.texRect.origin.x, t1 = q.texRect.origin.y;
      float s2 = s1 + q.texRect.size.width, t2 = t1 + q.texRect.size.height;
      // Two triangles; the glyph's top (y2) takes the picture's top row (t1).
      const float p[12] = {x1, y1, x2, y1, x1, y2, x2, y1, x2, y2, x1, y2};
      const float t[12] = {s1, t2, s2, t2, s1, t1, s2, t2, s2, t1, s1, t1};
      pos.insert(pos.end(), p, p + 12);
      tc.insert(tc.end(), t, t + 12);
    }
    if (pos.empty()) continue;
    // Two floats per vertex, so each glyph's 12 floats make six vertices.
    int count = static_cast<int>(pos.size() / 2);
    colors.resize(static_cast<size_t>(count) * 4);
    for (int i = 0; i < count; ++i) {
      colors[i * 4] = r;
      colors[i * 4 + 1] = g;
      colors[i * 4 + 2] = b;
      colors[i * 4 + 3] = o;
    }
    device.bindTexture(tex ? tex->getName() : 0);
    VertexArrays a;
    a.positions = pos.data();
    a.texCoords = tc.data();
    a.colorsUB = colors.data();
    device.drawArrays(Primitive::Triangles, a, 0, count);
  }
  // The caller's blend function is put back if it differed; blending itself stays enabled.
  if (!(before == blendFunc_)) device.setBlendFunc(before);
}

void LabelBMFont::report(nlohmann::json& out) const {
  Node::report(out);
  out["string"] = string_;
  out["fntFile"] = fntFile_;
}

}  // namespace engine
