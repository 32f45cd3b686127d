#include "services/JsonFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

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
  std::error_code ec;
  if (!fs::exists(p, ec)) return std::nullopt;
  std::ifstream in(p, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (in.bad() || j.is_discarded() || !j.is_object()) {
    std::string aside = p + ".corrupt";
    fs::rename(p, aside, ec);
    platform::logError("services: " + p + " is not readable" +
                       (ec ? " (and could not be set aside)" : "; set aside as " + aside) + "; starting empty");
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
  fs::rename(tmp, p, ec);
  if (ec) {
    platform::logError("services: cannot replace " + p + ": " + ec.message());
    return false;
  }
  return true;
}

}  // namespace services
