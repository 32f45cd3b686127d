/*
 * Keeps the game's saved numbers, flags, name and date in the platform's key-value store, together
 * with the price tables and the purchase logic. Nothing is cached between calls except the list of
 * problems already logged, so a getter sees what the last setter stored. Setters pass numbers on
 * unchecked; it is the getters that test type and range, which lets them cope with a store holding
 * odd values. Purchases meet in buyWithCoins, where the wallet and the item change inside one
 * store transaction. The defaults have to be registered before rocket pack prices are asked for,
 * since those have no table here.
 */
#include "kit/AppSettings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <mutex>
#include <set>
#include <tuple>
#include <variant>

#include "platform/Assert.h"
#include "platform/Log.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"

namespace {

platform::UserDefaults& store() { return platform::UserDefaults::standardUserDefaults(); }

// Builds the key of one entry of a numbered family: "lockforstage" with 3 gives "lockforstage3".
// These strings name data already saved on devices, so a changed prefix would leave the old values
// behind unread.
std::string indexed(const char* prefix, int i) { return prefix + std::to_string(i); }

// Clamps while still in 64 bits and narrows only afterwards; narrowing first would wrap, turning
// 2147483648 into a negative number.
int saturate(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

// --- the one checked path of stored values ---
// Every stored number is read here: a value of the wrong type or out of the
// key's range is logged with the key (once per store file, key and value: the
// hero reads some keys every frame) and replaced by the key's default, the
// registered one when that is itself sound. A read never rewrites the store.

// Numbers only: under a numeric key a truth value (a price stored as YES
// would read 1), an empty row, a date or text that is not a number is of the
// wrong type.
std::optional<int64_t> asInteger(const platform::DefaultsValue& v) {
  // A bool matches none of the branches here and ends as nullopt, which is how a truth value under
  // a numeric key is told apart from the number 1.
  if (auto* i = std::get_if<int64_t>(&v)) return *i;
  if (auto* d = std::get_if<double>(&v)) {
    // Casting a double that does not fit into int64_t is undefined behaviour. The limits lie just
    // inside the real 64-bit range of about 9.22e18, and infinities and NaN are turned away by the
    // first test.
    if (!std::isfinite(*d) || *d <= -9.2e18 || *d >= 9.2e18) return std::nullopt;
    // For example, 2.9 reads as 2 and -2.9 as -2.
    return static_cast<int64_t>(*d);  // a fraction is cut off, as the phone reads it
  }
  if (auto* s = std::get_if<std::string>(&v)) {
    // Only text that is wholly a number; "lots" is no wallet.
    int64_t n = 0;
    const char* b = s->data();
    const char* e = b + s->size();
    // std::from_chars reads a minus sign itself but does not accept a leading plus, so that one is
    // stepped over by hand.
    if (b != e && *b == '+') ++b;
    auto [ptr, ec] = std::from_chars(b, e, n);
    // Parsing must succeed and also stop exactly at the end: "12abc" stops early and is refused.
    // Digits too large for 64 bits set an error code and are refused too, so such text is not
    // saturated the way a stored integer is.
    if (ec == std::errc() && ptr == e && b != e) return n;
  }
  return std::nullopt;  // a date, or text that is not a number
}

std::optional<double> asReal(const platform::DefaultsValue& v) {
  if (auto* d = std::get_if<double>(&v)) {
    // A NaN or infinity is refused here, so the range test in checkedReal works on finite numbers
    // only.
    if (!std::isfinite(*d)) return std::nullopt;
    return *d;
  }
  // Integers and text take the integer route. As a result the text "1" is accepted as 1.0, while
  // the text "0.5" is not a number here, although a stored real 0.5 is.
  if (auto i = asInteger(v)) return static_cast<double>(*i);
  return std::nullopt;
}

// Words a stored value for the log. The result is also part of what reportOnce compares, so two
// values described alike under one key are logged once.
std::string describe(const platform::DefaultsValue& v) {
  return std::visit(
      [](const auto& x) -> std::string {
        using T = std::decay_t<decltype(x)>;
        // Text is shortened to its first 40 bytes to keep a long stored string from flooding the
        // log. The order of the branches is free, but the last one takes whatever type is left, so
        // a type added to the variant would be called a date unless it gets a branch of its own.
        if constexpr (std::is_same_v<T, std::string>) return "the text \"" + x.substr(0, 40) + "\"";
        else if constexpr (std::is_same_v<T, bool>) return x ? "YES" : "NO";
        else if constexpr (std::is_same_v<T, int64_t> || std::is_same_v<T, double>) return std::to_string(x);
        else if constexpr (std::is_same_v<T, std::monostate>) return "no value (NULL)";
        else return "a date";
      },
      v);
}

void reportOnce(const std::string& key, const std::string& held, const std::string& expected,
                const std::string& replacement) {
  // The lock and the set live as long as the program, so a problem is logged again after a
  // restart. The store's path is part of the entry, which makes another store file start afresh.
  static std::mutex m;
  static std::set<std::tuple<std::string, std::string, std::string, std::string>> reported;
  std::lock_guard<std::mutex> lock(m);
  // insert reports through second whether the entry was new, so the test and the marking are one
  // step under the lock. The expected wording is not part of the entry.
  if (reported.insert({store().path(), key, held, replacement}).second)
    platform::logError("settings: \"" + key + "\" holds " + held + ", not " + expected + "; using " + replacement);
}

std::string range(int64_t lo, int64_t hi) {
  // Limits at the ends of the int range mean "no limit" to the callers, so they are left out of
  // the message: 0 and INT_MAX give "an integer of at least 0", 0 and 7 give "an integer 0..7".
  if (lo == INT_MIN && hi == INT_MAX) return "a 32-bit integer";
  if (hi == INT_MAX) return "an integer of at least " + std::to_string(lo);
  return "an integer " + std::to_string(lo) + ".." + std::to_string(hi);
}

// Beyond 32 bits a number saturates, as the game's own sums do. With `clamp`
// a number outside lo..hi is clamped into it (an index or an upgrade level:
// the nearest piece or level rather than none); otherwise it is replaced.
int checkedInt(const std::string& key, int64_t lo = INT_MIN, int64_t hi = INT_MAX, int fallback = 0,
               bool clamp = false) {
  auto v = store().objectForKey(key);
  // A key without a value is normal, for instance before the first write, so it yields the
  // fallback without a log line.
  if (!v) return fallback;
  // The same test serves the stored value and the registered default, so a default of the wrong
  // type or range cannot slip in as a replacement.
  auto inRange = [&](const platform::DefaultsValue& x) -> std::optional<int> {
    auto n = asInteger(x);
    if (!n) return std::nullopt;
    // Saturating comes before the range test. A wallet stored as 5000000000 therefore becomes
    // 2147483647, lies within 0..INT_MAX and is returned as a valid value with no log line.
    const int64_t narrowed = saturate(*n);
    if (narrowed >= lo && narrowed <= hi) return static_cast<int>(narrowed);
    return std::nullopt;
  };
  if (auto n = inRange(*v)) return *n;
  // Reached only when the value failed the range test. With limits 0..7, a stored 9 becomes 7 and
  // -3 becomes 0; a value that is no number at all skips this and takes the default below, even
  // when clamping is on.
  if (auto n = asInteger(*v); n && clamp) {
    const int clamped = static_cast<int>(std::clamp<int64_t>(*n, lo, hi));
    reportOnce(key, describe(*v), range(lo, hi), std::to_string(clamped));
    return clamped;
  }
  int replacement = fallback;
  // The caller's fallback stands unless the store has a registered default that passes the same
  // test.
  if (auto d = store().registeredDefault(key))
    if (auto n = inRange(*d)) replacement = *n;
  reportOnce(key, describe(*v), range(lo, hi), std::to_string(replacement));
  return replacement;
}

double checkedReal(const std::string& key, double lo, double hi) {
  auto v = store().objectForKey(key);
  // A missing real reads as 0.0, which for a volume means silence.
  if (!v) return 0.0;
  auto inRange = [&](const platform::DefaultsValue& x) -> std::optional<double> {
    auto r = asReal(x);
    // Both limits are included. A real outside them is replaced and not clamped: a volume stored
    // as 1.5 becomes the registered default, or 0.0 without a sound one, and not 1.0.
    if (r && *r >= lo && *r <= hi) return *r;
    return std::nullopt;
  };
  if (auto r = inRange(*v)) return *r;
  double replacement = 0.0;
  if (auto d = store().registeredDefault(key))
    if (auto r = inRange(*d)) replacement = *r;
  reportOnce(key, describe(*v), "a number " + std::to_string(lo) + ".." + std::to_string(hi),
             std::to_string(replacement));
  return replacement;
}

// Truth values: any number reads as its truth; text or a date is of the wrong type.
bool checkedBool(const std::string& key) {
  auto v = store().objectForKey(key);
  if (!v) return false;
  // Two stored forms are accepted, because writeBool stores a bool and writeFlag a double.
  auto truth = [](const platform::DefaultsValue& x) -> std::optional<bool> {
    if (auto* b = std::get_if<bool>(&x)) return *b;
    // Text has to be refused before asReal is called, since asReal would accept "1" as a number.
    if (std::holds_alternative<std::string>(x)) return std::nullopt;
    auto r = asReal(x);
    if (!r) return std::nullopt;
    return *r != 0.0;
  };
  if (auto t = truth(*v)) return *t;
  bool replacement = false;
  if (auto d = store().registeredDefault(key))
    if (auto t = truth(*d)) replacement = *t;
  reportOnce(key, describe(*v), "a truth value", replacement ? "YES" : "NO");
  return replacement;
}

// Every durable setter of the store commits (and flushes the lazily kept
// name) before it returns: that is the phone's "write and reset" as well as
// "write and synchronise".
void writeInt(const std::string& key, int v) { store().setInteger(key, v); }
// Stores the flag as a number, not as a bool. checkedBool reads either form, but checkedInt would
// refuse a bool, so the two writers are not interchangeable for code that reads the key as a
// number.
void writeFlag(const std::string& key, bool v) { store().setDouble(key, v ? 1.0 : 0.0); }
void writeBool(const std::string& key, bool v) { store().setBool(key, v); }

// An index into a table, a level count or an upgrade level.
int indexRead(const std::string& key, int lo, int hi) { return checkedInt(key, lo, hi, 0, true); }

// Only the defaults file prices the rocket packs: a price the store does not
// hold is unknown, never free (a missing file once sold 410 rockets for nothing).
int packPrice(const std::string& key) {
  // Asking hasKey first gives a missing price its own message; checkedInt would return the
  // fallback silently. A price that is present but unusable goes on to checkedInt, which tries the
  // registered default before settling for kUnknownPrice.
  if (!store().hasKey(key)) {
    reportOnce(key, "nothing", "a price", "no price, so the pack cannot be bought");
    return AppSettings::kUnknownPrice;
  }
  return checkedInt(key, 0, INT_MAX, AppSettings::kUnknownPrice);
}

// The moment the game last went to the background: a date between 1970 and
// 2200, or none. Anything else would overflow the bonus catch-up's arithmetic.
std::optional<std::chrono::system_clock::time_point> checkedDate(const std::string& key) {
  auto v = store().objectForKey(key);
  if (!v) return std::nullopt;
  using namespace std::chrono;
  // This limit is excluded: the first instant of 2200 is already out of range.
  constexpr auto kLatest = sys_days(year(2200) / 1 / 1);
  if (auto* t = std::get_if<system_clock::time_point>(&*v)) {
    // The count is negative for moments before 1970. There is no registered default to try for a
    // date; the caller gets none and has to handle that.
    if (t->time_since_epoch().count() >= 0 && *t < kLatest) return *t;
    reportOnce(key,
               "a date out of range (" + std::to_string(duration_cast<seconds>(t->time_since_epoch()).count()) +
                   " s from 1970)",
               "a date 1970..2200", "none");
    return std::nullopt;
  }
  reportOnce(key, describe(*v), "a date", "none");
  return std::nullopt;
}

// The first kMaxQvNameLength characters, cut between whole UTF-8 sequences.
std::string cutName(const std::string& name) {
  size_t characters = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    // In UTF-8 the second and later bytes of a character have the form 10xxxxxx, so a byte that
    // does not match starts a new one. A two-byte letter thus counts once.
    const bool starts = (static_cast<unsigned char>(name[i]) & 0xC0) != 0x80;
    // The cut is made where character 65 starts, which keeps the last kept sequence whole. A name
    // of 70 plain letters comes back with 64; one of exactly 64 never gets here and is returned
    // unchanged.
    if (starts && ++characters > static_cast<size_t>(AppSettings::kMaxQvNameLength)) return name.substr(0, i);
  }
  return name;
}

// Looks up one price with the table's length taken from its type, so each table brings its own
// bound. An index outside it is logged on each call and gives 0.
template <size_t N>
int priceAt(const std::array<int, N>& table, int i, const char* what) {
  if (i >= 0 && static_cast<size_t>(i) < N) return table[static_cast<size_t>(i)];
  platform::logError(std::string("settings: no price for ") + what + " " + std::to_string(i));
  return 0;
}

// The position in each table is the item's number, so the order must match the numbering used in
// the lock keys. The lengths come from the header's counts: too many entries fail to compile,
// while too few are silently filled up with 0.
constexpr std::array<int, AppSettings::kCharacterCount> kCharacterPrices{0, 100, 1000, 2000, 4000, 7000, 9000, 11000};
constexpr std::array<int, AppSettings::kGlassItemCount> kGlassPrices{100, 1000, 3000, 5000, 10000};
constexpr std::array<int, AppSettings::kHatItemCount> kHatPrices{100,  500,   1000,  2000,  3000,  5000, 6000,
                                                                 8000, 10000, 12000, 15000, 20000, 30000};
constexpr std::array<int, AppSettings::kSuitItemCount> kSuitPrices{100, 500, 2000, 3000, 5000, 7000, 10000};
// Entry 0 is the price of level 1, since level 0 is the state before any purchase.
constexpr std::array<int, AppSettings::kMaxUpgradeLevel> kUpgradePrices{500, 2000, 4000, 10000, 30000, 50000};

// Items 0..30 share one price and 31..33 have their own, 34 in all. If kFlagItemCount grows, the
// new items cost 0 until they are given a price here.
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
  // Level 1 maps to entry 0 and costs 500; level 6 maps to entry 5 and costs 50000.
  if (level < 1 || level > AppSettings::kMaxUpgradeLevel) return 0;
  return kUpgradePrices[static_cast<size_t>(level - 1)];
}

bool upgrade(int level, bool checkOnly, void (*setLevel)(int)) {
  // The store never offers a level above the top (its button is hidden there).
  QUIMBLE_ASSERT(level <= AppSettings::kMaxUpgradeLevel, "an upgrade bought above the top level");
  // upgradePrice gives 0 outside 1..6, so without this guard such a level would count as
  // affordable and be granted for nothing.
  if (level < 1 || level > AppSettings::kMaxUpgradeLevel) return false;
  const int price = upgradePrice(level);
  if (checkOnly) return AppSettings::getMyQC() >= price;
  // The level's setter runs as the grant, inside the wallet's transaction. Buying level 3 with
  // 4500 coins takes 4000, leaves 500 and stores 3. The caller names the level; it is not compared
  // with the one already owned.
  return AppSettings::buyWithCoins(price, [&] { setLevel(level); });
}

}  // namespace

// --- defaults ---

void AppSettings::defineUserDefaults() {
  // On either failure below this call registers nothing. Getters then use their built-in
  // fallbacks, and the rocket packs read as unpriced where the store holds no price either.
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

std::string AppSettings::checkDefaults(const platform::PlistValue& defaults) {
  if (!defaults.isDictionary()) return "holds no dictionary";
  // Stops at the first bad price, so the text returned names one key even if several are wrong.
  // These four keys are the ones packPrice reads, and a new pack must be added in both places.
  for (const char* key : {"buypowerupitem1", "buypowerupitem5", "buypowerupitem10", "buypowerupitem25"}) {
    const platform::PlistValue* price = defaults.find(key);
    const int64_t* n = price ? price->as<int64_t>() : nullptr;
    // Zero passes as a price. The upper limit is there because prices are handled as int
    // everywhere else.
    if (!n || *n < 0 || *n > INT_MAX) return std::string("gives no price \"") + key + "\" (a whole number of coins)";
  }
  return {};
}

// --- scalars ---

void AppSettings::setBackgroundVolume(float volume) { store().setFloat("music", volume); }
float AppSettings::backgroundVolume() { return static_cast<float>(checkedReal("music", 0.0, 1.0)); }
void AppSettings::setEffectVolume(float volume) { store().setFloat("effect", volume); }
float AppSettings::effectVolume() { return static_cast<float>(checkedReal("effect", 0.0, 1.0)); }

void AppSettings::setStage(int world) { writeInt("currentStage", world); }
// The cast keeps the low 8 bits: 5 stays 5, while 200 would read as -56.
int AppSettings::getStage() { return static_cast<int8_t>(checkedInt("currentStage")); }

int AppSettings::getMyQC() { return checkedInt("myqc", 0); }
void AppSettings::setMyQC(int coins) { writeInt("myqc", coins); }
// The sum is formed in 64 bits, where two ints cannot overflow. With 2147483000 coins, adding 1000
// stores 2147483647.
void AppSettings::addMyQC(int coins) { setMyQC(saturate(int64_t{getMyQC()} + coins)); }
// Taking 500 from 300 stores 0, so a shortage is not reported. buyWithCoins therefore compares
// wallet and price before it calls this.
void AppSettings::subMyQC(int coins) { setMyQC(saturate(std::max<int64_t>(0, int64_t{getMyQC()} - coins))); }

// The clamp keeps the result a valid index into the character price table.
int AppSettings::getCurrentPlayer() { return indexRead("currentplayer", 0, kCharacterCount - 1); }
void AppSettings::setCurrentPlayer(int character) { writeInt("currentplayer", character); }

int AppSettings::getPowerups() { return checkedInt("powerups", 0); }
void AppSettings::setPowerups(int rockets) { writeInt("powerups", rockets); }
void AppSettings::addPowerups(int rockets) { setPowerups(saturate(int64_t{getPowerups()} + rockets)); }
void AppSettings::subOnePowerup() { setPowerups(saturate(int64_t{getPowerups()} - 1)); }

int AppSettings::getNeedGoldForPowerupItem1() { return packPrice("buypowerupitem1"); }
int AppSettings::getNeedGoldForPowerupItem5() { return packPrice("buypowerupitem5"); }
int AppSettings::getNeedGoldForPowerupItem10() { return packPrice("buypowerupitem10"); }
int AppSettings::getNeedGoldForPowerupItem25() { return packPrice("buypowerupitem25"); }

bool AppSettings::isEnterGame() { return checkedBool("isentergame"); }
void AppSettings::setEnterGame() { writeBool("isentergame", true); }

bool AppSettings::getStateNewState() { return checkedBool("NewState"); }
void AppSettings::setStateNewState(bool state) { writeBool("NewState", state); }

std::string AppSettings::getQvName() {
  auto v = store().objectForKey("QVName");
  if (!v) return kDefaultQvName;
  if (auto* s = std::get_if<std::string>(&*v)) {
    // Only the returned copy is cut; the longer stored name stays until setQvName replaces it.
    std::string name = cutName(*s);
    if (name.size() != s->size())
      reportOnce("QVName", "a name of " + std::to_string(s->size()) + " bytes",
                 "a name of at most " + std::to_string(kMaxQvNameLength) + " characters", "its beginning");
    return name;
  }
  platform::logError("settings: \"QVName\" does not hold a name; using \"" + std::string(kDefaultQvName) + "\"");
  return kDefaultQvName;
}
// The name alone is not written at once: the next durable write or the
// store's save takes it along.
void AppSettings::setQvName(const std::string& name) { store().setObjectLazily("QVName", cutName(name)); }

bool AppSettings::getUnlockedExpertMode() { return checkedBool("ExpertModeUnlocked"); }
void AppSettings::setUnlockedExpertMode(bool unlocked) { writeBool("ExpertModeUnlocked", unlocked); }

void AppSettings::setCurrentDate(std::chrono::system_clock::time_point date) { store().setDate("currentTime", date); }
std::optional<std::chrono::system_clock::time_point> AppSettings::getOldDate() { return checkedDate("currentTime"); }

void AppSettings::setBonusTime(int seconds) { writeInt("bonusTime", seconds); }
int AppSettings::getBonusTime() { return checkedInt("bonusTime"); }
void AppSettings::setBonusFirstType(bool pressed) { writeBool("BonusFirstPressed", pressed); }
// Written as a truth value, read back as a number.
int AppSettings::getBonusFirstPressType() {
  auto v = store().objectForKey("BonusFirstPressed");
  // asInteger refuses truth values, so checkedInt would report what setBonusFirstType wrote as the
  // wrong type. The bool is translated here, and checkedInt handles other stored forms.
  if (v && std::holds_alternative<bool>(*v)) return std::get<bool>(*v) ? 1 : 0;
  return checkedInt("BonusFirstPressed");
}

int AppSettings::getDistanceForStage(int world) { return checkedInt(indexed("distanceforstage", world)); }
int AppSettings::getGoldForCompleteStage(int world) { return checkedInt(indexed("goldforcompletestage", world)); }

// --- worlds, levels, stars, characters ---

void AppSettings::setLockForStage(int world, bool flag) { writeFlag(indexed("lockforstage", world), flag); }
// A world without a stored flag reads false, which means open. For characters and avatar items the
// same false means not owned.
bool AppSettings::getLockForStage(int world) { return checkedBool(indexed("lockforstage", world)); }
void AppSettings::setLevelForStage(int world, int level) { writeInt(indexed("levelInStage", world), level); }
int AppSettings::getLevelForStage(int world) { return checkedInt(indexed("levelInStage", world)); }

// Level 3 of stage 2 gives "rankingForLevel3AtStage2". Both getter and setter go through here, so
// they cannot disagree on the key.
static std::string rankingKey(int level, int stage) {
  return "rankingForLevel" + std::to_string(level) + "AtStage" + std::to_string(stage);
}
void AppSettings::setRankingForLevel(int grade, int level, int stage) { writeInt(rankingKey(level, stage), grade); }
// Without a stored grade this gives 0, which is none of the three grades and so marks a level with
// no stars yet.
int AppSettings::getRankingForLevel(int level, int stage) { return checkedInt(rankingKey(level, stage)); }

void AppSettings::setCharLock(int character, bool lockFlag) { writeFlag(indexed("lockchar", character), lockFlag); }
bool AppSettings::getCharLock(int character) { return checkedBool(indexed("lockchar", character)); }

// --- avatar accessories ---

void AppSettings::setUseAvatarFlagCategory(bool use) { writeBool("useavatarflagcategory", use); }
bool AppSettings::getUseAvatarFlagCategory() { return checkedBool("useavatarflagcategory"); }
void AppSettings::setAvatarFlagItemLock(int item, bool f) { writeFlag(indexed("lockavatarflagitem", item), f); }
bool AppSettings::getAvatarFlagItemLock(int item) { return checkedBool(indexed("lockavatarflagitem", item)); }
void AppSettings::setCurrentAvatarFlagItem(int item) { writeInt("avatarFlagItem", item); }
// The upper limit is one less than the count: a stored 40 reads as 33, the last flag.
int AppSettings::getCurrentAvatarFlagItem() { return indexRead("avatarFlagItem", 0, kFlagItemCount - 1); }

void AppSettings::setUseAvatarGlassCategory(bool use) { writeBool("useavatarglasscategory", use); }
bool AppSettings::getUseAvatarGlassCategory() { return checkedBool("useavatarglasscategory"); }
void AppSettings::setAvatarGlassItemLock(int item, bool f) { writeFlag(indexed("lockavatarglassitem", item), f); }
bool AppSettings::getAvatarGlassItemLock(int item) { return checkedBool(indexed("lockavatarglassitem", item)); }
void AppSettings::setCurrentAvatarGlassItem(int item) { writeInt("avatarGlassItem", item); }
int AppSettings::getCurrentAvatarGlassItem() { return indexRead("avatarGlassItem", 0, kGlassItemCount - 1); }

void AppSettings::setUseAvatarHatCategory(bool use) { writeBool("useavatarhatcategory", use); }
bool AppSettings::getUseAvatarHatCategory() { return checkedBool("useavatarhatcategory"); }
void AppSettings::setAvatarHatItemLock(int item, bool f) { writeFlag(indexed("lockavatarhatitem", item), f); }
bool AppSettings::getAvatarHatItemLock(int item) { return checkedBool(indexed("lockavatarhatitem", item)); }
void AppSettings::setCurrentAvatarHatItem(int item) { writeInt("avatarHatItem", item); }
int AppSettings::getCurrentAvatarHatItem() { return indexRead("avatarHatItem", 0, kHatItemCount - 1); }

void AppSettings::setUseAvatarSuitCategory(bool use) { writeBool("useavatarsuitcategory", use); }
bool AppSettings::getUseAvatarSuitCategory() { return checkedBool("useavatarsuitcategory"); }
void AppSettings::setAvatarSuitItemLock(int item, bool f) { writeFlag(indexed("lockavatarsuititem", item), f); }
bool AppSettings::getAvatarSuitItemLock(int item) { return checkedBool(indexed("lockavatarsuititem", item)); }
void AppSettings::setCurrentAvatarSuitItem(int item) { writeInt("avatarSuitItem", item); }
int AppSettings::getCurrentAvatarSuitItem() { return indexRead("avatarSuitItem", 0, kSuitItemCount - 1); }

// --- upgrades ---

void AppSettings::setSpeedLevel(int level) { writeInt("speedlevel", level); }
int AppSettings::speedLevel() { return indexRead("speedlevel", 0, kMaxUpgradeLevel); }
void AppSettings::setHeightLevel(int level) { writeInt("heightlevel", level); }
int AppSettings::heightLevel() { return indexRead("heightlevel", 0, kMaxUpgradeLevel); }
void AppSettings::setMagnetLevel(int level) { writeInt("magnetlevel", level); }
int AppSettings::magnetLevel() { return indexRead("magnetlevel", 0, kMaxUpgradeLevel); }
void AppSettings::setCoinsLevel(int level) { writeInt("coinslevel", level); }
int AppSettings::coinsLevel() { return indexRead("coinslevel", 0, kMaxUpgradeLevel); }

// --- prices ---

int AppSettings::getNeedGoldForCharLock(int character) { return priceAt(kCharacterPrices, character, "character"); }
int AppSettings::needCoinsForAvatarFlagItem(int item) { return priceAt(kFlagPrices, item, "flag"); }
int AppSettings::needCoinsForAvatarGlassItem(int item) { return priceAt(kGlassPrices, item, "glasses"); }
int AppSettings::needCoinsForAvatarHatItem(int item) { return priceAt(kHatPrices, item, "hat"); }
int AppSettings::needCoinsForAvatarSuitItem(int item) { return priceAt(kSuitPrices, item, "suit"); }

int AppSettings::getQuimblGoldForStage(int world) {
  // Only worlds 2 to 6 have a price here. Any other number gives 0 without a log line, unlike the
  // table lookups.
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
  // Subtracting a negative price would add coins: at -1 a wallet of 100 would become 101. This
  // also stops packs priced kUnknownPrice.
  if (price < 0) {
    platform::logError("settings: refused a purchase at a negative price " + std::to_string(price));
    return false;
  }
  bool bought = false;
  // Wallet and item land together: a crash can neither lose the coins nor
  // hand out the item for free.
  store().transaction([&] {
    // The wallet is read inside the transaction, so the check and the subtraction see the same
    // balance. Returning here leaves bought false with nothing written. A wallet exactly equal to
    // the price is enough.
    if (getMyQC() < price) return;
    subMyQC(price);
    // An empty grant is allowed and simply takes the coins. The grant's writes must go to this
    // same store to be committed with the wallet.
    if (grant) grant();
    bought = true;
  });
  return bought;
}
