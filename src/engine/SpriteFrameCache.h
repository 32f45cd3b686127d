#pragma once
// Sprite frames by name, filled from property-list atlases (the common
// "frames"/"metadata" layout, formats 0 to 3) or one frame at a time.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/SpriteFrame.h"

namespace engine {

class SpriteFrameCache {
 public:
  static SpriteFrameCache& sharedSpriteFrameCache();
  static void purgeSharedSpriteFrameCache();

  // Reads the atlas `plist` (resource name or path); its texture is the
  // metadata's "textureFileName", else the plist's name with ".png".
  // False (logged) when the file is missing or malformed.
  bool addSpriteFramesWithFile(const std::string& plist);
  bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
  bool addSpriteFramesWithFile(const std::string& plist, TexturePtr texture);
  void addSpriteFrame(SpriteFramePtr frame, const std::string& name);
  // nullptr (logged) when no frame has that name.
  // An atlas already read (`name` for messages), its frames on `texture`.
  bool addSpriteFramesWithData(const std::vector<uint8_t>& data, const std::string& name, TexturePtr texture) {
    return addFromData(data, name, std::move(texture), "");
  }
  SpriteFramePtr spriteFrameByName(const std::string& name) const;
  bool hasSpriteFrame(const std::string& name) const { return frames_.count(name) != 0; }

  void removeSpriteFrames();
  // Drops the frames that nothing but the cache holds.
  void removeUnusedSpriteFrames();
  void removeSpriteFrameByName(const std::string& name);
  size_t count() const { return frames_.size(); }
  std::vector<std::string> frameNames() const {
    std::vector<std::string> names;
    for (const auto& entry : frames_) names.push_back(entry.first);
    return names;
  }

 private:
  bool addFromData(const std::vector<uint8_t>& data, const std::string& plistName, TexturePtr texture,
                   const std::string& textureFile);
  std::map<std::string, SpriteFramePtr> frames_;
};

}  // namespace engine
