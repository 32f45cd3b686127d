/*
 * Reads and replaces whole JSON objects in the data folder. read() gives nullopt for a missing
 * file and for an unusable one, so callers start empty either way, but only the unusable one is
 * logged and renamed. write() fills a .tmp file beside the target, then renames it into place.
 */
#include "services/JsonFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/BoundedFile.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "services/ServiceRecorder.h"

namespace fs = std::filesystem;

namespace services {

std::string JsonFile::path(const std::string& fileName) {
  return (fs::path(platform::dataDirectory()) / fileName).string();
}

std::optional<nlohmann::json> JsonFile::read(const std::string& fileName) {
  std::string p = path(fileName);
  std::string text, why;
  const auto status = platform::BoundedFile::read(p, platform::BoundedFile::kFileLimit, text, why);
  if (status == platform::BoundedFile::Status::Missing) return std::nullopt;
  nlohmann::json j;
  if (status == platform::BoundedFile::Status::Ok) {
    // The last argument turns parse exceptions off: bad text yields a discarded value, tested on
    // the next line.
    j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) why = p + " is not a JSON object";
  }
  if (!why.empty()) {
    std::string aside = p + ".corrupt";
    std::error_code ec;
    fs::rename(p, aside, ec);
    platform::logError("services: " + why + (ec ? " (and it could not be set aside)" : "; set aside as " + aside) +
                       "; starting empty");
    return std::nullopt;
  }
  return j;
}

bool JsonFile::write(const std::string& fileName, const nlohmann::json& object) {
  std::string p = path(fileName);
  std::string tmp = p + ".tmp";
  const std::string text = ServiceRecorder::dumpLine(object) + "\n";
  std::string why;
  if (!platform::writeDataFileChecked(tmp, text.data(), text.size(), why)) {
    platform::logError("services: cannot write " + tmp + ": " + why);
    return false;
  }
  std::error_code ec;
  // Until this rename the old file is untouched, so a failed write above leaves the previous
  // contents readable.
  fs::rename(tmp, p, ec);
  if (ec) {
    platform::logError("services: cannot replace " + p + ": " + ec.message());
    return false;
  }
  return true;
}

}  // namespace services
