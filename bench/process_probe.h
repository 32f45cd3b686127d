#pragma once
// Runs a program as a child and reports its wall time and peak memory.
#include <string>
#include <utility>
#include <vector>

struct ProcessRun {
  bool ok = false;           // started and exited with status 0
  double seconds = 0;        // from spawn to exit
  double peakMegabytes = 0;  // the child's largest resident set
};

// `env` entries override (or add to) the benchmark's own environment.
ProcessRun runProcess(const std::vector<std::string>& argv,
                      const std::vector<std::pair<std::string, std::string>>& env = {});
