#pragma once
// The calibration's findings, one row per level and device profile, written
// as a markdown table with a summary of what the rows show.
#include <string>
#include <vector>

#include "LevelRun.h"

struct LevelRow {
  int world = 0;
  int level = 0;
  std::string profile;
  RunResult good;
  int goodDeal = 1;     // the game's deals of the pickups the good player needed (each retry deals anew)
  int goodRetries = 0;  // changes to its finger on the last deal
  RunResult poor;
};

class CalibrationTable {
 public:
  void add(LevelRow row) { rows_.push_back(std::move(row)); }
  const std::vector<LevelRow>& rows() const { return rows_; }

  // The good run meets both three-star targets with room to spare.
  static bool threeStarsWithMargin(const RunResult& good, int secondsMargin, int coinsMargin);
  // "finished", or "caught at 41%" of the course.
  static std::string outcome(const RunResult& r);
  // The good run's outcome with what it took: "finished (2nd deal, 1 retry)".
  static std::string goodOutcome(const LevelRow& row);

  std::string markdown() const;
  // One line per device profile: how many good runs finished (and how the
  // others ended), earned three stars, and how many poor runs failed.
  std::string summary() const;

 private:
  std::vector<LevelRow> rows_;
};
