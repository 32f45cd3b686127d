#pragma once
// The user-defaults store: typed values by key in a SQLite file of the data
// folder, over registered defaults. A setter has committed before it
// returns; reads and writes from two threads are safe. A corrupt or
// unreadable file, or a database that is not the store (other tables and no
// "defaults"), is set aside (renamed) with a logged error and the store
// starts empty, so the game starts from the defaults.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

struct sqlite3;

namespace platform {

// std::monostate is a key whose file row holds no value at all (SQL NULL): it
// reads as the empty value here, and as a value of the wrong type where the
// game checks what it reads.
using DefaultsValue =
    std::variant<int64_t, double, bool, std::string, std::chrono::system_clock::time_point, std::monostate>;

class UserDefaults {
 public:
  // The store of the running program (data folder from --data-dir / XDG).
  static UserDefaults& standardUserDefaults();
  // Tests: closes the shared store so the next call reopens it (at `path`
  // when given, else in the current data folder).
  static void resetStandard(const std::string& path = "");

  explicit UserDefaults(const std::string& path);
  ~UserDefaults();
  UserDefaults(const UserDefaults&) = delete;
  UserDefaults& operator=(const UserDefaults&) = delete;

  const std::string& path() const { return path_; }
  // False when the file could not be opened for writing and the store lives
  // in memory only (logged when it happens). A file that can still be read
  // (a read-only folder, a full disk) is loaded, so nothing stored is hidden.
  bool isPersistent() const;
  // Why progress cannot be saved (the store could not be opened for writing,
  // or the last write failed); empty while every write lands.
  std::string saveProblem() const;
  // Called on the writing thread each time a write does not reach the file,
  // with the reason; it must not call back into a store. nullptr removes it.
  static void setSaveFailureHandler(std::function<void(const std::string& why)> handler);

  // Registered defaults answer reads of keys that were never set; they are
  // not written to the file.
  void registerDefaults(const std::map<std::string, DefaultsValue>& defaults);

  // Reads in the phone's conventions: a missing key gives 0 / 0.0 / NO / empty;
  // numbers convert between kinds (a bool read as integer is 0 or 1, a float
  // read as an integer truncates, a numeric string reads as its number).
  int64_t integerForKey(const std::string& key) const;
  double doubleForKey(const std::string& key) const;
  float floatForKey(const std::string& key) const { return static_cast<float>(doubleForKey(key)); }
  bool boolForKey(const std::string& key) const;
  std::optional<std::string> stringForKey(const std::string& key) const;
  std::optional<std::chrono::system_clock::time_point> dateForKey(const std::string& key) const;
  std::optional<DefaultsValue> objectForKey(const std::string& key) const;
  bool hasKey(const std::string& key) const;  // set or registered
  // The registered default alone, whatever the file holds.
  std::optional<DefaultsValue> registeredDefault(const std::string& key) const;

  // How long a write waits for a lock that another program holds on the
  // file before it counts as failed (kept in memory, retried at the next).
  // The writes come from the main thread: a frame or two at most.
  static constexpr int kBusyWaitMs = 30;

  // Durable writes.
  void setInteger(const std::string& key, int64_t v);
  void setDouble(const std::string& key, double v);
  void setFloat(const std::string& key, float v) { setDouble(key, v); }
  void setBool(const std::string& key, bool v);
  void setString(const std::string& key, const std::string& v);
  void setDate(const std::string& key, std::chrono::system_clock::time_point v);
  void setObject(const std::string& key, const DefaultsValue& v);
  void removeObject(const std::string& key);

  // Several writes that must land together (a purchase: wallet and item):
  // everything `body` writes through this store commits in one transaction
  // when it returns, or nothing does when it throws. Nested calls join the
  // outer transaction.
  void transaction(const std::function<void()>& body);

  // A non-durable write kept in memory and written at the next durable write
  // or synchronize() (the phone's plain setter without synchronize).
  void setObjectLazily(const std::string& key, const DefaultsValue& v);
  void synchronize();

 private:
  // A write or (nullopt) a removal, by key.
  using Writes = std::map<std::string, std::optional<DefaultsValue>>;

  void open();
  bool tryOpen(std::string& why, bool& setAside);
  bool tryReadOnly(std::string& why);
  bool checkSchema(std::string& why);
  void rememberFile();
  bool fileIsStillOurs(std::string& why) const;
  bool loadValues(std::string& why);
  void reportSaveFailure(const std::string& why);
  void closeDb();
  void setAside(const std::string& why);
  void writeLocked(const std::string& key, const std::optional<DefaultsValue>& v);
  bool commitLocked(const Writes& writes);
  std::optional<DefaultsValue> lookupLocked(const std::string& key) const;

  std::string path_;
  sqlite3* db_ = nullptr;
  mutable std::recursive_mutex mutex_;
  std::map<std::string, DefaultsValue> values_;  // what the file holds
  std::map<std::string, DefaultsValue> defaults_;
  Writes pending_;  // lazy writes and writes whose commit failed, retried on the next commit
  Writes staged_;   // writes of the running transaction
  int transactionDepth_ = 0;
  std::string saveProblem_;
  // The file the connection has open: a write notices when the path no
  // longer leads to it (the data folder deleted or replaced under the game).
  dev_t fileDevice_ = 0;
  ino_t fileInode_ = 0;
};

}  // namespace platform
