#include "engine/SpriteFrameCache.h"

#include <plist/plist.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/TextureCache.h"
#include "platform/Bundle.h"
#include "platform/Log.h"

namespace engine {
namespace {
std::unique_ptr<SpriteFrameCache>& instance() {
  static std::unique_ptr<SpriteFrameCache> c;
  return c;
}

// The numbers of an atlas string such as "{{1,2},{3,4}}" or "{5,6}".
std::vector<float> numbersOf(const std::string& s) {
  std::vector<float> out;
  const char* p = s.c_str();
  while (*p) {
    if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
      char* end = nullptr;
      float v = std::strtof(p, &end);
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

plist_t item(plist_t dict, const char* key) {
  return dict && plist_get_node_type(dict) == PLIST_DICT ? plist_dict_get_item(dict, key) : nullptr;
}

std::string stringOf(plist_t node) {
  if (!node || plist_get_node_type(node) != PLIST_STRING) return "";
  char* v = nullptr;
  plist_get_string_val(node, &v);
  std::string s = v ? v : "";
  free(v);
  return s;
}

bool boolOf(plist_t node) {
  if (!node) return false;
  if (plist_get_node_type(node) == PLIST_BOOLEAN) {
    uint8_t b = 0;
    plist_get_bool_val(node, &b);
    return b != 0;
  }
  return false;
}

double numberOf(plist_t node) {
  if (!node) return 0;
  switch (plist_get_node_type(node)) {
    case PLIST_UINT: {
      uint64_t v = 0;
      plist_get_uint_val(node, &v);
      return static_cast<double>(static_cast<int64_t>(v));
    }
    case PLIST_REAL: {
      double v = 0;
      plist_get_real_val(node, &v);
      return v;
    }
    case PLIST_STRING: return std::atof(stringOf(node).c_str());
    default: return 0;
  }
}

bool readFile(const std::string& path, std::vector<uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

std::string resolve(const std::string& file) {
  std::error_code ec;
  if (file.find('/') != std::string::npos && std::filesystem::is_regular_file(file, ec)) return file;
  return platform::Bundle::mainBundle().findResource(file);
}
}  // namespace

SpriteFrameCache& SpriteFrameCache::sharedSpriteFrameCache() {
  auto& c = instance();
  if (!c) c = std::make_unique<SpriteFrameCache>();
  return *c;
}

void SpriteFrameCache::purgeSharedSpriteFrameCache() { instance().reset(); }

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

bool SpriteFrameCache::addFromData(const std::vector<uint8_t>& data, const std::string& plistPath,
                                   TexturePtr texture, const std::string& textureFile) {
  plist_t root = nullptr;
  if (!data.empty() && data.size() < 0x7fffffff)
    plist_from_memory(reinterpret_cast<const char*>(data.data()), static_cast<uint32_t>(data.size()), &root);
  std::unique_ptr<void, void (*)(void*)> guard(root, [](void* p) { if (p) plist_free(static_cast<plist_t>(p)); });
  plist_t frames = item(root, "frames");
  if (!frames || plist_get_node_type(frames) != PLIST_DICT) {
    platform::logError("SpriteFrameCache: \"" + plistPath + "\" is not a sprite-frame atlas (no frames)");
    return false;
  }
  plist_t meta = item(root, "metadata");
  int format = static_cast<int>(numberOf(item(meta, "format")));
  if (format < 0 || format > 3) {
    platform::logError("SpriteFrameCache: \"" + plistPath + "\" has unknown format " + std::to_string(format));
    return false;
  }

  if (!texture) {
    std::string name = textureFile;
    if (name.empty()) name = stringOf(item(meta, "realTextureFileName"));
    if (name.empty()) name = stringOf(item(meta, "textureFileName"));
    std::filesystem::path pp(plistPath);
    if (name.empty()) name = pp.stem().string() + ".png";
    // Next to the atlas first (a path), else by name in the resources.
    std::error_code ec;
    std::filesystem::path sibling = pp.parent_path() / name;
    bool inResources = platform::Bundle::mainBundle().exists(name);
    texture = TextureCache::sharedTextureCache().addImage(
        !inResources && std::filesystem::is_regular_file(sibling, ec) ? sibling.string() : name);
  }

  int added = 0;
  plist_dict_iter it = nullptr;
  plist_dict_new_iter(frames, &it);
  for (;;) {
    char* key = nullptr;
    plist_t f = nullptr;
    plist_dict_next_item(frames, it, &key, &f);
    if (!key) break;
    std::string name = key;
    free(key);
    if (!f || plist_get_node_type(f) != PLIST_DICT) {
      platform::logError("SpriteFrameCache: frame \"" + name + "\" of \"" + plistPath + "\" is not a dictionary");
      continue;
    }
    Rect rect;
    Vec2 offset;
    Size original;
    bool rotated = false;
    bool ok = true;
    if (format == 0) {
      rect = Rect(static_cast<float>(numberOf(item(f, "x"))), static_cast<float>(numberOf(item(f, "y"))),
                  static_cast<float>(numberOf(item(f, "width"))), static_cast<float>(numberOf(item(f, "height"))));
      offset = Vec2(static_cast<float>(numberOf(item(f, "offsetX"))), static_cast<float>(numberOf(item(f, "offsetY"))));
      original = Size(std::abs(static_cast<float>(numberOf(item(f, "originalWidth")))),
                      std::abs(static_cast<float>(numberOf(item(f, "originalHeight")))));
    } else {
      bool v3 = format == 3;
      auto r = numbersOf(stringOf(item(f, v3 ? "textureRect" : "frame")));
      auto o = numbersOf(stringOf(item(f, v3 ? "spriteOffset" : "offset")));
      auto s = numbersOf(stringOf(item(f, v3 ? "spriteSourceSize" : "sourceSize")));
      rotated = format >= 2 && boolOf(item(f, v3 ? "textureRotated" : "rotated"));
      ok = r.size() == 4;
      if (ok) rect = Rect(r[0], r[1], r[2], r[3]);
      if (o.size() == 2) offset = Vec2(o[0], o[1]);
      original = s.size() == 2 ? Size(s[0], s[1]) : rect.size;
    }
    if (!ok || rect.size.width < 0 || rect.size.height < 0) {
      platform::logError("SpriteFrameCache: frame \"" + name + "\" of \"" + plistPath + "\" has no valid rectangle");
      continue;
    }
    if (original.width <= 0 || original.height <= 0) original = rect.size;
    frames_[name] = SpriteFrame::createWithTextureRectInPixels(texture, rect, rotated, offset, original);
    ++added;
  }
  free(it);
  return added > 0 || plist_dict_get_size(frames) == 0;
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
    if (it->second.use_count() == 1)
      it = frames_.erase(it);
    else
      ++it;
  }
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }

}  // namespace engine
