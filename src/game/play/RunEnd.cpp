/*
 * Ranks the ends seen in one tick, latches the first one, and copies the result to an overlay or
 * passes the score to the application; judge only reads the latch, and end sets it.
 */
#include "play/RunEnd.h"

#include <utility>

#include "play/RunEndOverlay.h"
#include "shell/AppDelegate.h"

void RunEnd::setTargets(int timeForRanking, int coinForRanking) {
  _timeForRanking = timeForRanking;
  _coinForRanking = coinForRanking;
}

RunEnd::Ending RunEnd::judge(bool pastCourseEnd, bool caught, bool spiked) const {
  if (ended_) return Ending::None;
  if (pastCourseEnd) return Ending::Finished;
  if (caught) return Ending::Caught;
  if (spiked) return Ending::Spiked;
  return Ending::None;
}

bool RunEnd::end(bool finished) {
  // The early return also keeps finished_ as the first end left it, so a late catch cannot turn a
  // finished run into a failed one.
  if (ended_) return false;
  ended_ = true;
  finished_ = finished;
  return true;
}

void RunEnd::fill(RunEndOverlay& overlay, const Result& result) const {
  overlay.setRankingValue(_timeForRanking, _coinForRanking, result.level, result.stage);
  overlay.setPlayingTime(result.playingTime);
  overlay.setScore(result.score);
}

void RunEnd::submitScore(int score) {
  AppDelegate* app = AppDelegate::sharedAppDelegate();
  if (!app) return;
  app->submitScore(score);
  static const std::pair<int, const char*> kAchievements[] = {{30000, "qv2.achievement.30000points"},
                                                              {60000, "qv2.achievement.60000points"},
                                                              {100000, "qv2.achievement.100000points"},
                                                              {200000, "qv2.achievement.200000points"}};
  // The table must stay in ascending order, because the loop stops at the first threshold missed:
  // 70000 reports the first two and breaks at 100000.
  for (const auto& [threshold, id] : kAchievements) {
    if (score < threshold) break;
    app->submitAchievement(id, 100.0);
  }
}
