// --check-resources: every entry of the shipped manifest is loaded by the
// loader the game uses for its kind.
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/AudioEngine.h"
#include "engine/FontRegistry.h"
#include "engine/Image.h"
#include "engine/LabelBMFont.h"
#include "kit/AppSettings.h"
#include "platform/Bundle.h"
#include "platform/Log.h"
#include "platform/MoviePlayer.h"
#include "platform/PropertyList.h"
#include "platform/StringTable.h"
#include "play/DataManager.h"
#include "road/DesktopRun.h"
#include "road/ManifestNames.h"

namespace {
// Empty when the entry loads, else why not.
std::string check(const std::string& kind, const std::string& name) {
  // Some loaders below take the resolved path and others the resource name, so both stay in use;
  // each branch returns at its own first failure.
  auto& bundle = platform::Bundle::mainBundle();
  std::string path = bundle.findResource(name);
  if (path.empty()) return "missing";
  std::string why;
  if (kind == "texture") {
    engine::Image image;
    if (!image.initWithFile(path)) return "does not decode as a picture";
  } else if (kind == "sound" || kind == "music") {
    engine::DecodedSound sound;
    if (!engine::AudioEngine::decodeFile(path, sound, why)) return "does not decode as sound: " + why;
  } else if (kind == "font") {
    int count = 0;
    // Only face 0 is queried. The count is unused, but the call needs somewhere to write it. The
    // returned pattern belongs to the caller, hence the destroy below.
    FcPattern* face = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), 0, nullptr, &count);
    if (!face) return "not a font fontconfig can read";
    FcPatternDestroy(face);
  } else if (kind == "bmfont") {
    if (!engine::BMFontConfiguration::load(name)) return "not a readable bitmap font";
  } else if (kind == "plist") {
    auto list = platform::PropertyList::readFile(path);
    if (!list) return "not a readable property list";
    // The defaults file must also pass its own check, whose answer is returned as it stands: empty
    // means it loads.
    if (name == AppSettings::kDefaultsFile) return AppSettings::checkDefaults(*list);
  } else if (kind == "strings") {
    auto bytes = bundle.readResource(name);
    // The test of bytes comes first so that a failed read is never dereferenced. A table that
    // parses to nothing counts as a failure.
    if (!bytes || platform::StringTable::parse(*bytes, name).empty()) return "no strings in the table";
  } else if (kind == "movie") {
    // Opening decodes the first frame.
    auto player = platform::MoviePlayer::create(path);
    if (!player->isOpen() || player->frameIndex() != 0) return "does not play as a film: " + player->error();
  } else if (kind == "xml") {
    auto bytes = bundle.readResource(name);
    // The world files are the only XML the game reads: the level reader
    // names what is wrong in its log.
    DataManager reader;
    // The reader is new for each entry, so nothing read from one world file carries over to the
    // next.
    if (!bytes || !reader.loadWorldText(std::string(bytes->begin(), bytes->end()), name))
      return "not a readable world file (see the log)";
  }
  return {};
}
}  // namespace

int checkResources() {
  auto manifest = platform::Bundle::mainBundle().readResource("manifest.txt");
  if (!manifest) {
    std::fprintf(stderr, "check-resources: the manifest \"manifest.txt\" is missing from the resources\n");
    return 1;
  }
  std::istringstream in(std::string(manifest->begin(), manifest->end()));
  std::string line;
  std::set<std::pair<std::string, std::string>> listed;
  std::vector<ManifestEntry> entries;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    auto space = line.find(' ');
    if (space == std::string::npos) continue;
    std::string kind = line.substr(0, space), name = line.substr(space + 1);
    while (!name.empty() && (name.back() == '\r' || name.back() == '\n')) name.pop_back();
    if (listed.insert({kind, name}).second) entries.push_back({kind, name});
  }
  // A manifest that lost entries (an empty or cut one) would pass on what is left.
  int lacking = 0;
  for (const auto& e : builtManifest()) {
    if (listed.count({e.kind, e.name})) continue;
    if (++lacking <= 10)
      std::fprintf(stderr, "check-resources: manifest.txt lacks %s \"%s\", which the game loads\n", e.kind.c_str(),
                   e.name.c_str());
  }
  if (lacking) {
    std::fprintf(stderr, "check-resources: manifest.txt lacks %d of the %zu entries the build made\n", lacking,
                 builtManifest().size());
    return 1;
  }
  int checked = 0;
  for (const auto& e : entries) {
    // A loader that reads past damage logs it and answers what it could
    // read: what it logged fails the entry too.
    std::string complaint;
    platform::setLogSink([&complaint](platform::LogLevel level, const std::string& message) {
      if (level != platform::LogLevel::Info && complaint.empty()) complaint = message;
    });
    std::string why = check(e.kind, e.name);
    platform::setLogSink(nullptr);
    if (why.empty() && !complaint.empty()) why = "its reader reported: " + complaint;
    if (!why.empty()) {
      std::fprintf(stderr, "check-resources: %s \"%s\": %s\n", e.kind.c_str(), e.name.c_str(), why.c_str());
      return 1;
    }
    ++checked;
  }
  std::printf("check-resources: all %d resources load\n", checked);
  return 0;
}
