/*
 * Loads sprite atlases from property lists into a table of named frames and hands the frames out
 * by name. The loading overloads find and read the file, then meet in addFromData, which checks
 * the header, settles on one texture for the atlas and turns each entry into a frame. A bad header
 * refuses the atlas before a texture is loaded or a frame stored, while a bad entry is logged and
 * skipped. The table shares ownership of its frames, so one removed from it lives on for whoever
 * still holds it.
 */
#include "engine/SpriteFrameCache.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/TextureCache.h"
#include "platform/BoundedFile.h"
#include "platform/Bundle.h"
#include "platform/Log.h"
#include "platform/PropertyList.h"
#include "platform/SharedInstance.h"

namespace engine {
namespace {
using Shared = platform::SharedInstance<SpriteFrameCache>;

// The numbers of an atlas string such as "{{1,2},{3,4}}" or "{5,6}".
std::vector<float> numbersOf(const std::string& s) {
  std::vector<float> out;
  const char* p = s.c_str();
  while (*p) {
    if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
      char* end = nullptr;
      float v = std::strtof(p, &end);
      // A lone sign or dot is no number and strtof consumes nothing; stepping over it keeps the
      // loop from standing still. Text such as "-inf" does parse, and is refused later by the
      // check for finite values.
      if (end == p) {
        ++p;
        continue;
      }
      out.push_back(v);
      p = end;
    } else {
      ++p;
    }
  }
  return out;
}

using platform::PlistValue;

// Passes null through, so lookups can be chained without a test at each level; the readers below
// turn null into an empty string, false or 0.
const PlistValue* item(const PlistValue* dict, const char* key) { return dict ? dict->find(key) : nullptr; }

std::string stringOf(const PlistValue* node) {
  const std::string* s = node ? node->as<std::string>() : nullptr;
  return s ? *s : "";
}

// Only a real boolean counts: the string "true" gives false.
bool boolOf(const PlistValue* node) {
  const bool* b = node ? node->as<bool>() : nullptr;
  return b && *b;
}

double numberOf(const PlistValue* node) {
  if (!node) return 0;
  if (node->isInteger() || node->isReal()) return node->number();
  // Numbers written as strings are accepted: "12" gives 12, and text that is no number gives 0.
  if (const std::string* s = node->as<std::string>()) return std::atof(s->c_str());
  return 0;
}

// Larger than any texture a GL implementation gives.
constexpr float kMaxPixels = 65536;

// A number of pixels, NaN (refused with its frame) when no texture could
// have it: a double beyond float's range cannot even be made a float.
float pixelsOf(const PlistValue* node) {
  const double d = numberOf(node);
  return std::isfinite(d) && std::abs(d) <= kMaxPixels ? static_cast<float>(d) : std::nanf("");
}

bool readFile(const std::string& path, std::vector<uint8_t>& out) {
  std::string why;
  if (platform::BoundedFile::read(path, platform::BoundedFile::kFileLimit, out, why) ==
      platform::BoundedFile::Status::Ok)
    return true;
  platform::logError("SpriteFrameCache: " + why);
  return false;
}

std::string resolve(const std::string& file) {
  std::error_code ec;
  // Only a name with a slash is tried as a path; a bare name goes to the bundle. The error code
  // overload reports a failed look-up as false instead of throwing.
  if (file.find('/') != std::string::npos && std::filesystem::is_regular_file(file, ec)) return file;
  return platform::Bundle::mainBundle().findResource(file);
}
}  // namespace

SpriteFrameCache& SpriteFrameCache::sharedSpriteFrameCache() { return Shared::get(); }
void SpriteFrameCache::purgeSharedSpriteFrameCache() { Shared::release(); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
  return addSpriteFramesWithFile(plist, std::string());
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
  std::string path = resolve(plist);
  std::vector<uint8_t> data;
  if (path.empty() || !readFile(path, data)) {
    platform::logError("SpriteFrameCache: missing atlas \"" + plist + "\"");
    return false;
  }
  // An empty textureFile leaves the choice of texture to the atlas itself.
  return addFromData(data, path, nullptr, textureFile);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, TexturePtr texture) {
  std::string path = resolve(plist);
  std::vector<uint8_t> data;
  if (path.empty() || !readFile(path, data)) {
    platform::logError("SpriteFrameCache: missing atlas \"" + plist + "\"");
    return false;
  }
  return addFromData(data, path, std::move(texture), "");
}

bool SpriteFrameCache::addFromData(const std::vector<uint8_t>& data, const std::string& plistPath, TexturePtr texture,
                                   const std::string& textureFile) {
  // Through the game's checked reader: a damaged atlas is refused, never trusted to libplist.
  auto root = platform::PropertyList::readMemory(data, plistPath);
  const PlistValue* frames = root ? item(&*root, "frames") : nullptr;
  if (!frames || !frames->isDictionary()) {
    platform::logError("SpriteFrameCache: \"" + plistPath + "\" is not a sprite-frame atlas (no frames)");
    return false;
  }
  // Without metadata this is null and the format reads as 0.
  const PlistValue* meta = item(&*root, "metadata");
  // Compared as a number first: 1e11 made an int is undefined.
  const double formatNumber = numberOf(item(meta, "format"));
  // Written as a negated range so that NaN, which fails both comparisons, is refused too. The
  // second test refuses fractions such as 2.5.
  if (!(formatNumber >= 0 && formatNumber <= 3) || formatNumber != std::trunc(formatNumber)) {
    platform::logError("SpriteFrameCache: \"" + plistPath + "\" has unknown format " + std::to_string(formatNumber));
    return false;
  }
  const int format = static_cast<int>(formatNumber);

  if (!texture) {
    std::string name = textureFile;
    if (name.empty()) name = stringOf(item(meta, "realTextureFileName"));
    if (name.empty()) name = stringOf(item(meta, "textureFileName"));
    std::filesystem::path pp(plistPath);
    // The last resort is the atlas's own name: "ui/hero.plist" gives "hero.png".
    if (name.empty()) name = pp.stem().string() + ".png";
    // Next to the atlas first (a path), else by name in the resources.
    std::error_code ec;
    std::filesystem::path sibling = pp.parent_path() / name;
    // A name the bundle knows is passed on as it is. The file beside the atlas is used when the
    // bundle lacks the name and that file exists; failing both, the bare name goes to the texture
    // cache.
    bool inResources = platform::Bundle::mainBundle().exists(name);
    texture = TextureCache::sharedTextureCache().addImage(
        !inResources && std::filesystem::is_regular_file(sibling, ec) ? sibling.string() : name);
  }

  int added = 0;
  const auto& entries = *frames->as<PlistValue::Dictionary>();
  for (const auto& [name, entry] : entries) {
    const PlistValue* f = &entry;
    if (!f->isDictionary()) {
      platform::logError("SpriteFrameCache: frame \"" + name + "\" of \"" + plistPath + "\" is not a dictionary");
      continue;
    }
    Rect rect;
    Vec2 offset;
    Size original;
    bool rotated = false;
    bool ok = true;
    // Format 0 has a separate number for each field and no rotation. A missing field reads as 0,
    // and a negative original size loses its sign.
    if (format == 0) {
      rect = Rect(pixelsOf(item(f, "x")), pixelsOf(item(f, "y")), pixelsOf(item(f, "width")),
                  pixelsOf(item(f, "height")));
      offset = Vec2(pixelsOf(item(f, "offsetX")), pixelsOf(item(f, "offsetY")));
      original = Size(std::abs(pixelsOf(item(f, "originalWidth"))), std::abs(pixelsOf(item(f, "originalHeight"))));
    } else {
      // Formats 1 to 3 pack the numbers into strings, and 3 has key names of its own. A rotation
      // flag in format 1 is ignored.
      bool v3 = format == 3;
      auto r = numbersOf(stringOf(item(f, v3 ? "textureRect" : "frame")));
      auto o = numbersOf(stringOf(item(f, v3 ? "spriteOffset" : "offset")));
      auto s = numbersOf(stringOf(item(f, v3 ? "spriteSourceSize" : "sourceSize")));
      rotated = format >= 2 && boolOf(item(f, v3 ? "textureRotated" : "rotated"));
      // Only the rectangle is required. Without a usable offset the default stands, and without a
      // source size the picture counts as untrimmed.
      ok = r.size() == 4;
      if (ok) rect = Rect(r[0], r[1], r[2], r[3]);
      if (o.size() == 2) offset = Vec2(o[0], o[1]);
      original = s.size() == 2 ? Size(s[0], s[1]) : rect.size;
    }
    // Every number a pixel position or size a texture can have; inf, NaN or
    // 1e30 would spoil the quad's arithmetic.
    const auto sound = [](float v) { return std::isfinite(v) && std::abs(v) <= kMaxPixels; };
    ok = ok && sound(rect.origin.x) && sound(rect.origin.y) && sound(rect.size.width) && sound(rect.size.height) &&
         sound(offset.x) && sound(offset.y) && sound(original.width) && sound(original.height);
    // A width or height of 0 passes: the frame is stored, and a sprite showing it draws nothing.
    if (!ok || rect.size.width < 0 || rect.size.height < 0) {
      platform::logError("SpriteFrameCache: frame \"" + name + "\" of \"" + plistPath + "\" has no valid rectangle");
      continue;
    }
    // Format 0 gives 0 for a missing original size. With the rectangle's size instead, the
    // sprite's trim margin works out as 0 rather than negative.
    if (original.width <= 0 || original.height <= 0) original = rect.size;
    // A name already in the table gets the new frame, even one from another atlas.
    frames_[name] = SpriteFrame::createWithTextureRectInPixels(texture, rect, rotated, offset, original);
    ++added;
  }
  // An atlas whose entries were all refused fails, but one with an empty frames dictionary
  // succeeds.
  return added > 0 || entries.empty();
}

void SpriteFrameCache::addSpriteFrame(SpriteFramePtr frame, const std::string& name) {
  if (frame) frames_[name] = std::move(frame);
}

SpriteFramePtr SpriteFrameCache::spriteFrameByName(const std::string& name) const {
  auto it = frames_.find(name);
  if (it == frames_.end()) {
    platform::logError("SpriteFrameCache: no sprite frame named \"" + name + "\"");
    return nullptr;
  }
  return it->second;
}

void SpriteFrameCache::removeSpriteFrames() { frames_.clear(); }

void SpriteFrameCache::removeUnusedSpriteFrames() {
  for (auto it = frames_.begin(); it != frames_.end();) {
    // A count of 1 means that only the table holds the frame. Sprites copy a frame's values and
    // keep its texture, not the frame, so one on screen can be dropped here and the sprite still
    // draws.
    if (it->second.use_count() == 1) it = frames_.erase(it);
    else ++it;
  }
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }

}  // namespace engine
