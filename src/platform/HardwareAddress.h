#pragma once
// The link-layer (MAC) address of the first network interface that is not
// the loopback, for the install report's device identifier.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

class HardwareAddress {
 public:
  using Bytes = std::array<uint8_t, 6>;

  // Empty (with a logged warning) when the machine has no such interface.
  static std::optional<HardwareAddress> firstNonLoopback();

  explicit HardwareAddress(const Bytes& bytes, std::string interfaceName = "")
      : bytes_(bytes), interface_(std::move(interfaceName)) {}

  const Bytes& bytes() const { return bytes_; }
  const std::string& interfaceName() const { return interface_; }
  // "aa:bb:cc:dd:ee:ff"; upper-case digits when asked.
  std::string text(bool upperCase = false) const;

  // "aa:bb:cc:dd:ee:ff" (either case) into bytes; empty when malformed.
  static std::optional<Bytes> parse(const std::string& text);

 private:
  Bytes bytes_;
  std::string interface_;
};

}  // namespace platform
