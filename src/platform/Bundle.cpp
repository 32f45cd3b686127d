/*
 * Finds and reads the game's resource files by name in one flat folder. The lookup itself is
 * silent and answers an empty path for anything it does not find; the calls built on it add the
 * logging, so a caller can probe for an optional file without an error in the log.
 */
#include "platform/Bundle.h"

#include <filesystem>

#include "platform/BoundedFile.h"
#include "platform/Log.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;

namespace platform {

Bundle& Bundle::mainBundle() {
  static Bundle b;
  return b;
}

std::string Bundle::directory() const { return resourceDirectory(); }

std::string Bundle::findResource(const std::string& name, const std::string& type) const {
  if (name.empty()) return {};
  std::string file = type.empty() ? name : name + "." + type;
  // The bundle is flat: a name never reaches outside it.
  if (file.find('/') != std::string::npos || file == "." || file == "..") return {};
  fs::path p = fs::path(resourceDirectory()) / file;
  std::error_code ec;
  // The error-code form does not throw; a missing file, a folder or a failed query all give the
  // empty path.
  if (!fs::is_regular_file(p, ec)) return {};
  return p.string();
}

std::string Bundle::pathForResource(const std::string& name, const std::string& type) const {
  std::string p = findResource(name, type);
  if (p.empty()) logError("missing resource: " + (type.empty() ? name : name + "." + type));
  return p;
}

std::optional<std::vector<uint8_t>> Bundle::readResource(const std::string& fileName) const {
  std::string p = pathForResource(fileName);
  // Already logged by pathForResource, so nothing more is said here. An empty file is different:
  // it gives an empty vector, not nullopt.
  if (p.empty()) return std::nullopt;
  std::vector<uint8_t> bytes;
  std::string why;
  if (BoundedFile::read(p, BoundedFile::kFileLimit, bytes, why) != BoundedFile::Status::Ok) {
    logError("cannot read resource " + fileName + ": " + why);
    return std::nullopt;
  }
  return bytes;
}

}  // namespace platform
