// quimble_calibrate: plays every level of the six world files headless with
// a good and a poor player and prints a markdown table of how each run ended.
//
//   quimble_calibrate [--resources DIR] [--world W] [--level L]
//                     [--device ipad|iphone|both|iphone-retina] [--seed S] [--out FILE] [--paces FILE]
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
               "usage: quimble_calibrate [--resources DIR] [--world W] [--level L]\n"
               "                         [--device ipad|iphone|both|iphone-retina] [--seed S] [--out FILE]\n"
               "                         [--paces FILE]\n");
  return 2;
}

bool toInt(const char* text, int lo, int hi, int& out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (!end || *end || end == text || v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

// The good player retries a level that a spike ended, as a player learns a
// course: the same seed gives the same course, so it plays again with the
// finger held down or kept off for a moment shortly before that spike, and
// keeps the first change that carries it past it without being caught. A
// spike that no change gets past (one on the ramp out of a city gap, which
// the quimble has to roll up) is left to the game's own retry, which deals
// the pickups again: the next deal is the run with the next seed.
constexpr int kMaxRetries = 12;
constexpr int kMaxDeals = 3;
constexpr float kPastSpike = 100;  // points

// Changes the finger of `good` so that its run in `result` gets past the
// spike that ended it; false when no change does.
bool getPastSpike(LevelRun& run, int world, int level, GoodPlayer& good, RunResult& result) {
  const int at = result.ticks;
  for (int back : {10, 20, 30, 45, 60, 90, 120, 180, 240, 300, 420, 600}) {
    if (at < back) break;
    for (int length : {10, 25, 50, 100, 200})
      for (bool down : {false, true}) {
        GoodPlayer trial = good;
        trial.nudges.push_back({at - back, at - back + length, down});
        RunResult r = run.play(world, level, trial);
        // Past that spike: finished, or ended well beyond it by something other than the chaser.
        if (r.built && !r.caught && (r.finished || r.endX > result.endX + kPastSpike)) {
          good = trial;
          result = r;
          return true;
        }
      }
  }
  return false;
}

void playGood(const std::string& resources, platform::DeviceProfile profile, unsigned long long seed, int world,
              int level, LevelRow& row) {
  for (int deal = 1; deal <= kMaxDeals; ++deal) {
    LevelRun run(resources, profile, seed + deal - 1);
    GoodPlayer good;
    row.good = run.play(world, level, good);
    row.goodDeal = deal;
    row.goodRetries = 0;
    while (row.good.spiked && row.goodRetries < kMaxRetries && getPastSpike(run, world, level, good, row.good))
      ++row.goodRetries;
    if (!row.good.spiked) return;
  }
}

}  // namespace

int main(int argc, char** argv) {
  setenv("ALSOFT_DRIVERS", "null", 0);
  std::string resources = QUIMBLE_RESOURCES, out, paces, device = "ipad";
  int onlyWorld = 0, onlyLevel = 0;
  unsigned long long seed = 20261219;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool more = i + 1 < argc;
    if (a == "--resources" && more) resources = argv[++i];
    else if (a == "--out" && more) out = argv[++i];
    else if (a == "--paces" && more) paces = argv[++i];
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
  // The retina phone shares the phone's layout in points; this shows that it plays the same.
  if (device == "iphone-retina") profiles.emplace_back("iphone-retina", platform::DeviceProfile::IPhoneRetina);
  if (profiles.empty()) return usage();

  platform::setLogQuiet(true);
  CalibrationTable table;
  std::string paceLines;
  for (int world = 1; world <= 6; ++world) {
    if (onlyWorld && world != onlyWorld) continue;
    for (int level = 1; level <= 20; ++level) {
      if (onlyLevel && level != onlyLevel) continue;
      for (const auto& [name, profile] : profiles) {
        LevelRun run(resources, profile, seed);
        PoorPlayer poor;
        LevelRow row;
        row.world = world;
        row.level = level;
        row.profile = name;
        playGood(resources, profile, seed, world, level, row);
        row.poor = run.play(world, level, poor);
        std::fprintf(stderr, "world %d level %2d %-6s good %-14s %3ds %3d coins %d retries deal %d, poor %s\n", world,
                     level, name.c_str(), CalibrationTable::outcome(row.good).c_str(), row.good.playSeconds,
                     row.good.coins, row.goodRetries, row.goodDeal, CalibrationTable::outcome(row.poor).c_str());
        paceLines += std::to_string(world) + " " + std::to_string(level) + " " + name + " " +
                     CalibrationTable::outcome(row.good) + " | " +
                     std::to_string(heldStartSpeed(row.good.heroX, row.good.chaserRise, row.good.speedLevel)) + "\n";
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
  if (!paces.empty()) {
    std::ofstream file(paces);
    file << paceLines;
    if (!file) {
      platform::setLogQuiet(false);
      platform::logError("calibrate: could not write " + paces);
      return 1;
    }
  }
  return 0;
}
