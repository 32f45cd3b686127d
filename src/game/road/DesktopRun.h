#pragma once
// Everything main() does once the command line is parsed: the device, the
// folders, the settings of the build, the random seed, then the application
// loop with the game's delegate; the report and resource check of the
// desktop build.
#include <string>

namespace platform {
struct CommandLineOptions;
}

int runDesktopGame(const platform::CommandLineOptions& options, const std::string& argv0);

// Loads every resource of the manifest through the game's loaders; 0 when
// all load, else 1 with the first failure named on stderr.
int checkResources();

// The JSON report of the running scene.
std::string sceneReport();
