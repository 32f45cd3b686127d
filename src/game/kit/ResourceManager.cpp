/*
 * Supplies sprites by base name, a shared title font, world tags and the screen positions of item
 * pieces. File names get a suffix for the pad and are cached until the device type changes, while
 * the positions come from four tables built at compile time, x and y for the phone and for the
 * pad. The remove methods drop textures from the engine's cache as well as detaching the images
 * from their parents. loadData() creates the font label, so it has to run before a button can draw
 * a title with it.
 */
#include "kit/ResourceManager.h"

#include <array>
#include <cmath>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "engine/ContentScale.h"
#include "engine/LabelBMFont.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "platform/Log.h"
#include "platform/SharedInstance.h"

namespace {

using Table = std::array<std::array<float, ResourceManager::kTableColumns>, ResourceManager::kTableRows>;

// First index into the position tables, so the values here must match what callers pass as `row`.
enum Row { kCharacter = 0, kFlag = 1, kGlasses = 2, kHat = 3, kSuit = 4 };

template <size_t N>
constexpr void fillRow(Table& t, int row, const std::array<float, N>& values) {
  // The tables are compile-time constants, so a row longer than kTableColumns fails to compile.
  // Columns past N keep the 0 from `Table t{}`.
  for (size_t i = 0; i < N; ++i) t[static_cast<size_t>(row)][i] = values[i];
}

// Flags share a few x positions; item 14 sits on its own.
constexpr void fillFlagX(Table& t, float x0to7, float x4and5, float xOthers, float x14) {
  for (int i = 0; i < 34; ++i) {
    float x = xOthers;  // items 2, 8..13, 15..33
    if (i == 0 || i == 1 || (i >= 3 && i <= 7)) x = x0to7;
    // Placed after the 0..7 test to overrule it: on the pad items 4 and 5 get 585 where 3 and 6
    // get 588. On the phone both values are 276.
    if (i == 4 || i == 5) x = x4and5;
    if (i == 14) x = x14;
    t[kFlag][static_cast<size_t>(i)] = x;
  }
}

constexpr void fillFlagY(Table& t, float y0to15, float y16up) {
  // On the phone item 15 gets 187 and item 16 gets 194.
  for (int i = 0; i < 34; ++i) t[kFlag][static_cast<size_t>(i)] = i <= 15 ? y0to15 : y16up;
}

constexpr Table makeXPhone() {
  Table t{};
  fillRow<8>(t, kCharacter, {292, 294, 292, 290, 292, 294, 294, 294});
  fillFlagX(t, 276, 276, 272, 257);
  fillRow<5>(t, kGlasses, {313, 306, 316, 317, 312});
  fillRow<13>(t, kHat, {302, 302, 302, 300, 302, 302, 321, 302, 295, 300, 300, 300, 300});
  fillRow<7>(t, kSuit, {275, 281, 280, 284, 280, 280, 265});
  return t;
}

constexpr Table makeYPhone() {
  Table t{};
  fillRow<8>(t, kCharacter, {146, 151, 145, 150, 149, 150, 150, 150});
  fillFlagY(t, 187, 194);
  fillRow<5>(t, kGlasses, {150, 153, 150, 168, 155});
  fillRow<13>(t, kHat, {183, 186, 197, 199, 196, 190, 159, 190, 172, 190, 180, 195, 200});
  fillRow<7>(t, kSuit, {135, 134, 135, 136, 135, 136, 146});
  return t;
}

constexpr Table makeXPad() {
  Table t{};
  fillRow<8>(t, kCharacter, {624, 632, 624, 630, 630, 630, 630, 630});
  fillFlagX(t, 588, 585, 580, 550);
  fillRow<5>(t, kGlasses, {668, 654, 675, 678, 665});
  fillRow<13>(t, kHat, {645, 645, 645, 645, 645, 638, 692, 645, 632, 645, 645, 645, 645});
  fillRow<7>(t, kSuit, {586, 600, 598, 605, 598, 598, 565});
  return t;
}

constexpr Table makeYPad() {
  Table t{};
  fillRow<8>(t, kCharacter, {360, 375, 358, 372, 370, 360, 360, 360});
  fillFlagY(t, 460, 475);
  fillRow<5>(t, kGlasses, {370, 376, 370, 413, 382});
  fillRow<13>(t, kHat, {450, 465, 462, 480, 480, 465, 382, 465, 417, 465, 445, 465, 475});
  fillRow<7>(t, kSuit, {340, 330, 340, 340, 340, 340, 360});
  return t;
}

constexpr Table xPosEquip = makeXPhone();
constexpr Table yPosEquip = makeYPhone();
constexpr Table xPosEquip_HD = makeXPad();
constexpr Table yPosEquip_HD = makeYPad();

constexpr std::array<const char*, ResourceManager::kWorldCount> kWorldTags{"snow", "desert",  "city",
                                                                           "qv",   "magical", "under"};

int lookup(const Table& t, int row, int item, const char* table) {
  // A bad index is logged and gives 0, the same value an unfilled column gives without a log.
  if (row < 0 || row >= ResourceManager::kTableRows || item < 0 || item >= ResourceManager::kTableColumns) {
    platform::logError(std::string("resources: no piece position ") + table + "[" + std::to_string(row) + "][" +
                       std::to_string(item) + "]");
    return 0;
  }
  return static_cast<int>(std::trunc(t[static_cast<size_t>(row)][static_cast<size_t>(item)]));
}

// Kept for the process and never torn down at exit: the destructor talks to
// the engine's caches, which may already be gone by then.
using Shared = platform::SharedInstance<ResourceManager, platform::Sharing::MainThread, platform::AtExit::Keep>;

}  // namespace

ResourceManager& ResourceManager::sharedResourceManager() { return Shared::get(); }
void ResourceManager::releaseResourceManager() { Shared::release(); }

ResourceManager::ResourceManager() = default;

ResourceManager::~ResourceManager() {
  shadowFont_.reset();
  // Empties the cache the whole program shares, not just the frames used here.
  engine::SpriteFrameCache::sharedSpriteFrameCache().removeSpriteFrames();
  textures_.reset();
}

void ResourceManager::loadData() {
  filenameCache_.clear();
  const char* file = engine::contentScaleFactor() == 2.0f ? "shadowFont-2x.fnt" : "shadowFont.fnt";
  shadowFont_ = engine::LabelBMFont::create("Now", file);
}

std::string ResourceManager::getShadowFontName() const {
  // The pad takes the 2x font whatever its content scale.
  if (engine::contentScaleFactor() == 2.0f || platform::Device::current().isPad()) return "shadowFont-2x.fnt";
  return "shadowFont.fnt";
}

std::string ResourceManager::getTextureFilenameByName(const std::string& name) {
  const auto idiom = platform::Device::current().userInterfaceIdiom();
  // Names cached for another device profile (tests switch it) are stale.
  if (idiom != cacheIdiom_) {
    filenameCache_.clear();
    cacheIdiom_ = idiom;
  }
  if (auto it = filenameCache_.find(name); it != filenameCache_.end()) return it->second;
  // "play" becomes "play-hd.png" on the pad and "play.png" elsewhere.
  std::string file = idiom == platform::UserInterfaceIdiom::Pad ? name + "-hd.png" : name + ".png";
  filenameCache_.emplace(name, file);
  return file;
}

// Creates a sprite per call, so callers can scale and place theirs independently.
std::shared_ptr<engine::Sprite> ResourceManager::getTextureWithName(const std::string& name) {
  return engine::Sprite::create(getTextureFilenameByName(name));
}

// Hands out the one stored sprite for slot 0, shared between callers, and null for other slots, so
// callers have to check.
std::shared_ptr<engine::Sprite> ResourceManager::getTextureWithId(int slot) const {
  return slot == 0 ? textures_ : nullptr;
}

void ResourceManager::removeSprite(engine::Sprite* sprite) {
  if (!sprite) return;
  if (sprite->getTexture()) engine::TextureCache::sharedTextureCache().removeTexture(sprite->getTexture());
  // Comes last, since detaching may release the final owner of `sprite`.
  sprite->removeFromParentAndCleanup(true);
}

void ResourceManager::removeMenuItem(engine::MenuItemSprite* item) {
  if (!item) return;
  // An image that is not a Sprite casts to null, which removeSprite() ignores.
  removeSprite(dynamic_cast<engine::Sprite*>(item->getNormalImage().get()));
  removeSprite(dynamic_cast<engine::Sprite*>(item->getSelectedImage().get()));
  item->removeAllChildrenWithCleanup(true);
}

void ResourceManager::removeTogleMenuItem(engine::MenuItemToggle* item) {
  if (!item) return;
  // Copy: removing the images may touch the toggle's own list.
  auto subItems = item->getSubItems();
  // Entries that are not sprite items become null and are skipped by removeMenuItem().
  for (auto& sub : subItems) removeMenuItem(dynamic_cast<engine::MenuItemSprite*>(sub.get()));
}

// Valid indexes run from 0 to kWorldCount - 1; 2 gives "city".
std::string ResourceManager::returnszName(int index) const {
  if (index < 0 || index >= kWorldCount) {
    platform::logError("resources: no world tag for index " + std::to_string(index) + "; using \"snow\"");
    return kWorldTags[0];
  }
  return kWorldTags[static_cast<size_t>(index)];
}

int ResourceManager::returnEquipX(int row, int item) const { return lookup(xPosEquip, row, item, "xPosEquip"); }
int ResourceManager::returnEquipY(int row, int item) const { return lookup(yPosEquip, row, item, "yPosEquip"); }
int ResourceManager::returnEquipHDX(int row, int item) const { return lookup(xPosEquip_HD, row, item, "xPosEquip_HD"); }
int ResourceManager::returnEquipHDY(int row, int item) const { return lookup(yPosEquip_HD, row, item, "yPosEquip_HD"); }

// Item 6 of row 3 gives (321, 159). A bad index gives (0, 0) and is logged twice, once per axis.
engine::Vec2 ResourceManager::returnItemPosition(int row, int item) const {
  return {static_cast<float>(returnEquipX(row, item)), static_cast<float>(returnEquipY(row, item))};
}

// The pad counterpart: item 6 of row 3 gives (692, 382).
engine::Vec2 ResourceManager::returnHDItemPosition(int row, int item) const {
  return {static_cast<float>(returnEquipHDX(row, item)), static_cast<float>(returnEquipHDY(row, item))};
}

void ResourceManager::print_memory_size() const {
  // Linux stands in for the phone's VM statistics: active + inactive +
  // unevictable pages as used, free pages as free.
  const long long pageSize = sysconf(_SC_PAGESIZE);
  // -1 marks a value not found. `unevictable` starts at 0, so its line may be missing without
  // failing the whole reading.
  long long active = -1, inactive = -1, unevictable = 0, freeKb = -1;
  std::ifstream meminfo("/proc/meminfo");
  std::string line;
  while (std::getline(meminfo, line)) {
    std::istringstream in(line);
    std::string key;
    long long kb = 0;
    in >> key >> kb;
    // The colon is part of the key, which keeps lines such as "Active(anon):" from matching.
    if (key == "Active:") active = kb;
    else if (key == "Inactive:") inactive = kb;
    else if (key == "Unevictable:") unevictable = kb;
    else if (key == "MemFree:") freeKb = kb;
  }
  // On failure zeros are still printed below. The page size is only checked, since /proc/meminfo
  // already counts in kilobytes.
  if (pageSize <= 0 || active < 0 || inactive < 0 || freeKb < 0) {
    platform::logError("Failed to fetch vm statistics");
    active = inactive = unevictable = freeKb = 0;
  }
  // Byte counts of a desktop do not fit in 32 bits: print them whole.
  const long long used = (active + inactive + unevictable) * 1024;
  const long long freeBytes = freeKb * 1024;
  // The total is just used plus free, so memory outside those counters is left out.
  platform::logInfo("used: " + std::to_string(used) + " free: " + std::to_string(freeBytes) +
                    " total: " + std::to_string(used + freeBytes));
}
