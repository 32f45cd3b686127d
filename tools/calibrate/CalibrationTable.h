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

  std::string markdown() const;
  // Counts of what matters: unfinished good runs, good runs short of three
  // stars, poor runs that finished; one line each.
  std::string summary() const;

 private:
  std::vector<LevelRow> rows_;
};
