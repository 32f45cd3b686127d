// quimble_calibrate: plays every level of the six world files headless with
// a good and a poor player and prints a markdown table of how each run ended.
//
//   quimble_calibrate [--resources DIR] [--world W] [--level L] [--device ipad|iphone|both]
//                     [--seed S] [--out FILE]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "CalibrationTable.h"
#include "GoodPlayer.h"
#include "LevelRun.h"
#include "PoorPlayer.h"
#include "platform/Log.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: quimble_calibrate [--resources DIR] [--world W] [--level L] [--device ipad|iphone|both]\n"
               "                         [--seed S] [--out FILE]\n");
  return 2;
}

bool toInt(const char* text, int lo, int hi, int& out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (!end || *end || end == text || v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("ALSOFT_DRIVERS", "null", 0);
  std::string resources = QUIMBLE_RESOURCES, out, device = "ipad";
  int onlyWorld = 0, onlyLevel = 0;
  unsigned long long seed = 20261219;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool more = i + 1 < argc;
    if (a == "--resources" && more) resources = argv[++i];
    else if (a == "--out" && more) out = argv[++i];
    else if (a == "--device" && more) device = argv[++i];
    else if (a == "--world" && more) {
      if (!toInt(argv[++i], 1, 6, onlyWorld)) return usage();
    } else if (a == "--level" && more) {
      if (!toInt(argv[++i], 1, 20, onlyLevel)) return usage();
    } else if (a == "--seed" && more) {
      char* end = nullptr;
      const char* text = argv[++i];
      seed = std::strtoull(text, &end, 10);
      if (!end || *end || end == text) return usage();
    } else {
      return usage();
    }
  }
  std::vector<std::pair<std::string, platform::DeviceProfile>> profiles;
  if (device == "ipad" || device == "both") profiles.emplace_back("ipad", platform::DeviceProfile::IPad);
  if (device == "iphone" || device == "both") profiles.emplace_back("iphone", platform::DeviceProfile::IPhone);
  if (profiles.empty()) return usage();

  platform::setLogQuiet(true);
  CalibrationTable table;
  for (int world = 1; world <= 6; ++world) {
    if (onlyWorld && world != onlyWorld) continue;
    for (int level = 1; level <= 20; ++level) {
      if (onlyLevel && level != onlyLevel) continue;
      for (const auto& [name, profile] : profiles) {
        LevelRun run(resources, profile, seed);
        GoodPlayer good;
        PoorPlayer poor;
        LevelRow row;
        row.world = world;
        row.level = level;
        row.profile = name;
        row.good = run.play(world, level, good);
        row.poor = run.play(world, level, poor);
        std::fprintf(stderr, "world %d level %2d %-6s good %-14s %3ds %3d coins, poor %s\n", world, level,
                     name.c_str(), CalibrationTable::outcome(row.good).c_str(), row.good.playSeconds, row.good.coins,
                     CalibrationTable::outcome(row.poor).c_str());
        table.add(std::move(row));
      }
    }
  }
  const std::string text = table.markdown() + "\n```\n" + table.summary() + "```\n";
  std::cout << text;
  if (!out.empty()) {
    std::ofstream file(out);
    file << text;
    if (!file) {
      platform::setLogQuiet(false);
      platform::logError("calibrate: could not write " + out);
      return 1;
    }
  }
  return 0;
}
