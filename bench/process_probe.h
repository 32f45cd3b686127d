#pragma once
// Runs a program as a child and reports its wall time, when a line of its
// log first appeared, and its peak memory.
#include <string>
#include <utility>
#include <vector>

struct ProcessRun {
  bool ok = false;           // started and exited with status 0
  double seconds = 0;        // from spawn to exit
  double markSeconds = -1;   // from spawn to the first stderr line holding the mark (-1: never)
  double peakMegabytes = 0;  // the child's largest resident set
};

// `env` entries override (or add to) the benchmark's own environment.
// With a `mark`, the child's stderr is read and the mark's arrival timed.
ProcessRun runProcess(const std::vector<std::string>& argv,
                      const std::vector<std::pair<std::string, std::string>>& env = {}, const std::string& mark = {});
