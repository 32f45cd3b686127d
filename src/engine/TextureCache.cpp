#include "engine/TextureCache.h"

#include <filesystem>
#include <memory>

#include "engine/Director.h"
#include "engine/ImagePreload.h"
#include "engine/LabelBMFont.h"
#include "engine/SpriteFrameCache.h"
#include "platform/Bundle.h"
#include "platform/Log.h"
#include "platform/SharedInstance.h"

namespace engine {
namespace {
using Shared = platform::SharedInstance<TextureCache>;
// One placeholder for every missing picture; it lives as long as someone
// shows it and is made again after that.
std::weak_ptr<Texture2D> g_placeholder;

// The director's purge (a memory warning) drops what nothing uses any more.
// The hook's token dies with the director that holds it, so a new director
// gets the hook again.
std::weak_ptr<int> g_purgeToken;
void registerPurgeHook() {
  if (!g_purgeToken.expired()) return;
  Director* d = Director::currentOrNull();
  if (!d) return;
  auto token = std::make_shared<int>(0);
  d->addPurgeHook([token] {
    BMFontConfiguration::purgeCache();
    SpriteFrameCache::sharedSpriteFrameCache().removeUnusedSpriteFrames();
    TextureCache::sharedTextureCache().removeUnusedTextures();
  });
  g_purgeToken = token;
}
}  // namespace

TextureCache& TextureCache::sharedTextureCache() {
  registerPurgeHook();
  return Shared::get();
}

void TextureCache::purgeSharedTextureCache() { Shared::release(); }

std::string TextureCache::resolvePath(const std::string& file) const {
  std::error_code ec;
  if (file.find('/') != std::string::npos && std::filesystem::is_regular_file(file, ec)) return file;
  return platform::Bundle::mainBundle().findResource(file);
}

TexturePtr TextureCache::addImage(const std::string& file) {
  auto it = textures_.find(file);
  if (it != textures_.end()) return it->second;

  TexturePtr tex;
  std::string path = file.empty() ? std::string() : resolvePath(file);
  if (path.empty()) {
    if (reportedMissing_.insert(file).second)
      platform::logError("TextureCache: missing image \"" + file + "\"; showing a placeholder");
  } else if (!broken_.count(file)) {
    // Decoded ahead at start-up, or here; either way uploaded here.
    if (auto decoded = ImagePreload::shared().take(path)) {
      tex = Texture2D::createWithImage(*decoded);
      if (tex) tex->setSource(path);
    }
    if (!tex) tex = Texture2D::createWithImageFile(path);  // logs why when it fails
    // A broken file is not decoded again on every ask.
    if (!tex && broken_.insert(file).second)
      platform::logError("TextureCache: broken image \"" + file + "\"; showing a placeholder");
  }
  if (tex) {
    textures_[file] = tex;
    reportedMissing_.erase(file);
    return tex;
  }
  // Not cached under the name: the file may appear later (a download, a
  // regenerated resource).
  tex = g_placeholder.lock();
  if (!tex) {
    tex = Texture2D::placeholder();
    g_placeholder = tex;
  }
  return tex;
}

bool TextureCache::isPlaceholder(const TexturePtr& t) const { return t && t == g_placeholder.lock(); }

void TextureCache::addTexture(const std::string& key, TexturePtr texture) {
  if (!texture) return;
  textures_[key] = std::move(texture);
}

TexturePtr TextureCache::textureForKey(const std::string& key) const {
  auto it = textures_.find(key);
  return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(const TexturePtr& texture) { removeTexture(texture.get()); }

void TextureCache::removeTexture(const Texture2D* texture) {
  if (!texture) return;
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.get() == texture) it = textures_.erase(it);
    else ++it;
  }
}

void TextureCache::removeTextureForKey(const std::string& key) { textures_.erase(key); }

void TextureCache::removeUnusedTextures() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.use_count() == 1) it = textures_.erase(it);
    else ++it;
  }
}

void TextureCache::removeAllTextures() {
  textures_.clear();
  broken_.clear();
}

}  // namespace engine
