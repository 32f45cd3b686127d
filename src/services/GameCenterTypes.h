/*
 * Plain values passed between Game Center and its callers; results travel as an optional error, so
 * testing a GameCenterResult as true means failure.
 */
#pragma once
// Game Center's values: the local player, scores, achievements, errors.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace services {

struct GameCenterError {
  enum Code { Unknown = 1, Cancelled = 2, NotAuthenticated = 6, InvalidParameter = 17 };
  int code = Unknown;
  std::string description;
};
// No value: success.
using GameCenterResult = std::optional<GameCenterError>;

struct GameCenterPlayer {
  std::string playerID;
  std::string alias;
  bool authenticated = false;
};

struct GameCenterScore {
  std::string category;  // the leaderboard
  int64_t value = 0;
  std::string playerID;
  // Defaults to the clock's epoch, which stands for a date that was not filled in.
  std::chrono::system_clock::time_point date{};
  int rank = 0;  // 1 = the top
};

struct GameCenterAchievement {
  std::string identifier;
  double percentComplete = 0;
  std::chrono::system_clock::time_point lastReportedDate{};
  // Completion is derived from the percentage, so 99.9 is still open and 100 or more is done.
  bool isCompleted() const { return percentComplete >= 100.0; }
};

enum class LeaderboardTimeScope { Today, Week, AllTime };

}  // namespace services
