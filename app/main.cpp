// The program: parses the command line, sets up the platform and hands
// control to the application loop with the game's delegate.
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/Director.h"
#include "engine/FontRegistry.h"
#include "platform/Application.h"
#include "platform/BuildConfig.h"
#include "platform/Bundle.h"
#include "platform/CommandLine.h"
#include "platform/Device.h"
#include "platform/LaunchOptions.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "platform/Script.h"
#include "road/DesktopRun.h"
#include "shell/AppDelegate.h"

int main(int argc, char** argv) {
  // Decoded pictures and upload buffers are large and short-lived. Left to
  // itself malloc raises its mmap threshold each time one is freed, and the
  // later ones then stay in the heap for good; a fixed threshold hands them
  // back to the system.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  auto parsed = platform::CommandLine::parse(argc, argv);
  if (!parsed.ok) {
    std::fprintf(stderr, "%s\n%s", parsed.error.c_str(), platform::CommandLine::helpText().c_str());
    return parsed.exitCode;
  }
  const auto& o = parsed.options;
  if (o.help) {
    std::fputs(platform::CommandLine::helpText().c_str(), stdout);
    return 0;
  }
  return runDesktopGame(o, argc > 0 ? argv[0] : "quimble");
}
