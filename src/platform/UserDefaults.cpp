/*
 * Keeps typed values in memory and mirrors them to one SQLite table, so reads never touch the file
 * after it is loaded. Opening tries a normal read-write connection, then a read-only load, then
 * moves a bad file away and tries once more; when all of that fails the store works from memory.
 * Every write ends in commitLocked, which takes a batch of changes and either lands it whole or
 * keeps it in pending_ for the next commit. Reads look through the layers staged_, pending_,
 * values_ and defaults_ in that order, so callers see their own changes before they are on disk.
 * The recursive mutex_ guards all of this, and the helpers ending in Locked expect it to be held.
 */
#include "platform/UserDefaults.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

// Type codes of the "type" column; never renumber (stored in files).
enum StoredType : int { kInteger = 0, kDouble = 1, kBool = 2, kString = 3, kDate = 4 };

using TimePoint = std::chrono::system_clock::time_point;

// A date is stored as whole nanoseconds since the clock's epoch; nanosToDate turns the count back
// into the clock's own tick.
int64_t dateToNanos(TimePoint t) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

TimePoint nanosToDate(int64_t ns) {
  return TimePoint(std::chrono::duration_cast<TimePoint::duration>(std::chrono::nanoseconds(ns)));
}

// Casting a double outside the int64_t range is undefined in C++, so NaN and the ends are handled
// before the cast. The bound is 2^63, one more than the largest int64_t. Inside the range the
// fraction is dropped toward zero: -3.7 gives -3.
int64_t truncateToInteger(double d) {
  if (std::isnan(d)) return 0;
  if (d >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
  if (d <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(d);
}

// A string's number as the phone reads it: leading blanks, an optional sign,
// then digits; whatever follows is ignored, and no number at all reads 0.
bool startsWithNumber(const std::string& s, size_t& start) {
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  // The caller parses from here, so the sign is still included in what strtod or strtoll sees.
  start = i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  // A leading dot counts when a digit follows it: ".5" and "-.5" pass, "." and "-" do not.
  if (i < s.size() && s[i] == '.') ++i;
  return i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]));
}

double stringToDouble(const std::string& s) {
  size_t start = 0;
  // strtod would also accept words such as "inf" and "nan"; the check turns those into 0.
  if (!startsWithNumber(s, start)) return 0.0;
  return std::strtod(s.c_str() + start, nullptr);
}

// "12abc" gives 12 and "abc" gives 0. ".5" passes the check, but strtoll finds no digits before
// the dot and gives 0.
int64_t stringToInteger(const std::string& s) {
  size_t start = 0;
  if (!startsWithNumber(s, start)) return 0;
  errno = 0;
  long long v = std::strtoll(s.c_str() + start, nullptr, 10);
  return v;  // strtoll already clamps out-of-range values
}

// Skips blanks, one sign and leading zeros, then lets a single character decide. "YES", "true",
// "-1" and "007" are true; "no", "000" and the empty string are false.
bool stringToBool(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  while (i < s.size() && s[i] == '0') ++i;
  if (i >= s.size()) return false;
  char c = s[i];
  return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

// to_chars without a precision writes the shortest text that reads back as the same double,
// whatever the locale: 0.1 gives "0.1" and 100.0 gives "100". The buffer is larger than any such
// text, and the result has no terminator, hence the explicit end.
std::string doubleToString(double d) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, d);
  return std::string(buf, r.ptr);
}

// UTC in a fixed-width form without colons or blanks, so it can go into a file name and names sort
// by time.
std::string timeStamp() {
  std::time_t t = std::chrono::system_clock::to_time_t(Clock::shared().now());
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// Owns one prepared statement for the length of a scope. A failed prepare leaves s null, which the
// bool test reveals and sqlite3_finalize accepts.
struct Statement {
  sqlite3_stmt* s = nullptr;
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
  ~Statement() { sqlite3_finalize(s); }
  explicit operator bool() const { return s != nullptr; }
};

// The message is allocated by SQLite and must go back through sqlite3_free, which accepts null.
// err is written only on failure, so a caller's earlier text survives a success.
bool exec(sqlite3* db, const char* sql, std::string* err = nullptr) {
  char* msg = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
  if (rc != SQLITE_OK && err) *err = msg ? msg : sqlite3_errstr(rc);
  sqlite3_free(msg);
  return rc == SQLITE_OK;
}

bool isDamage(int rc) {
  // Extended codes keep the primary code in the low byte: 267 & 0xff is 11, SQLITE_CORRUPT. Busy,
  // full-disk and I/O errors are not in the list, so they never cause a file to be moved away.
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR ||
         primary == SQLITE_CANTOPEN || primary == SQLITE_PERM || primary == SQLITE_FORMAT;
}

// g_standardMutex guards the shared store and its path; g_handlerMutex guards only the handler,
// which serves every store in the process.
std::mutex g_standardMutex;
std::mutex g_handlerMutex;
std::function<void(const std::string&)> g_saveFailureHandler;
std::unique_ptr<UserDefaults> g_standard;
std::string g_standardPath;

}  // namespace

// The store is built at the first call, under the lock, so two threads cannot open it twice. The
// reference holds until resetStandard.
UserDefaults& UserDefaults::standardUserDefaults() {
  std::lock_guard<std::mutex> lock(g_standardMutex);
  if (!g_standard) {
    std::string path = g_standardPath.empty() ? (fs::path(dataDirectory()) / "userdefaults.sqlite").string()
                                              : g_standardPath;
    g_standard = std::make_unique<UserDefaults>(path);
  }
  return *g_standard;
}

// Destroying the old store may commit its pending writes and call the failure handler while this
// lock is held, so a handler must not ask for the shared store. References handed out before are
// dead afterwards.
void UserDefaults::resetStandard(const std::string& path) {
  std::lock_guard<std::mutex> lock(g_standardMutex);
  g_standard.reset();
  g_standardPath = path;
}

UserDefaults::UserDefaults(const std::string& path) : path_(path) { open(); }

UserDefaults::~UserDefaults() {
  // A throw out of a destructor ends the program: the last write is logged instead.
  try {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Lazy writes that no later commit picked up get their last chance here, before the connection
    // closes.
    if (!pending_.empty()) commitLocked(pending_);
  } catch (const std::exception& e) {
    logError("user defaults " + path_ + ": the last write failed (" + e.what() + ")");
  }
  closeDb();
}

// A failed commit leaves the connection open, so this stays true then; saveProblem() tells of that
// case.
bool UserDefaults::isPersistent() const {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return db_ != nullptr;
}

// close_v2 is needed because some callers get here while a Statement is still in scope: SQLite
// then delays the real close until that statement is finalized. Setting db_ to null marks the
// store as not writable.
void UserDefaults::closeDb() {
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

// Opens the file and loads every value. `setAside` tells whether the failure
// means the file itself is bad (as opposed to busy or out of reach).
bool UserDefaults::tryOpen(std::string& why, bool& setAsideFile) {
  setAsideFile = false;
  values_.clear();
  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                           nullptr);
  // Each failed step leaves through here, so the next attempt starts without a connection. The
  // text arrives as a std::string, copied before closeDb ends the connection that owns the
  // message.
  auto fail = [&](int code, const std::string& what) {
    why = what;
    setAsideFile = isDamage(code);
    closeDb();
    return false;
  };
  // A failed open may still hand back a connection, which carries the better message and has to be
  // closed as well.
  if (rc != SQLITE_OK) return fail(rc, std::string("cannot open: ") + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)));
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyWaitMs);
  // WAL with FULL sync: a commit is on disk when the setter returns, so neither
  // a killed process nor a power cut takes back a coin purchase.
  std::string err;
  if (!exec(db_, "PRAGMA journal_mode=WAL", &err)) return fail(sqlite3_errcode(db_), err);
  if (!exec(db_, "PRAGMA synchronous=FULL", &err)) return fail(sqlite3_errcode(db_), err);
  {
    Statement check(db_, "PRAGMA quick_check");
    if (!check) return fail(sqlite3_errcode(db_), sqlite3_errmsg(db_));
    // A sound database answers with the single row "ok"; otherwise the first row already describes
    // a problem, so one step is enough.
    int step = sqlite3_step(check.s);
    if (step != SQLITE_ROW) return fail(step, sqlite3_errmsg(db_));
    const unsigned char* answer = sqlite3_column_text(check.s, 0);
    if (!answer || std::string(reinterpret_cast<const char*>(answer)) != "ok")
      return fail(SQLITE_CORRUPT,
                  std::string("integrity check failed: ") + (answer ? reinterpret_cast<const char*>(answer) : "?"));
  }
  // Runs before CREATE TABLE, since creating the table first would make another program's database
  // look like a store. Any failure here counts as damage.
  if (!checkSchema(err)) return fail(SQLITE_CORRUPT, err);
  if (!exec(db_, "CREATE TABLE IF NOT EXISTS defaults(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)",
            &err))
    return fail(sqlite3_errcode(db_), err);
  if (!loadValues(err)) return fail(sqlite3_errcode(db_), err);
  // Done last, when the file surely exists; fileIsStillOurs compares against this before each
  // commit.
  rememberFile();
  return true;
}

void UserDefaults::rememberFile() {
  struct stat st {};
  if (::stat(path_.c_str(), &st) == 0) {
    fileDevice_ = st.st_dev;
    fileInode_ = st.st_ino;
  }
}

// SQLite goes on writing to a file that was deleted or replaced: those
// commits would report success and reach nothing the next start reads.
bool UserDefaults::fileIsStillOurs(std::string& why) const {
  struct stat st {};
  // lstat does not follow links, so a link put in the file's place has its own inode and counts as
  // a replacement. Inode numbers are unique only within a device, hence the pair.
  if (::lstat(path_.c_str(), &st) != 0) {
    why = "its file " + fs::path(path_).filename().string() + " was removed while the game ran";
    return false;
  }
  if (st.st_dev != fileDevice_ || st.st_ino != fileInode_) {
    why = "its file " + fs::path(path_).filename().string() + " was replaced while the game ran";
    return false;
  }
  return true;
}

// A table without its primary key would take every write as a new row, so
// it is a damaged file like any other. An absent table in an empty file is an
// empty store; beside other tables it is another database (its journal
// replayed over the store, say), whose pages must not be written over.
bool UserDefaults::checkSchema(std::string& why) {
  {
    // Names starting with sqlite_ belong to SQLite itself, such as the automatic index behind the
    // text primary key, and do not count as foreign.
    Statement others(db_, "SELECT count(*) FROM sqlite_master WHERE name <> 'defaults' AND name NOT LIKE 'sqlite_%'");
    if (!others || sqlite3_step(others.s) != SQLITE_ROW) {
      why = sqlite3_errmsg(db_);
      return false;
    }
    Statement ours(db_, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'defaults'");
    if (!ours || sqlite3_step(ours.s) != SQLITE_ROW) {
      why = sqlite3_errmsg(db_);
      return false;
    }
    const int otherCount = sqlite3_column_int(others.s, 0);
    // With no "defaults" table, 0 other entries is an empty store and passes, while 3 others is
    // refused. With the table present, others beside it are tolerated and the columns decide.
    if (sqlite3_column_int(ours.s, 0) == 0 && otherCount > 0) {
      why = "the file holds " + std::to_string(otherCount) +
            " tables or indexes of another database and no table \"defaults\"";
      return false;
    }
  }
  Statement info(db_, "PRAGMA table_info(defaults)");
  if (!info) {
    why = sqlite3_errmsg(db_);
    return false;
  }
  int columns = 0, keyColumns = 0;
  bool keyIsTheKey = false, hasType = false, hasValue = false;
  while (sqlite3_step(info.s) == SQLITE_ROW) {
    ++columns;
    const unsigned char* n = sqlite3_column_text(info.s, 1);
    const std::string name = n ? reinterpret_cast<const char*>(n) : "";
    // Column 5 of table_info is the column's position in the primary key, counted from 1, or 0
    // when it is not part of it.
    const int pk = sqlite3_column_int(info.s, 5);
    if (pk > 0) ++keyColumns;
    if (name == "key") keyIsTheKey = pk == 1;
    hasType = hasType || name == "type";
    hasValue = hasValue || name == "value";
  }
  // table_info gives no rows for a table that does not exist, which is the empty store accepted
  // above.
  if (columns == 0) return true;
  // A key made of (key, type) has keyColumns 2 and is refused, because the same key could then
  // occupy several rows. Extra columns do no harm.
  if (!keyIsTheKey || keyColumns != 1 || !hasType || !hasValue) {
    why = "the table \"defaults\" does not have the key as its primary key and a type and a value";
    return false;
  }
  return true;
}

bool UserDefaults::loadValues(std::string& why) {
  values_.clear();
  Statement exists(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'defaults'");
  if (!exists) {
    why = sqlite3_errmsg(db_);
    return false;
  }
  // Reached on the read-only path, where the table cannot be created first.
  if (sqlite3_step(exists.s) != SQLITE_ROW) return true;  // no table yet: nothing stored
  Statement select(db_, "SELECT key, type, value FROM defaults");
  if (!select) {
    why = sqlite3_errmsg(db_);
    return false;
  }
  int step;
  while ((step = sqlite3_step(select.s)) == SQLITE_ROW) {
    const unsigned char* k = sqlite3_column_text(select.s, 0);
    if (!k) continue;
    std::string key(reinterpret_cast<const char*>(k));
    int type = sqlite3_column_int(select.s, 1);
    // What a row holds decides over its type code when the two disagree: a
    // NULL or a text read through the code would pass for a plain 0.
    const int held = sqlite3_column_type(select.s, 2);
    if (held == SQLITE_NULL) {
      values_[key] = std::monostate{};
      continue;
    }
    // The value column has no declared type, so SQLite keeps each value in the form it was bound
    // in, and the held type is real evidence of what was written.
    if (held == SQLITE_TEXT && type != kString) type = kString;
    if (held == SQLITE_FLOAT && type != kDouble && type != kString) type = kDouble;
    switch (type) {
      case kInteger: values_[key] = static_cast<int64_t>(sqlite3_column_int64(select.s, 2)); break;
      case kDouble: values_[key] = sqlite3_column_double(select.s, 2); break;
      case kBool: values_[key] = sqlite3_column_int64(select.s, 2) != 0; break;
      case kString: {
        // The text is fetched before its byte count, so the count fits the converted form; using
        // the count keeps zero bytes inside the string.
        const unsigned char* t = sqlite3_column_text(select.s, 2);
        int n = sqlite3_column_bytes(select.s, 2);
        values_[key] = std::string(t ? reinterpret_cast<const char*>(t) : "", static_cast<size_t>(n));
        break;
      }
      case kDate: values_[key] = nanosToDate(sqlite3_column_int64(select.s, 2)); break;
      // The row is left in the file and changes only if this key is written or removed later.
      default: logError("user defaults " + path_ + ": key \"" + key + "\" has an unknown type; ignored");
    }
  }
  // Anything but SQLITE_DONE means the loop stopped early; the partly filled values_ is cleared by
  // the next load or by the caller's fallback.
  if (step != SQLITE_DONE) {
    why = sqlite3_errmsg(db_);
    return false;
  }
  return true;
}

// The file read without writing anything next to it: a read-only folder or
// a full disk must not hide what was stored. An intact file read this way is
// never set aside.
bool UserDefaults::tryReadOnly(std::string& why) {
  std::error_code ec;
  if (!fs::is_regular_file(fs::symlink_status(path_, ec))) return false;  // never through a link
  // Plainly first (which sees a journal of unsaved commits), then as an
  // immutable file when not even the shared-memory file can be made.
  std::string uri = "file:";
  // Characters such as '?', '#' and '%' have a meaning in a URI, so all but plain ones are escaped
  // byte by byte: a blank becomes %20. The unsigned type keeps bytes above 127 to two hex digits.
  for (unsigned char c : path_) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') {
      uri += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      uri += hex;
    }
  }
  for (const std::string& name : {uri + "?mode=ro", uri + "?immutable=1"}) {
    // Drops the connection of the attempt before, including one from a failed open.
    closeDb();
    if (sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr) !=
        SQLITE_OK)
      continue;
    sqlite3_extended_result_codes(db_, 1);
    Statement check(db_, "PRAGMA quick_check");
    if (!check || sqlite3_step(check.s) != SQLITE_ROW) continue;
    const unsigned char* answer = sqlite3_column_text(check.s, 0);
    if (!answer || std::string(reinterpret_cast<const char*>(answer)) != "ok") continue;
    std::string err;
    if (!checkSchema(err) || !loadValues(err)) {
      why = err;
      continue;
    }
    // The values are in memory now. db_ has to end as null, because commitLocked and isPersistent
    // take that as the sign of a store that cannot be written.
    closeDb();
    return true;
  }
  closeDb();
  values_.clear();
  return false;
}

void UserDefaults::setAside(const std::string& why) {
  std::error_code ec;
  if (!fs::exists(path_, ec)) return;
  std::string base = path_ + ".corrupt-" + timeStamp();
  std::string aside = base;
  // Two files set aside within the same second get base, base-2, base-3, so an earlier copy is not
  // overwritten.
  for (int n = 2; fs::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);
  fs::rename(path_, aside, ec);
  // Returning here leaves the journal files alone, so they stay beside the database they belong
  // to.
  if (ec) {
    logError("user defaults " + path_ + " is unreadable (" + why + ") and cannot be set aside: " + ec.message());
    return;
  }
  // A journal belongs to the file it was written for; never replay it on a new one.
  std::error_code ignore;
  for (const char* suffix : {"-wal", "-shm"})
    if (fs::exists(path_ + suffix, ignore)) fs::rename(path_ + suffix, aside + suffix, ignore);
  logError("user defaults " + path_ + " is unreadable (" + why + "); set aside as " + aside +
           ", starting from an empty store");
}

void UserDefaults::open() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  std::string why;
  bool bad = false;
  if (tryOpen(why, bad)) return;
  std::string readWhy;
  // Tried before the bad flag is looked at: a code such as SQLITE_CANTOPEN counts as damage, yet
  // the content may be intact, and then it must be loaded and not moved away.
  if (tryReadOnly(readWhy)) {
    saveProblem_ = why;
    logError("user defaults " + path_ + " cannot be written (" + why +
             "); what it holds is read, and changes are kept in memory only");
    return;
  }
  if (bad) {
    setAside(why);
    // With the old file renamed this creates a new one. If the rename failed, it meets the same
    // file again and the store falls through to memory only.
    if (tryOpen(why, bad)) return;
  }
  values_.clear();
  saveProblem_ = why;
  logError("user defaults " + path_ + " cannot be opened (" + why + "); values are kept in memory only");
}

std::string UserDefaults::saveProblem() const {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return saveProblem_;
}

void UserDefaults::setSaveFailureHandler(std::function<void(const std::string& why)> handler) {
  std::lock_guard<std::mutex> lock(g_handlerMutex);
  g_saveFailureHandler = std::move(handler);
}

// The handler is copied and called outside g_handlerMutex, so it may replace or remove itself. The
// store's own mutex_ is still held by the writing caller, so other threads wait until it returns.
void UserDefaults::reportSaveFailure(const std::string& why) {
  saveProblem_ = why;
  std::function<void(const std::string&)> handler;
  {
    std::lock_guard<std::mutex> lock(g_handlerMutex);
    handler = g_saveFailureHandler;
  }
  if (handler) handler(why);
}

// Merges into what is registered already: a repeated key takes the new value, other keys stay.
void UserDefaults::registerDefaults(const std::map<std::string, DefaultsValue>& defaults) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  for (const auto& [k, v] : defaults) defaults_[k] = v;
}

std::optional<DefaultsValue> UserDefaults::lookupLocked(const std::string& key) const {
  // The newest layer that mentions the key wins. With 5 in values_, 7 in pending_ and a removal in
  // staged_, the answer is the registered default, not 7 or 5.
  for (const Writes* layer : {&staged_, &pending_}) {
    auto it = layer->find(key);
    if (it != layer->end()) {
      if (it->second) return it->second;
      auto d = defaults_.find(key);  // removed: the registered default shows again
      if (d != defaults_.end()) return d->second;
      return std::nullopt;
    }
  }
  auto it = values_.find(key);
  if (it != values_.end()) return it->second;
  auto d = defaults_.find(key);
  if (d != defaults_.end()) return d->second;
  return std::nullopt;
}

std::optional<DefaultsValue> UserDefaults::objectForKey(const std::string& key) const {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return lookupLocked(key);
}

// A key whose row holds NULL counts as present, since its std::monostate is a value.
bool UserDefaults::hasKey(const std::string& key) const { return objectForKey(key).has_value(); }

std::optional<DefaultsValue> UserDefaults::registeredDefault(const std::string& key) const {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  auto d = defaults_.find(key);
  if (d == defaults_.end()) return std::nullopt;
  return d->second;
}

// Converts by the kind actually held: 3.9 gives 3, true gives 1, "42 coins" gives 42. A date or an
// empty value gives 0.
int64_t UserDefaults::integerForKey(const std::string& key) const {
  auto v = objectForKey(key);
  if (!v) return 0;
  if (auto* i = std::get_if<int64_t>(&*v)) return *i;
  if (auto* d = std::get_if<double>(&*v)) return truncateToInteger(*d);
  if (auto* b = std::get_if<bool>(&*v)) return *b ? 1 : 0;
  if (auto* s = std::get_if<std::string>(&*v)) return stringToInteger(*s);
  return 0;
}

// Integers beyond 2^53 may be rounded, as a double cannot hold them all.
double UserDefaults::doubleForKey(const std::string& key) const {
  auto v = objectForKey(key);
  if (!v) return 0.0;
  if (auto* i = std::get_if<int64_t>(&*v)) return static_cast<double>(*i);
  if (auto* d = std::get_if<double>(&*v)) return *d;
  if (auto* b = std::get_if<bool>(&*v)) return *b ? 1.0 : 0.0;
  if (auto* s = std::get_if<std::string>(&*v)) return stringToDouble(*s);
  return 0.0;
}

bool UserDefaults::boolForKey(const std::string& key) const {
  auto v = objectForKey(key);
  if (!v) return false;
  if (auto* i = std::get_if<int64_t>(&*v)) return *i != 0;
  // Compared without truncating, so 0.5 is true here although integerForKey reads it as 0.
  if (auto* d = std::get_if<double>(&*v)) return *d != 0.0;
  if (auto* b = std::get_if<bool>(&*v)) return *b;
  if (auto* s = std::get_if<std::string>(&*v)) return stringToBool(*s);
  return false;
}

std::optional<std::string> UserDefaults::stringForKey(const std::string& key) const {
  auto v = objectForKey(key);
  if (!v) return std::nullopt;
  if (auto* s = std::get_if<std::string>(&*v)) return *s;
  if (auto* i = std::get_if<int64_t>(&*v)) return std::to_string(*i);
  if (auto* d = std::get_if<double>(&*v)) return doubleToString(*d);
  if (auto* b = std::get_if<bool>(&*v)) return std::string(*b ? "1" : "0");
  return std::nullopt;  // a date has no string form here
}

// Nothing converts to a date: a number or a text under the key gives nullopt.
std::optional<TimePoint> UserDefaults::dateForKey(const std::string& key) const {
  auto v = objectForKey(key);
  if (!v) return std::nullopt;
  if (auto* t = std::get_if<TimePoint>(&*v)) return *t;
  return std::nullopt;
}

// The parameter type picks the variant's alternative and through it the type code in the file, so
// the setter called decides how the value is stored.
void UserDefaults::setInteger(const std::string& key, int64_t v) { setObject(key, DefaultsValue(v)); }
void UserDefaults::setDouble(const std::string& key, double v) { setObject(key, DefaultsValue(v)); }
void UserDefaults::setBool(const std::string& key, bool v) { setObject(key, DefaultsValue(v)); }
void UserDefaults::setString(const std::string& key, const std::string& v) { setObject(key, DefaultsValue(v)); }
void UserDefaults::setDate(const std::string& key, TimePoint v) { setObject(key, DefaultsValue(v)); }

void UserDefaults::setObject(const std::string& key, const DefaultsValue& v) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  writeLocked(key, v);
}

void UserDefaults::removeObject(const std::string& key) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  // An empty optional stands for a removal in every Writes map; it hides the stored value until
  // the commit deletes the row.
  writeLocked(key, std::nullopt);
}

void UserDefaults::writeLocked(const std::string& key, const std::optional<DefaultsValue>& v) {
  if (transactionDepth_ > 0) {
    staged_[key] = v;
    return;
  }
  // Earlier lazy or failed writes go along in the same commit: with a=1 pending, writing b=2
  // commits both. A new value for a pending key replaces the old one.
  Writes writes = pending_;
  writes[key] = v;
  commitLocked(writes);
}

// Writes everything in one SQLite transaction. On failure the writes stay in
// pending_: the game keeps seeing them and the next commit tries again, all
// together, so a purchase never lands half.
bool UserDefaults::commitLocked(const Writes& writes) {
  if (writes.empty()) return true;
  // The store was never opened for writing; the changes gather in pending_, where lookups find
  // them.
  if (!db_) {
    pending_ = writes;
    reportSaveFailure(saveProblem_.empty() ? "the store file is not open" : saveProblem_);
    return false;
  }
  std::string err;
  if (!fileIsStillOurs(err)) {
    pending_ = writes;
    logError("user defaults " + path_ + ": " + err + "; changes are kept in memory only");
    reportSaveFailure(err);
    return false;
  }
  // IMMEDIATE takes the write lock at the start, so a file locked by another program fails here,
  // after at most the busy wait, and not halfway through the batch.
  bool ok = exec(db_, "BEGIN IMMEDIATE", &err);
  if (ok) {
    Statement upsert(db_, "INSERT OR REPLACE INTO defaults(key, type, value) VALUES(?1, ?2, ?3)");
    Statement remove(db_, "DELETE FROM defaults WHERE key = ?1");
    ok = upsert && remove;
    if (!ok) err = sqlite3_errmsg(db_);
    for (auto it = writes.begin(); ok && it != writes.end(); ++it) {
      const auto& [key, value] = *it;
      sqlite3_stmt* s = value ? upsert.s : remove.s;
      // SQLite refuses to bind to a statement that was stepped and not reset, and old bindings
      // survive a reset, so both calls come before each entry.
      sqlite3_reset(s);
      sqlite3_clear_bindings(s);
      sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      if (value) {
        std::visit(
            [&](const auto& x) {
              using T = std::decay_t<decltype(x)>;
              if constexpr (std::is_same_v<T, int64_t>) {
                sqlite3_bind_int(s, 2, kInteger);
                sqlite3_bind_int64(s, 3, x);
              } else if constexpr (std::is_same_v<T, double>) {
                sqlite3_bind_int(s, 2, kDouble);
                sqlite3_bind_double(s, 3, x);
              } else if constexpr (std::is_same_v<T, bool>) {
                sqlite3_bind_int(s, 2, kBool);
                sqlite3_bind_int64(s, 3, x ? 1 : 0);
              } else if constexpr (std::is_same_v<T, std::string>) {
                sqlite3_bind_int(s, 2, kString);
                sqlite3_bind_text(s, 3, x.data(), static_cast<int>(x.size()), SQLITE_TRANSIENT);
              } else if constexpr (std::is_same_v<T, std::monostate>) {
                // The code is only a filler for the NOT NULL type column; loadValues sees the NULL
                // first and restores std::monostate.
                sqlite3_bind_int(s, 2, kInteger);
                sqlite3_bind_null(s, 3);
              } else {
                // The remaining alternative is the date. A new kind of value needs a branch of its
                // own before this one, a new type code and a case in loadValues.
                sqlite3_bind_int(s, 2, kDate);
                sqlite3_bind_int64(s, 3, dateToNanos(x));
              }
            },
            *value);
      }
      if (sqlite3_step(s) != SQLITE_DONE) {
        ok = false;
        err = sqlite3_errmsg(db_);
      }
    }
    if (ok) ok = exec(db_, "COMMIT", &err);
    // Called without err, so the reason of the first failure is the one reported.
    if (!ok) exec(db_, "ROLLBACK");
  }
  if (!ok) {
    pending_ = writes;
    logError("user defaults " + path_ + ": write failed (" + err + "); kept in memory and retried on the next write");
    reportSaveFailure(err);
    return false;
  }
  // values_ changes only after COMMIT, so it mirrors the file. The loop must come before
  // pending_.clear(), because synchronize and the destructor pass pending_ itself as writes.
  for (const auto& [key, value] : writes) {
    if (value) values_[key] = *value;
    else values_.erase(key);
  }
  pending_.clear();
  // A success also ends any earlier problem, since the batch included the writes that had failed.
  saveProblem_.clear();
  return true;
}

void UserDefaults::transaction(const std::function<void()>& body) {
  // Held for the whole body, so other threads neither see staged values nor slip their writes into
  // this transaction. The recursive mutex lets the body call the store's own methods.
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  Writes before = staged_;  // a nested call that throws undoes only its own writes
  ++transactionDepth_;
  try {
    body();
  } catch (...) {
    --transactionDepth_;
    // For the outermost call the saved copy is empty, so everything staged is dropped; pending_
    // was not touched by the body.
    staged_ = std::move(before);
    throw;
  }
  // An inner call leaves its writes in staged_ for the outermost one to commit. If the outer body
  // throws later, they are undone too.
  if (--transactionDepth_ > 0) return;
  Writes writes = pending_;
  // Staged values are newer, so they replace pending ones with the same key. A failed commit does
  // not throw: the merged batch moves to pending_ and saveProblem() gives the reason.
  for (auto& [k, v] : staged_) writes[k] = v;
  staged_.clear();
  commitLocked(writes);
}

void UserDefaults::setObjectLazily(const std::string& key, const DefaultsValue& v) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  // Inside a transaction even a lazy write is staged, so it is undone with the rest on a throw and
  // committed with the rest otherwise.
  if (transactionDepth_ > 0) staged_[key] = v;
  else pending_[key] = v;
}

void UserDefaults::synchronize() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (transactionDepth_ > 0) return;  // the transaction's end commits them
  // With nothing pending this returns without touching the file.
  commitLocked(pending_);
}

}  // namespace platform
