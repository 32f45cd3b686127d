#pragma once
// The shared resource service: image file names by device, sprites made from
// them, removal of sprites and menu items with their textures, the world
// tags of world-specific file names, the positions of the avatar pieces on
// the quimble, and the bitmap font of the button kit. Main thread only.
//
// The piece-position tables have one row per piece kind, in this order:
// 0 character, 1 flag, 2 glasses, 3 hat, 4 suit (not the store's tab order).
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/Types.h"
#include "platform/Device.h"

namespace engine {
class Sprite;
class MenuItemSprite;
class MenuItemToggle;
class LabelBMFont;
}  // namespace engine

class ResourceManager {
 public:
  static constexpr int kTableRows = 10;
  static constexpr int kTableColumns = 35;
  static constexpr int kWorldCount = 6;

  // Made on first use (nothing loaded) and kept for the process.
  static ResourceManager& sharedResourceManager();
  // Drops the instance; the next sharedResourceManager makes a fresh one.
  static void releaseResourceManager();

  ResourceManager();
  ~ResourceManager();
  ResourceManager(const ResourceManager&) = delete;
  ResourceManager& operator=(const ResourceManager&) = delete;

  // Hooks of the loading sequence that have nothing to load.
  void loadLoadingData() {}
  void loadTitleData() {}
  void loadGameData() {}
  void releaseTitleData() {}
  void releaseGameData() {}

  // Empties the file-name cache and makes the shadow font ("Now").
  void loadData();
  // The bitmap font file for the button kit at this device's resolution.
  std::string getShadowFontName() const;
  const std::shared_ptr<engine::LabelBMFont>& shadowFont() const { return shadowFont_; }
  void setShadowFont(std::shared_ptr<engine::LabelBMFont> font) { shadowFont_ = std::move(font); }

  // "name-hd.png" on the pad, "name.png" on every phone (retina too).
  std::string getTextureFilenameByName(const std::string& name);
  // A new sprite of getTextureFilenameByName(name).
  std::shared_ptr<engine::Sprite> getTextureWithName(const std::string& name);
  // The one sprite slot; nothing fills it, so it is always empty.
  std::shared_ptr<engine::Sprite> getTextureWithId(int slot) const;
  // Forgets the cached file names (memory pressure); they are computed again.
  void purgeFilenameCache() { filenameCache_.clear(); }

  // Drops the sprite's texture from the texture cache and takes the sprite
  // out of its parent (actions and schedules stopped). Null does nothing.
  void removeSprite(engine::Sprite* sprite);
  // Both images of the item, then all of its children.
  void removeMenuItem(engine::MenuItemSprite* item);
  // removeMenuItem on each of the toggle's sub-items.
  void removeTogleMenuItem(engine::MenuItemToggle* item);

  // World tag of world index 0..5 (world number minus 1): "snow" .. "under".
  std::string returnszName(int index) const;

  // Piece positions in the avatar designer's points, truncated to ints:
  // iPhone tables, then iPad tables. Outside the tables they answer 0.
  int returnEquipX(int row, int item) const;
  int returnEquipY(int row, int item) const;
  int returnEquipHDX(int row, int item) const;
  int returnEquipHDY(int row, int item) const;
  engine::Vec2 returnItemPosition(int row, int item) const;
  engine::Vec2 returnHDItemPosition(int row, int item) const;

  // Debug read-out of the host's memory use to the log.
  void print_memory_size() const;

 private:
  std::shared_ptr<engine::Sprite> textures_;
  std::unordered_map<std::string, std::string> filenameCache_;
  platform::UserInterfaceIdiom cacheIdiom_ = platform::UserInterfaceIdiom::Phone;
  std::shared_ptr<engine::LabelBMFont> shadowFont_;
};
