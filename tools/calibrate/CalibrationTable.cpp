/*
 * Reports how the good and the poor player fared on each level, from the rows held in rows_. One
 * report is a Markdown table with a line per row, the other a short tally per device profile. Both
 * only read the rows, and they judge a run by its flags, its grade and its targets. The table
 * words each run through the same outcome text, adding for the good player the deals and retries
 * it took.
 */
#include "CalibrationTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

#include "play/StarRanking.h"

namespace {

// The format must take exactly one double; text beyond 63 characters is cut off.
std::string format(const char* fmt, double a) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, a);
  return buf;
}

// A good run's average speed over the course, points per second.
double averageSpeed(const RunResult& r) {
  // Distance past the end of the course doesn't count: from 100 to 5200 on a course of 5000 in 49
  // seconds gives 4900 / 49 = 100. A run that took no time gives 0, which callers must not divide
  // by.
  return r.playSeconds > 0 ? (std::min(r.endX, r.courseX) - r.startX) / r.playSeconds : 0;
}

}  // namespace

// Time must beat the target by more than the margin, while coins may just meet theirs. With
// margins of 1 and targets of 60 s and 20 coins, 58.9 s with 21 coins passes, but 59 s fails.
bool CalibrationTable::threeStarsWithMargin(const RunResult& good, int secondsMargin, int coinsMargin) {
  return good.finished && good.grade == StarRanking::kThreeStars &&
         good.playSeconds + secondsMargin < good.timeTarget && good.coins >= good.coinTarget + coinsMargin;
}

std::string CalibrationTable::outcome(const RunResult& r) {
  // The order decides which flag wins: finished hides caught, and caught hides spiked.
  if (!r.built) return "not built";
  if (r.finished) return "finished";
  // Measured from x = 0, not from startX: an endX of 1250 on a course of 5000 gives 25%. An end
  // left of 0 counts as 0%.
  const double share = r.courseX > 0 ? 100.0 * std::max(0.0f, r.endX) / r.courseX : 0;
  if (r.caught) return "caught at " + format("%.0f%%", share);
  if (r.spiked) return "spike at " + format("%.0f%%", share);
  return "ran out at " + format("%.0f%%", share);
}

std::string CalibrationTable::goodOutcome(const LevelRow& row) {
  std::string took;
  // A first deal without retries adds nothing; a third deal with two retries reads "finished (3rd
  // deal, 2 retries)".
  if (row.goodDeal > 1) {
    const char* suffix = row.goodDeal == 2 ? "nd" : row.goodDeal == 3 ? "rd" : "th";
    took = std::to_string(row.goodDeal) + suffix + " deal";
  }
  if (row.goodRetries > 0) {
    if (!took.empty()) took += ", ";
    took += std::to_string(row.goodRetries) + (row.goodRetries > 1 ? " retries" : " retry");
  }
  return outcome(row.good) + (took.empty() ? "" : " (" + took + ")");
}

std::string CalibrationTable::markdown() const {
  std::ostringstream s;
  s << "| world | level | device | chaser | rise | targets s / coins | good | s | coins | stars | closest | avg speed "
       "| chaser / avg | poor | poor s |\n"
    << "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
  for (const LevelRow& row : rows_) {
    const RunResult& g = row.good;
    const RunResult& p = row.poor;
    const double avg = averageSpeed(g);
    // The cells must keep the number and order of the header above. In the ratio, a chaser at 90
    // against an average of 100 shows 0.90, and above 1 the chaser outpaces the good player's
    // average; without an average the cell is "-".
    s << "| " << row.world << " | " << row.level << " | " << row.profile << " | " << g.chaserSpeed << " | "
      << g.chaserRise << " | " << g.timeTarget << " / " << g.coinTarget << " | " << goodOutcome(row) << " | "
      << g.playSeconds << " | " << g.coins << " | " << StarRanking::litStars(g.grade) << " | "
      << format("%.0f", g.closestChaser) << " | " << format("%.0f", avg) << " | "
      << (avg > 0 ? format("%.2f", g.chaserSpeed / avg) : std::string("-")) << " | " << outcome(p) << " | "
      << p.playSeconds << " |\n";
  }
  return s.str();
}

std::string CalibrationTable::summary() const {
  struct Counts {
    int levels = 0, finished = 0, caught = 0, spiked = 0, threeStars = 0, withMargin = 0, poorFailed = 0, retried = 0;
  };
  std::map<std::string, Counts> byProfile;
  // The map sorts by name, so this keeps the profiles in the order in which the rows first name
  // them.
  std::vector<std::string> order;
  for (const LevelRow& row : rows_) {
    // Must come before the lookup below, which inserts the profile and would make it look already
    // seen.
    if (!byProfile.count(row.profile)) order.push_back(row.profile);
    Counts& c = byProfile[row.profile];
    ++c.levels;
    // Flags add as 0 or 1. A good run with none of these three shows up only in levels.
    c.finished += row.good.finished;
    c.caught += row.good.caught;
    c.spiked += row.good.spiked;
    c.threeStars += row.good.finished && row.good.grade == StarRanking::kThreeStars;
    c.withMargin += threeStarsWithMargin(row.good, 1, 1);
    c.poorFailed += !row.poor.finished;
    c.retried += row.goodRetries > 0 || row.goodDeal > 1;
  }
  std::ostringstream s;
  for (const std::string& profile : order) {
    const Counts& c = byProfile[profile];
    s << profile << ": " << c.levels << " levels; good player finished " << c.finished << " (caught " << c.caught
      << ", spike " << c.spiked << "), three stars " << c.threeStars << " (with a second and a coin to spare "
      << c.withMargin << "), " << c.retried << " of the finished after a retry or a new deal; poor player failed "
      << c.poorFailed << "\n";
  }
  return s.str();
}
