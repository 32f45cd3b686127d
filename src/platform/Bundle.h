#pragma once
// The application's resources, one flat folder like the phone's bundle.
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Bundle {
 public:
  static Bundle& mainBundle();
  // Full path of "name.type" (type may be empty when name has its
  // extension); empty when the file does not exist, with a logged error
  // naming it.
  std::string pathForResource(const std::string& name, const std::string& type = "") const;
  // Same without logging (probing for optional variants).
  std::string findResource(const std::string& name, const std::string& type = "") const;
  bool exists(const std::string& fileName) const { return !findResource(fileName).empty(); }
  // Whole file; empty optional (and a logged error) when missing, unreadable
  // or over BoundedFile::kFileLimit.
  std::optional<std::vector<uint8_t>> readResource(const std::string& fileName) const;
  std::string directory() const;
};

}  // namespace platform
