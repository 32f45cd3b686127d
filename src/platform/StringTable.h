#pragma once
// Localized texts from ".strings" tables among the resources ("English.strings",
// "Chinese.strings"): lines of "key" = "value"; with comments, in UTF-8 or in
// UTF-16 with a byte-order mark.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class StringTable {
 public:
  static StringTable& shared();

  // The phone's lookup: the table's text for `key`; when the table or the key
  // is missing, `defaultValue`, or the key itself when that is empty.
  std::string localizedString(const std::string& key, const std::string& table = "Localizable",
                              const std::string& defaultValue = "");

  // Parses one file's bytes. A bad entry is logged with `name` and its line,
  // and reading goes on at the next line; `clean` tells whether none was bad.
  static std::map<std::string, std::string> parse(const std::vector<uint8_t>& bytes, const std::string& name,
                                                  bool* clean = nullptr);

  // Tests: forget the loaded tables (resources may have changed).
  void reset();

 private:
  const std::map<std::string, std::string>* tableLocked(const std::string& table);

  std::mutex mutex_;
  std::map<std::string, std::optional<std::map<std::string, std::string>>> tables_;  // nullopt: missing
};

}  // namespace platform
