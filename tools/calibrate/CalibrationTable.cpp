#include "CalibrationTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "play/StarRanking.h"

namespace {

std::string format(const char* fmt, double a) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, a);
  return buf;
}

// A good run's average speed over the course, points per second.
double averageSpeed(const RunResult& r) {
  return r.playSeconds > 0 ? (std::min(r.endX, r.courseX) - r.startX) / r.playSeconds : 0;
}

}  // namespace

bool CalibrationTable::threeStarsWithMargin(const RunResult& good, int secondsMargin, int coinsMargin) {
  return good.finished && good.grade == StarRanking::kThreeStars && good.playSeconds + secondsMargin < good.timeTarget &&
         good.coins >= good.coinTarget + coinsMargin;
}

std::string CalibrationTable::outcome(const RunResult& r) {
  if (!r.built) return "not built";
  if (r.finished) return "finished";
  const double share = r.courseX > 0 ? 100.0 * std::max(0.0f, r.endX) / r.courseX : 0;
  if (r.caught) return "caught at " + format("%.0f%%", share);
  if (r.spiked) return "spike at " + format("%.0f%%", share);
  return "ran out at " + format("%.0f%%", share);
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
    s << "| " << row.world << " | " << row.level << " | " << row.profile << " | " << g.chaserSpeed << " | "
      << g.chaserRise << " | " << g.timeTarget << " / " << g.coinTarget << " | " << outcome(g) << " | "
      << g.playSeconds << " | " << g.coins << " | " << StarRanking::litStars(g.grade) << " | "
      << format("%.0f", g.closestChaser) << " | " << format("%.0f", avg) << " | "
      << (avg > 0 ? format("%.2f", g.chaserSpeed / avg) : std::string("-")) << " | " << outcome(p) << " | "
      << p.playSeconds << " |\n";
  }
  return s.str();
}

std::string CalibrationTable::summary() const {
  int unfinished = 0, short3 = 0, noMargin = 0, poorFinished = 0;
  for (const LevelRow& row : rows_) {
    if (!row.good.finished) ++unfinished;
    else if (row.good.grade != StarRanking::kThreeStars) ++short3;
    else if (!threeStarsWithMargin(row.good, 1, 1)) ++noMargin;
    if (row.poor.finished) ++poorFinished;
  }
  std::ostringstream s;
  s << "runs: " << rows_.size() << " levels\n"
    << "good player not finishing: " << unfinished << "\n"
    << "good player finishing short of three stars: " << short3 << "\n"
    << "good player with three stars but no margin: " << noMargin << "\n"
    << "poor player finishing: " << poorFinished << "\n";
  return s.str();
}
