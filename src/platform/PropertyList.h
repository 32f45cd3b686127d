#pragma once
// Property lists (XML or binary) read into a small value tree: the settings
// defaults file "option.plist" and sprite-frame atlases.
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/UserDefaults.h"

namespace platform {

// One node of a property list.
class PlistValue {
 public:
  using Dictionary = std::map<std::string, PlistValue>;
  using Array = std::vector<PlistValue>;
  using Data = std::vector<uint8_t>;
  using Date = std::chrono::system_clock::time_point;
  using Storage = std::variant<Dictionary, Array, std::string, int64_t, double, bool, Date, Data>;

  PlistValue() : value_(Dictionary{}) {}
  PlistValue(Dictionary v) : value_(std::move(v)) {}
  PlistValue(Array v) : value_(std::move(v)) {}
  PlistValue(std::string v) : value_(std::move(v)) {}
  PlistValue(const char* v) : value_(std::string(v)) {}
  PlistValue(int64_t v) : value_(v) {}
  PlistValue(int v) : value_(static_cast<int64_t>(v)) {}
  PlistValue(double v) : value_(v) {}
  PlistValue(bool v) : value_(v) {}
  PlistValue(Date v) : value_(v) {}
  PlistValue(Data v) : value_(std::move(v)) {}

  bool isDictionary() const { return is<Dictionary>(); }
  bool isArray() const { return is<Array>(); }
  bool isString() const { return is<std::string>(); }
  bool isInteger() const { return is<int64_t>(); }
  bool isReal() const { return is<double>(); }
  bool isBool() const { return is<bool>(); }
  bool isDate() const { return is<Date>(); }
  bool isData() const { return is<Data>(); }

  template <typename T>
  bool is() const {
    return std::holds_alternative<T>(value_);
  }
  // nullptr when the node holds another kind.
  template <typename T>
  const T* as() const {
    return std::get_if<T>(&value_);
  }

  // A dictionary's entry; nullptr when this is no dictionary or has no such key.
  const PlistValue* find(const std::string& key) const;
  // Numbers of either kind (and bools) as a double; `fallback` otherwise.
  double number(double fallback = 0.0) const;

  const Storage& storage() const { return value_; }
  bool operator==(const PlistValue& o) const { return value_ == o.value_; }

 private:
  Storage value_;
};

class PropertyList {
 public:
  // XML or binary, told apart by content. Failures are logged naming `name`.
  static std::optional<PlistValue> readMemory(const std::vector<uint8_t>& bytes, const std::string& name);
  static std::optional<PlistValue> readFile(const std::string& path);
  // A file of the flat resource folder, e.g. "option.plist".
  static std::optional<PlistValue> readResource(const std::string& fileName);

  static std::string writeXml(const PlistValue& value);
  static bool writeXmlFile(const std::string& path, const PlistValue& value);

  // A dictionary's scalar entries as user-defaults values (for
  // registerDefaults); entries that are containers or data are skipped with
  // a logged warning.
  static std::map<std::string, DefaultsValue> toDefaults(const PlistValue& dictionary);
};

}  // namespace platform
