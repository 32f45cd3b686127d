#pragma once
// Textures by file name: an image is loaded once and shared by every sprite
// that names it. A missing or broken file gives the placeholder texture (and
// one logged error naming it) so the game goes on.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/Texture2D.h"

namespace engine {

class TextureCache {
 public:
  static TextureCache& sharedTextureCache();
  // Drops the shared cache (tests; the next sharedTextureCache makes a new one).
  static void purgeSharedTextureCache();

  // Loads `file` (a name in the resource folder, or a path) or returns the
  // texture already loaded under that name. Never nullptr.
  TexturePtr addImage(const std::string& file);
  // Keeps an already made texture under `key` (replacing what was there).
  void addTexture(const std::string& key, TexturePtr texture);
  // nullptr when nothing is cached under `key`.
  TexturePtr textureForKey(const std::string& key) const;
  bool isPlaceholder(const TexturePtr& t) const;

  void removeTexture(const TexturePtr& texture);
  void removeTexture(const Texture2D* texture);
  void removeTextureForKey(const std::string& key);
  // Drops the textures that nothing but the cache holds.
  void removeUnusedTextures();
  void removeAllTextures();
  size_t count() const { return textures_.size(); }

 private:
  std::string resolvePath(const std::string& file) const;

  std::map<std::string, TexturePtr> textures_;
  std::set<std::string> reportedMissing_;
  std::set<std::string> broken_;
};

}  // namespace engine
