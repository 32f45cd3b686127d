#pragma once
// Our own reader of binary property lists ("bplist00"). libplist asserts, and
// so takes the process down, on some damaged binary lists; this reader checks
// every offset, length and reference against the buffer before it follows it,
// refuses cycles, and bounds depth and the size of what it builds.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/PropertyList.h"

namespace platform {

class BinaryPropertyList {
 public:
  // True when the bytes claim to be a binary list (any "bplist" version).
  static bool looksBinary(const uint8_t* data, size_t size);
  // The list's top object; nullopt with a logged error naming `name` when
  // anything about it is wrong.
  static std::optional<PlistValue> read(const uint8_t* data, size_t size, const std::string& name);
};

}  // namespace platform
