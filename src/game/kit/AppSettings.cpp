#include "kit/AppSettings.h"

#include <algorithm>
#include <array>
#include <climits>
#include <mutex>
#include <set>
#include <tuple>
#include <variant>

#include "platform/Log.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"

namespace {

platform::UserDefaults& store() { return platform::UserDefaults::standardUserDefaults(); }

std::string indexed(const char* prefix, int i) { return prefix + std::to_string(i); }

int saturate(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

// Integer read, narrowed to the 32-bit range without wrapping.
int readInt(const std::string& key) { return saturate(store().integerForKey(key)); }

// Every durable setter of the store commits (and flushes the lazily kept
// name) before it returns: that is the phone's "write and reset" as well as
// "write and synchronise".
void writeInt(const std::string& key, int v) { store().setInteger(key, v); }
void writeFlag(const std::string& key, bool v) { store().setDouble(key, v ? 1.0 : 0.0); }
void writeBool(const std::string& key, bool v) { store().setBool(key, v); }

// A stored index that would fall outside its table (an edited or corrupt
// store) is clamped, and reported once per store file, key and value: the
// hero reads its character every frame.
int clampedRead(const std::string& key, int lo, int hi) {
  int v = readInt(key);
  if (v >= lo && v <= hi) return v;
  static std::mutex m;
  static std::set<std::tuple<std::string, std::string, int>> reported;
  {
    std::lock_guard<std::mutex> lock(m);
    if (reported.insert({store().path(), key, v}).second)
      platform::logError("settings: \"" + key + "\" holds " + std::to_string(v) + ", outside " +
                         std::to_string(lo) + ".." + std::to_string(hi) + "; using " +
                         std::to_string(std::clamp(v, lo, hi)));
  }
  return std::clamp(v, lo, hi);
}

template <size_t N>
int priceAt(const std::array<int, N>& table, int i, const char* what) {
  if (i >= 0 && static_cast<size_t>(i) < N) return table[static_cast<size_t>(i)];
  platform::logError(std::string("settings: no price for ") + what + " " + std::to_string(i));
  return 0;
}

constexpr std::array<int, AppSettings::kCharacterCount> kCharacterPrices{0, 100, 1000, 2000, 4000, 7000, 9000, 11000};
constexpr std::array<int, AppSettings::kGlassItemCount> kGlassPrices{100, 1000, 3000, 5000, 10000};
constexpr std::array<int, AppSettings::kHatItemCount> kHatPrices{100, 500, 1000, 2000, 3000, 5000, 6000,
                                                                8000, 10000, 12000, 15000, 20000, 30000};
constexpr std::array<int, AppSettings::kSuitItemCount> kSuitPrices{100, 500, 2000, 3000, 5000, 7000, 10000};
constexpr std::array<int, AppSettings::kMaxUpgradeLevel> kUpgradePrices{500, 2000, 4000, 10000, 30000, 50000};

constexpr std::array<int, AppSettings::kFlagItemCount> makeFlagPrices() {
  std::array<int, AppSettings::kFlagItemCount> t{};
  for (int i = 0; i <= 30; ++i) t[static_cast<size_t>(i)] = 2000;
  t[31] = 10000;
  t[32] = 20000;
  t[33] = 30000;
  return t;
}
constexpr std::array<int, AppSettings::kFlagItemCount> kFlagPrices = makeFlagPrices();

// All four upgrades share one table and one guard: only levels 1..6 exist.
int upgradePrice(int level) {
  if (level < 1 || level > AppSettings::kMaxUpgradeLevel) return 0;
  return kUpgradePrices[static_cast<size_t>(level - 1)];
}

bool upgrade(int level, bool checkOnly, void (*setLevel)(int)) {
  if (level < 1 || level > AppSettings::kMaxUpgradeLevel) return false;
  const int price = upgradePrice(level);
  if (checkOnly) return AppSettings::getMyQC() >= price;
  return AppSettings::buyWithCoins(price, [&] { setLevel(level); });
}

}  // namespace

// --- defaults ---

void AppSettings::defineUserDefaults() {
  auto plist = platform::PropertyList::readResource(kDefaultsFile);
  if (!plist) {
    platform::logError(std::string("settings: the defaults file \"") + kDefaultsFile +
                       "\" is missing or unreadable; going on without its defaults");
    return;
  }
  if (!plist->isDictionary()) {
    platform::logError(std::string("settings: the defaults file \"") + kDefaultsFile +
                       "\" holds no dictionary; going on without its defaults");
    return;
  }
  store().registerDefaults(platform::PropertyList::toDefaults(*plist));
}

// --- scalars ---

void AppSettings::setBackgroundVolume(float volume) { store().setFloat("music", volume); }
float AppSettings::backgroundVolume() { return store().floatForKey("music"); }
void AppSettings::setEffectVolume(float volume) { store().setFloat("effect", volume); }
float AppSettings::effectVolume() { return store().floatForKey("effect"); }

void AppSettings::setStage(int world) { writeInt("currentStage", world); }
int AppSettings::getStage() { return static_cast<int8_t>(readInt("currentStage")); }

int AppSettings::getMyQC() { return readInt("myqc"); }
void AppSettings::setMyQC(int coins) { writeInt("myqc", coins); }
void AppSettings::addMyQC(int coins) { setMyQC(saturate(int64_t{getMyQC()} + coins)); }
void AppSettings::subMyQC(int coins) {
  setMyQC(saturate(std::max<int64_t>(0, int64_t{getMyQC()} - coins)));
}

int AppSettings::getCurrentPlayer() { return clampedRead("currentplayer", 0, kCharacterCount - 1); }
void AppSettings::setCurrentPlayer(int character) { writeInt("currentplayer", character); }

int AppSettings::getPowerups() { return readInt("powerups"); }
void AppSettings::setPowerups(int rockets) { writeInt("powerups", rockets); }
void AppSettings::addPowerups(int rockets) { setPowerups(saturate(int64_t{getPowerups()} + rockets)); }
void AppSettings::subOnePowerup() { setPowerups(saturate(int64_t{getPowerups()} - 1)); }

int AppSettings::getNeedGoldForPowerupItem1() { return readInt("buypowerupitem1"); }
int AppSettings::getNeedGoldForPowerupItem5() { return readInt("buypowerupitem5"); }
int AppSettings::getNeedGoldForPowerupItem10() { return readInt("buypowerupitem10"); }
int AppSettings::getNeedGoldForPowerupItem25() { return readInt("buypowerupitem25"); }

bool AppSettings::isEnterGame() { return store().boolForKey("isentergame"); }
void AppSettings::setEnterGame() { writeBool("isentergame", true); }

bool AppSettings::getStateNewState() { return store().boolForKey("NewState"); }
void AppSettings::setStateNewState(bool state) { writeBool("NewState", state); }

std::string AppSettings::getQvName() {
  auto v = store().objectForKey("QVName");
  if (!v) return kDefaultQvName;
  if (auto* s = std::get_if<std::string>(&*v)) return *s;
  platform::logError("settings: \"QVName\" does not hold a name; using \"" + std::string(kDefaultQvName) + "\"");
  return kDefaultQvName;
}
// The name alone is not written at once: the next durable write or the
// store's save takes it along.
void AppSettings::setQvName(const std::string& name) { store().setObjectLazily("QVName", name); }

bool AppSettings::getUnlockedExpertMode() { return store().boolForKey("ExpertModeUnlocked"); }
void AppSettings::setUnlockedExpertMode(bool unlocked) { writeBool("ExpertModeUnlocked", unlocked); }

void AppSettings::setCurrentDate(std::chrono::system_clock::time_point date) { store().setDate("currentTime", date); }
std::optional<std::chrono::system_clock::time_point> AppSettings::getOldDate() {
  return store().dateForKey("currentTime");
}

void AppSettings::setBonusTime(int seconds) { writeInt("bonusTime", seconds); }
int AppSettings::getBonusTime() { return readInt("bonusTime"); }
void AppSettings::setBonusFirstType(bool pressed) { writeBool("BonusFirstPressed", pressed); }
int AppSettings::getBonusFirstPressType() { return readInt("BonusFirstPressed"); }

int AppSettings::getDistanceForStage(int world) { return readInt(indexed("distanceforstage", world)); }
int AppSettings::getGoldForCompleteStage(int world) { return readInt(indexed("goldforcompletestage", world)); }

// --- worlds, levels, stars, characters ---

void AppSettings::setLockForStage(int world, bool flag) { writeFlag(indexed("lockforstage", world), flag); }
bool AppSettings::getLockForStage(int world) { return store().boolForKey(indexed("lockforstage", world)); }
void AppSettings::setLevelForStage(int world, int level) { writeInt(indexed("levelInStage", world), level); }
int AppSettings::getLevelForStage(int world) { return readInt(indexed("levelInStage", world)); }

static std::string rankingKey(int level, int stage) {
  return "rankingForLevel" + std::to_string(level) + "AtStage" + std::to_string(stage);
}
void AppSettings::setRankingForLevel(int grade, int level, int stage) { writeInt(rankingKey(level, stage), grade); }
int AppSettings::getRankingForLevel(int level, int stage) { return readInt(rankingKey(level, stage)); }

void AppSettings::setCharLock(int character, bool lockFlag) { writeFlag(indexed("lockchar", character), lockFlag); }
bool AppSettings::getCharLock(int character) { return store().boolForKey(indexed("lockchar", character)); }

// --- avatar accessories ---

void AppSettings::setUseAvatarFlagCategory(bool use) { writeBool("useavatarflagcategory", use); }
bool AppSettings::getUseAvatarFlagCategory() { return store().boolForKey("useavatarflagcategory"); }
void AppSettings::setAvatarFlagItemLock(int item, bool f) { writeFlag(indexed("lockavatarflagitem", item), f); }
bool AppSettings::getAvatarFlagItemLock(int item) { return store().boolForKey(indexed("lockavatarflagitem", item)); }
void AppSettings::setCurrentAvatarFlagItem(int item) { writeInt("avatarFlagItem", item); }
int AppSettings::getCurrentAvatarFlagItem() { return clampedRead("avatarFlagItem", 0, kFlagItemCount - 1); }

void AppSettings::setUseAvatarGlassCategory(bool use) { writeBool("useavatarglasscategory", use); }
bool AppSettings::getUseAvatarGlassCategory() { return store().boolForKey("useavatarglasscategory"); }
void AppSettings::setAvatarGlassItemLock(int item, bool f) { writeFlag(indexed("lockavatarglassitem", item), f); }
bool AppSettings::getAvatarGlassItemLock(int item) { return store().boolForKey(indexed("lockavatarglassitem", item)); }
void AppSettings::setCurrentAvatarGlassItem(int item) { writeInt("avatarGlassItem", item); }
int AppSettings::getCurrentAvatarGlassItem() { return clampedRead("avatarGlassItem", 0, kGlassItemCount - 1); }

void AppSettings::setUseAvatarHatCategory(bool use) { writeBool("useavatarhatcategory", use); }
bool AppSettings::getUseAvatarHatCategory() { return store().boolForKey("useavatarhatcategory"); }
void AppSettings::setAvatarHatItemLock(int item, bool f) { writeFlag(indexed("lockavatarhatitem", item), f); }
bool AppSettings::getAvatarHatItemLock(int item) { return store().boolForKey(indexed("lockavatarhatitem", item)); }
void AppSettings::setCurrentAvatarHatItem(int item) { writeInt("avatarHatItem", item); }
int AppSettings::getCurrentAvatarHatItem() { return clampedRead("avatarHatItem", 0, kHatItemCount - 1); }

void AppSettings::setUseAvatarSuitCategory(bool use) { writeBool("useavatarsuitcategory", use); }
bool AppSettings::getUseAvatarSuitCategory() { return store().boolForKey("useavatarsuitcategory"); }
void AppSettings::setAvatarSuitItemLock(int item, bool f) { writeFlag(indexed("lockavatarsuititem", item), f); }
bool AppSettings::getAvatarSuitItemLock(int item) { return store().boolForKey(indexed("lockavatarsuititem", item)); }
void AppSettings::setCurrentAvatarSuitItem(int item) { writeInt("avatarSuitItem", item); }
int AppSettings::getCurrentAvatarSuitItem() { return clampedRead("avatarSuitItem", 0, kSuitItemCount - 1); }

// --- upgrades ---

void AppSettings::setSpeedLevel(int level) { writeInt("speedlevel", level); }
int AppSettings::speedLevel() { return clampedRead("speedlevel", 0, kMaxUpgradeLevel); }
void AppSettings::setHeightLevel(int level) { writeInt("heightlevel", level); }
int AppSettings::heightLevel() { return clampedRead("heightlevel", 0, kMaxUpgradeLevel); }
void AppSettings::setMagnetLevel(int level) { writeInt("magnetlevel", level); }
int AppSettings::magnetLevel() { return clampedRead("magnetlevel", 0, kMaxUpgradeLevel); }
void AppSettings::setCoinsLevel(int level) { writeInt("coinslevel", level); }
int AppSettings::coinsLevel() { return clampedRead("coinslevel", 0, kMaxUpgradeLevel); }

// --- prices ---

int AppSettings::getNeedGoldForCharLock(int character) { return priceAt(kCharacterPrices, character, "character"); }
int AppSettings::needCoinsForAvatarFlagItem(int item) { return priceAt(kFlagPrices, item, "flag"); }
int AppSettings::needCoinsForAvatarGlassItem(int item) { return priceAt(kGlassPrices, item, "glasses"); }
int AppSettings::needCoinsForAvatarHatItem(int item) { return priceAt(kHatPrices, item, "hat"); }
int AppSettings::needCoinsForAvatarSuitItem(int item) { return priceAt(kSuitPrices, item, "suit"); }

int AppSettings::getQuimblGoldForStage(int world) {
  switch (world) {
    case 2: return 1500;
    case 3: return 4000;
    case 4: return 7000;
    case 5: return 8500;
    case 6: return 10000;
    default: return 0;
  }
}

int AppSettings::needCoinsForSpeedLevel(int level) { return upgradePrice(level); }
int AppSettings::needCoinsForHeightLevel(int level) { return upgradePrice(level); }
int AppSettings::needCoinsForMagnetLevel(int level) { return upgradePrice(level); }
int AppSettings::needCoinsForCoinsLevel(int level) { return upgradePrice(level); }

bool AppSettings::updateSpeedLevel(int level, bool checkOnly) { return upgrade(level, checkOnly, &setSpeedLevel); }
bool AppSettings::updateHeightLevel(int level, bool checkOnly) { return upgrade(level, checkOnly, &setHeightLevel); }
bool AppSettings::updateMagnetLevel(int level, bool checkOnly) { return upgrade(level, checkOnly, &setMagnetLevel); }
bool AppSettings::updateCoinsLevel(int level, bool checkOnly) { return upgrade(level, checkOnly, &setCoinsLevel); }

bool AppSettings::buyWithCoins(int price, const std::function<void()>& grant) {
  if (price < 0) {
    platform::logError("settings: refused a purchase at a negative price " + std::to_string(price));
    return false;
  }
  bool bought = false;
  // Wallet and item land together: a crash can neither lose the coins nor
  // hand out the item for free.
  store().transaction([&] {
    if (getMyQC() < price) return;
    subMyQC(price);
    if (grant) grant();
    bought = true;
  });
  return bought;
}
