#pragma once
// The program's options. Parsing only: nothing global is set here, main()
// applies the values.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Device.h"

namespace platform {

struct CommandLineOptions {
  DeviceProfile device = DeviceProfile::IPad;
  std::string dataDir;
  std::string resources;
  std::string config;
  bool offscreen = false;
  int frames = -1;  // -1: run until quit
  std::optional<uint64_t> seed;
  std::string script;
  std::string screenshot;
  std::string report;
  std::string openUrl;
  bool fromNotification = false;
  bool checkResources = false;
  std::optional<int> playWorld;  // --play W L: world 1..6
  std::optional<int> playLevel;  // level 1..20
  bool intro = false;            // --intro: the intro film before the title
  bool help = false;
};

struct CommandLineResult {
  bool ok = true;
  int exitCode = 0;   // 2 on a bad command line
  std::string error;  // the message for the user when !ok
  CommandLineOptions options;
};

class CommandLine {
 public:
  static constexpr int kUsageError = 2;

  // args without the program name.
  static CommandLineResult parse(const std::vector<std::string>& args);
  static CommandLineResult parse(int argc, const char* const* argv);
  static std::string helpText(const std::string& program = "quimble");
};

}  // namespace platform
