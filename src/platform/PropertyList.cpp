/*
 * Turns property lists into PlistValue trees and back, and flattens a dictionary into settings
 * defaults. Reading from a file or a resource ends in readMemory(), which hands binary lists to
 * BinaryPropertyList and parses the rest with libplist, whose nodes fromNode() copies one by one.
 * Writing runs the other way: toNode() builds a libplist tree, writeXml() prints it and
 * writeXmlFile() stores the text. A failed read is logged and answered with nullopt, never with
 * part of a list.
 */
#include "platform/PropertyList.h"

#include <plist/plist.h>

#include <fstream>
#include <limits>
#include <memory>

#include "platform/BinaryPropertyList.h"
#include "platform/BoundedFile.h"
#include "platform/Bundle.h"
#include "platform/Log.h"

namespace platform {
namespace {

using namespace std::chrono;

// Property-list dates count from 2001-01-01 UTC.
constexpr int64_t kPlistEpoch = 978307200;

// plist_t is itself a void pointer, hence the unique_ptr to void below. Freeing the root node
// frees its whole tree, so only roots go into a PlistPtr.
struct PlistDeleter {
  void operator()(void* p) const { plist_free(static_cast<plist_t>(p)); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

struct FreeDeleter {
  void operator()(char* p) const { std::free(p); }
};

// Copies a node and all below it, so the result outlives the libplist tree. The root comes in at
// depth 0 and each container adds one; depth 256 is still read, 257 is refused, which bounds the
// recursion. A child that fails makes its parents fail too.
std::optional<PlistValue> fromNode(plist_t node, const std::string& name, int depth) {
  if (depth > 256) {
    logError("property list " + name + " nests too deep");
    return std::nullopt;
  }
  switch (plist_get_node_type(node)) {
    case PLIST_DICT: {
      PlistValue::Dictionary dict;
      plist_dict_iter it = nullptr;
      plist_dict_new_iter(node, &it);
      for (;;) {
        char* key = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(node, it, &key, &item);
        if (!item) {
          std::free(key);
          break;
        }
        // The key is a copy the caller has to free, while item still belongs to the tree. The
        // iterator is freed by hand on both ways out of the loop.
        std::unique_ptr<char, FreeDeleter> keyHolder(key);
        auto child = fromNode(item, name, depth + 1);
        if (!child) {
          std::free(it);
          return std::nullopt;
        }
        dict[key ? key : ""] = std::move(*child);
      }
      std::free(it);
      return PlistValue(std::move(dict));
    }
    case PLIST_ARRAY: {
      PlistValue::Array arr;
      uint32_t n = plist_array_get_size(node);
      arr.reserve(n);
      for (uint32_t i = 0; i < n; ++i) {
        auto child = fromNode(plist_array_get_item(node, i), name, depth + 1);
        if (!child) return std::nullopt;
        arr.push_back(std::move(*child));
      }
      return PlistValue(std::move(arr));
    }
    case PLIST_STRING:
    case PLIST_KEY: {
      uint64_t len = 0;
      const char* s = plist_get_string_ptr(node, &len);
      // The length is passed along so that a zero byte inside the text does not end it.
      return PlistValue(std::string(s ? s : "", s ? len : 0));
    }
    case PLIST_UINT: {
      uint64_t v = 0;
      plist_get_uint_val(node, &v);
      // The library keeps every integer unsigned; negatives come back as their
      // two's complement.
      return PlistValue(static_cast<int64_t>(v));
    }
    case PLIST_REAL: {
      double v = 0;
      plist_get_real_val(node, &v);
      return PlistValue(v);
    }
    case PLIST_BOOLEAN: {
      uint8_t v = 0;
      plist_get_bool_val(node, &v);
      return PlistValue(v != 0);
    }
    case PLIST_DATE: {
      int32_t sec = 0, usec = 0;
      plist_get_date_val(node, &sec, &usec);
      auto t = system_clock::time_point(
          duration_cast<system_clock::duration>(seconds(kPlistEpoch + sec) + microseconds(usec)));
      return PlistValue(t);
    }
    case PLIST_DATA: {
      uint64_t len = 0;
      const char* p = plist_get_data_ptr(node, &len);
      const auto* b = reinterpret_cast<const uint8_t*>(p);
      return PlistValue(PlistValue::Data(b, b + (p ? len : 0)));
    }
    default: logError("property list " + name + " holds a value of a kind the game does not read"); return std::nullopt;
  }
}

// Builds a new tree that the caller must free. Each child passes to its container when it is
// added, so freeing the root is enough.
plist_t toNode(const PlistValue& v) {
  return std::visit(
      [](const auto& x) -> plist_t {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, PlistValue::Dictionary>) {
          plist_t d = plist_new_dict();
          for (const auto& [k, child] : x) plist_dict_set_item(d, k.c_str(), toNode(child));
          return d;
        } else if constexpr (std::is_same_v<T, PlistValue::Array>) {
          plist_t a = plist_new_array();
          for (const auto& child : x) plist_array_append_item(a, toNode(child));
          return a;
        } else if constexpr (std::is_same_v<T, std::string>) {
          return plist_new_string(x.c_str());
        } else if constexpr (std::is_same_v<T, int64_t>) {
          // The cast keeps the bits: -5 goes in as 2^64 - 5, and the cast in fromNode() makes it
          // -5 again.
          return plist_new_uint(static_cast<uint64_t>(x));
        } else if constexpr (std::is_same_v<T, double>) {
          return plist_new_real(x);
        } else if constexpr (std::is_same_v<T, bool>) {
          return plist_new_bool(x ? 1 : 0);
        } else if constexpr (std::is_same_v<T, PlistValue::Date>) {
          auto us = duration_cast<microseconds>(x.time_since_epoch()).count() - kPlistEpoch * 1000000LL;
          // Rounds the seconds down, so the microseconds left over are never negative. For a date
          // 1.5 s before 2001, us is -1500000: (1500000 + 999999) / 1000000 is 2, so sec is -2 and
          // the rest is 500000. Plain division would give -1 and -500000.
          int64_t sec = us >= 0 ? us / 1000000 : -((-us + 999999) / 1000000);
          return plist_new_date(static_cast<int32_t>(sec), static_cast<int32_t>(us - sec * 1000000));
        } else {
          return plist_new_data(reinterpret_cast<const char*>(x.data()), x.size());
        }
      },
      v.storage());
}

}  // namespace

// Null both for a missing key and for a value that is no dictionary. The pointer leads into this
// value and must not outlive it.
const PlistValue* PlistValue::find(const std::string& key) const {
  const auto* d = as<Dictionary>();
  if (!d) return nullptr;
  auto it = d->find(key);
  return it == d->end() ? nullptr : &it->second;
}

// Text, dates and containers give the fallback; it does not parse strings. Integers beyond 2^53
// may be rounded by the double.
double PlistValue::number(double fallback) const {
  if (auto* i = as<int64_t>()) return static_cast<double>(*i);
  if (auto* r = as<double>()) return *r;
  if (auto* b = as<bool>()) return *b ? 1.0 : 0.0;
  return fallback;
}

std::optional<PlistValue> PropertyList::readMemory(const std::vector<uint8_t>& bytes, const std::string& name) {
  if (bytes.empty()) {
    logError("property list " + name + " is empty");
    return std::nullopt;
  }
  // plist_from_memory() takes a 32-bit length, so a larger size would be cut by the cast below.
  if (bytes.size() > std::numeric_limits<uint32_t>::max()) {
    logError("property list " + name + " is too large");
    return std::nullopt;
  }
  // libplist cannot be trusted with a damaged binary list (it asserts):
  // binary lists go through our own checked reader, XML to libplist.
  if (BinaryPropertyList::looksBinary(bytes.data(), bytes.size()))
    return BinaryPropertyList::read(bytes.data(), bytes.size(), name);
  plist_t root = nullptr;
  plist_from_memory(reinterpret_cast<const char*>(bytes.data()), static_cast<uint32_t>(bytes.size()), &root);
  if (!root) {
    logError("property list " + name + " cannot be parsed (neither XML nor binary)");
    return std::nullopt;
  }
  PlistPtr holder(root);
  return fromNode(root, name, 0);
}

std::optional<PlistValue> PropertyList::readFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::string why;
  if (BoundedFile::read(path, BoundedFile::kFileLimit, bytes, why) != BoundedFile::Status::Ok) {
    logError("property list cannot be read: " + why);
    return std::nullopt;
  }
  return readMemory(bytes, path);
}

std::optional<PlistValue> PropertyList::readResource(const std::string& fileName) {
  auto bytes = Bundle::mainBundle().readResource(fileName);  // logs a missing file itself
  if (!bytes) return std::nullopt;
  return readMemory(*bytes, fileName);
}

std::string PropertyList::writeXml(const PlistValue& value) {
  PlistPtr root(toNode(value));
  char* xml = nullptr;
  uint32_t len = 0;
  plist_to_xml(static_cast<plist_t>(root.get()), &xml, &len);
  std::string out(xml ? xml : "", xml ? len : 0);
  // The text was allocated by libplist and goes back through its own function, after out has its
  // copy.
  if (xml) plist_to_xml_free(xml);
  return out;
}

bool PropertyList::writeXmlFile(const std::string& path, const PlistValue& value) {
  std::string xml = writeXml(value);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << xml;
  // Closing flushes what is still buffered, so the check has to come after it. A failed open shows
  // up in the same check, since the stream stays in its failed state.
  out.close();
  if (!out) {
    logError("property list " + path + " cannot be written");
    return false;
  }
  return true;
}

// Takes the top level only: {Volume: 3, Names: [..]} gives Volume alone, with a warning for Names.
// A value that is no dictionary gives an empty map.
std::map<std::string, DefaultsValue> PropertyList::toDefaults(const PlistValue& dictionary) {
  std::map<std::string, DefaultsValue> out;
  const auto* dict = dictionary.as<PlistValue::Dictionary>();
  if (!dict) {
    logError("settings defaults: the property list is not a dictionary");
    return out;
  }
  for (const auto& [key, v] : *dict) {
    if (auto* s = v.as<std::string>()) out[key] = *s;
    else if (auto* i = v.as<int64_t>()) out[key] = *i;
    else if (auto* r = v.as<double>()) out[key] = *r;
    else if (auto* b = v.as<bool>()) out[key] = *b;
    else if (auto* t = v.as<PlistValue::Date>()) out[key] = *t;
    else logWarning("settings defaults: \"" + key + "\" is not a number, string or date; skipped");
  }
  return out;
}

}  // namespace platform
