// The settings store's file as another program may leave it, read through
// every getter of AppSettings and a purchase of each kind. The input is one
// row a line: key TAB type code TAB value, where the value is "n" (NULL),
// "i<integer>", "r<real>", "b<bytes>" (a blob) or any other text; a type
// code that is not a number is stored as text.
#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/AppSettings.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"

namespace {

// Turns each input into rows of an SQLite file, reads them through the AppSettings getters, tries
// a purchase and an upgrade, and reads everything again. The path is set once at start and shared
// by the row writer and the settings store, so the store is reset before the file is replaced. A
// broken rule traps, which ends the process and marks the input as a crash.
std::string g_path;

// Gives at most `most` pieces, the last keeping any further separators: "a,b,c,d" split at ','
// with 3 gives "a", "b" and "c,d". Empty text gives one empty piece, so the result is never empty.
std::vector<std::string> split(const std::string& text, char at, size_t most) {
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == at && out.size() < most) out.emplace_back();
    else out.back() += c;
  }
  return out;
}

// A truth that must hold whatever the file held.
void require(bool holds) {
  if (!holds) __builtin_trap();
}

void writeRows(const std::string& input) {
  sqlite3* db = nullptr;
  if (sqlite3_open(g_path.c_str(), &db) != SQLITE_OK) {
    // A failed open can still leave a handle to release; closing null does nothing.
    sqlite3_close(db);
    return;
  }
  // `value` has no declared type, so SQLite keeps what is bound: the text "5" stays text. `type`
  // turns number-like text into a number but keeps other text.
  sqlite3_exec(db, "CREATE TABLE defaults(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)", nullptr,
               nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO defaults VALUES(?1, ?2, ?3)", -1, &insert, nullptr);
  for (const std::string& line : split(input, '\n', 10000)) {
    const auto f = split(line, '\t', 3);
    if (f.size() < 3 || !insert) continue;
    // A statement that has been stepped refuses new bindings until it is reset.
    sqlite3_reset(insert);
    sqlite3_bind_text(insert, 1, f[0].data(), static_cast<int>(f[0].size()), SQLITE_TRANSIENT);
    char* end = nullptr;
    const long long code = std::strtoll(f[1].c_str(), &end, 10);
    // The whole field must parse: "12" is bound as an integer, "12x" as text. The empty check is
    // needed because strtoll stops at the terminator there too.
    if (!f[1].empty() && end && *end == '\0') sqlite3_bind_int64(insert, 2, code);
    else sqlite3_bind_text(insert, 2, f[1].data(), static_cast<int>(f[1].size()), SQLITE_TRANSIENT);
    const std::string& v = f[2];
    const std::string rest = v.empty() ? "" : v.substr(1);
    // Only a lone "n" is NULL; "no" is text. A leading i, r or b always picks its kind, so "i42"
    // gives 42 and "ice" gives 0.
    if (v == "n") sqlite3_bind_null(insert, 3);
    else if (!v.empty() && v[0] == 'i') sqlite3_bind_int64(insert, 3, std::strtoll(rest.c_str(), nullptr, 10));
    else if (!v.empty() && v[0] == 'r') sqlite3_bind_double(insert, 3, std::strtod(rest.c_str(), nullptr));
    else if (!v.empty() && v[0] == 'b')
      sqlite3_bind_blob(insert, 3, rest.data(), static_cast<int>(rest.size()), SQLITE_TRANSIENT);
    else sqlite3_bind_text(insert, 3, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    // The result is ignored, so a refused row does not stop the rest. A repeated key replaces the
    // earlier row.
    sqlite3_step(insert);
  }
  // The statement must go first, or the close is refused as busy.
  sqlite3_finalize(insert);
  sqlite3_close(db);
}

// Most results are dropped, since getting through odd stored types is the test; only values with a
// known range are checked. It runs before and after the purchase, so both states meet the same
// rules.
void readEverything() {
  using A = AppSettings;
  (void)A::backgroundVolume();
  (void)A::effectVolume();
  (void)A::getStage();
  (void)A::getMyQC();
  (void)A::getCurrentPlayer();
  (void)A::getPowerups();
  (void)A::isEnterGame();
  (void)A::getStateNewState();
  // The size is in bytes, and a UTF-8 character takes up to four.
  require(A::getQvName().size() <= 4 * static_cast<size_t>(A::kMaxQvNameLength));
  (void)A::getUnlockedExpertMode();
  (void)A::getOldDate();
  (void)A::getBonusTime();
  (void)A::getBonusFirstPressType();
  for (int world = 0; world <= 7; ++world) {
    (void)A::getDistanceForStage(world);
    (void)A::getGoldForCompleteStage(world);
    (void)A::getLockForStage(world);
    (void)A::getLevelForStage(world);
    for (int level = 0; level <= 21; ++level) (void)A::getRankingForLevel(level, world);
  }
  for (int c = 0; c < A::kCharacterCount; ++c) (void)A::getCharLock(c);
  (void)A::getUseAvatarFlagCategory();
  (void)A::getUseAvatarGlassCategory();
  (void)A::getUseAvatarHatCategory();
  (void)A::getUseAvatarSuitCategory();
  for (int i = 0; i < A::kFlagItemCount; ++i) (void)A::getAvatarFlagItemLock(i);
  for (int i = 0; i < A::kGlassItemCount; ++i) (void)A::getAvatarGlassItemLock(i);
  for (int i = 0; i < A::kHatItemCount; ++i) (void)A::getAvatarHatItemLock(i);
  for (int i = 0; i < A::kSuitItemCount; ++i) (void)A::getAvatarSuitItemLock(i);
  // A stored choice such as -1, or one equal to the item count, must not come back unchanged.
  require(A::getCurrentAvatarFlagItem() >= 0 && A::getCurrentAvatarFlagItem() < A::kFlagItemCount);
  require(A::getCurrentAvatarGlassItem() >= 0 && A::getCurrentAvatarGlassItem() < A::kGlassItemCount);
  require(A::getCurrentAvatarHatItem() >= 0 && A::getCurrentAvatarHatItem() < A::kHatItemCount);
  require(A::getCurrentAvatarSuitItem() >= 0 && A::getCurrentAvatarSuitItem() < A::kSuitItemCount);
  for (int level : {A::speedLevel(), A::heightLevel(), A::magnetLevel(), A::coinsLevel()})
    require(level >= 0 && level <= A::kMaxUpgradeLevel);
}

// Whatever the file held, a purchase never makes coins or hands out a pack
// at an unknown price.
void buy() {
  using A = AppSettings;
  const int price = A::getNeedGoldForPowerupItem5();
  // Taken before the purchase, as the checks below compare against them.
  const int before = A::getMyQC(), rockets = A::getPowerups();
  const bool bought = A::buyWithCoins(price, [] { A::addPowerups(5); });
  require(A::getMyQC() >= 0);
  // A sale needs a price of zero or more, enough coins and an exact deduction: 2000 coins at 1250
  // must leave 750.
  require(!bought || (price >= 0 && before >= price && A::getMyQC() == before - price));
  // A refused purchase must change neither coins nor rockets, so the callback must not have run.
  require(bought || (A::getMyQC() == before && A::getPowerups() == rockets));
  // Asks only for the next level, and only below the maximum.
  if (A::speedLevel() < A::kMaxUpgradeLevel) (void)A::updateSpeedLevel(A::speedLevel() + 1, false);
  require(A::getMyQC() >= 0);
  A::setQvName(A::getQvName() + "!");
  A::setMyQC(A::getMyQC());  // the lazily kept name lands too
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::setLogQuiet(true);
  // A memory-backed folder when there is one: every commit is synced.
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
  // The process id keeps fuzzers running side by side off each other's file.
  g_path = (base / ("quimble-settings-fuzz-" + std::to_string(::getpid()) + ".sqlite")).string();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::UserDefaults::resetStandard(g_path);
  std::error_code ec;
  // A leftover write-ahead log could be replayed into the new file, so the side files go too.
  // Files that do not exist are no error.
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(g_path + suffix, ec);
  writeRows(std::string(reinterpret_cast<const char*>(data), size));
  auto& store = platform::UserDefaults::standardUserDefaults();
  // The shipped defaults file's prices and starting values.
  store.registerDefaults({{"buypowerupitem1", int64_t{300}},
                          {"buypowerupitem5", int64_t{1250}},
                          {"buypowerupitem10", int64_t{2250}},
                          {"buypowerupitem25", int64_t{5000}},
                          {"myqc", int64_t{0}},
                          {"music", 0.5},
                          {"lockforstage2", true},
                          {"levelInStage1", int64_t{1}}});
  readEverything();
  buy();
  readEverything();
  // Resetting here makes the read below start from a new store rather than the one that made the
  // purchase.
  platform::UserDefaults::resetStandard(g_path);
  // What the purchase wrote reads back.
  (void)platform::UserDefaults::standardUserDefaults().objectForKey("myqc");
  platform::UserDefaults::resetStandard(g_path);
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(g_path + suffix, ec);
  platform::clearLog();
  return 0;
}
