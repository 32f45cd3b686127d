#pragma once
// The small JSON files the local services keep in the data folder.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace services {

class JsonFile {
 public:
  // Full path of a file of the data folder.
  static std::string path(const std::string& fileName);
  // The file's object; empty when there is no file. A file that is not a
  // JSON object is logged and set aside (renamed with ".corrupt"), so that
  // what it held is not overwritten, and reads as empty.
  static std::optional<nlohmann::json> read(const std::string& fileName);
  // Written to a temporary file and renamed over the old one, so a crash
  // mid-write never leaves half a file. False (logged) on failure.
  static bool write(const std::string& fileName, const nlohmann::json& object);
};

}  // namespace services
