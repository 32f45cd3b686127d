#include "services/LocalGameCenter.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/Clock.h"
#include "platform/JsonFields.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/Random.h"
#include "services/JsonFile.h"
#include "services/ServiceRecorder.h"

namespace services {
namespace {
constexpr const char* kService = "gameCenter";
// Applied after the age filter, dropping the oldest first. The all-time best is stored apart from
// these reports, so trimming cannot lose it.
constexpr size_t kMaxRecent = 200;  // reports kept for the day and week boards
constexpr int64_t kWeekSeconds = 7 * 86400;

void rec(const std::string& call, nlohmann::json args = nlohmann::json::object()) {
  ServiceRecorder::shared().record(kService, call, std::move(args));
}

std::chrono::system_clock::time_point fromSeconds(int64_t s) {
  return std::chrono::system_clock::time_point(std::chrono::seconds(s));
}
// What the file holds is checked before it is compared, subtracted or made
// a date: a date outside 1970..2200 or a percent outside 0..100 reads as 0.
std::string file() { return JsonFile::path(LocalGameCenter::kFile); }
int64_t valueAt(const nlohmann::json& j) {
  return platform::JsonFields::integer(j, "value", INT64_MIN, INT64_MAX, 0, file());
}
int64_t dateAt(const nlohmann::json& j) {
  return platform::JsonFields::integer(j, "date", 0, platform::JsonFields::kLatestSeconds, 0, file());
}
double percentAt(const nlohmann::json& j) { return platform::JsonFields::number(j, "percent", 0, 100, 0, file()); }
// An object member that must itself be an object; anything else is dropped.
nlohmann::json& objectAt(nlohmann::json& j, const char* key) {
  auto& v = j[key];
  if (!v.is_object()) {
    if (!v.is_null()) platform::logError(std::string("game center: stored \"") + key + "\" is malformed; dropped");
    v = nlohmann::json::object();
  }
  return v;
}
}  // namespace

// Makes sure the three top-level members are objects before anything else runs; the later lookups
// rely on that.
LocalGameCenter::LocalGameCenter() {
  state_ = JsonFile::read(kFile).value_or(nlohmann::json::object());
  objectAt(state_, "leaderboards");
  objectAt(state_, "achievements");
  auto& p = objectAt(state_, "player");
  // An id is generated only when none is stored. It goes into state_ here but reaches the disk
  // with the first save, normally on authentication.
  if (!p["playerID"].is_string() || p["playerID"].get<std::string>().empty()) {
    std::mt19937_64 gen(platform::Random::shared().seedValue() ^ 0x6763u);
    // The remainder lies between 0 and 8999999999, so the sum always has ten digits: a remainder
    // of 5 gives "G:1000000005". The same seed gives the same id.
    p["playerID"] = "G:" + std::to_string(1000000000 + gen() % 9000000000ULL);
    p["alias"] = "Quimble Player";
  }
  player_.playerID = p["playerID"].get<std::string>();
  player_.alias = p["alias"].is_string() ? p["alias"].get<std::string>() : "Quimble Player";
}

GameCenterResult LocalGameCenter::notSignedIn() {
  return GameCenterError{GameCenterError::NotAuthenticated, "the local player is not authenticated"};
}

void LocalGameCenter::save() { JsonFile::write(kFile, state_); }

void LocalGameCenter::authenticateLocalPlayer(Completion completion) {
  rec("authenticateLocalPlayer", {{"authenticated", player_.authenticated}});
  std::weak_ptr<LocalGameCenter> weak = weak_from_this();
  platform::MainQueue::post([weak, completion] {
    auto self = weak.lock();
    if (!self) return;
    // The error is read when the task runs, so one set after the call still counts. It is not used
    // up: each sign-in fails until it is cleared. A failure does not sign out a player who is
    // already authenticated.
    GameCenterResult result = self->authError_;
    if (!result) {
      self->player_.authenticated = true;
      self->save();  // the player's id stays the same from now on
    }
    rec("authenticated", {{"authenticated", self->player_.authenticated}});
    if (completion) completion(result);
  });
}

void LocalGameCenter::reportScore(const std::string& category, int64_t value, Completion completion) {
  rec("reportScore", {{"category", category}, {"value", value}});
  std::weak_ptr<LocalGameCenter> weak = weak_from_this();
  platform::MainQueue::post([weak, category, value, completion] {
    auto self = weak.lock();
    if (!self) return;
    GameCenterResult result;
    if (!self->player_.authenticated) {
      result = notSignedIn();
    } else if (category.empty()) {
      result = GameCenterError{GameCenterError::InvalidParameter, "a score needs a leaderboard"};
    } else {
      int64_t now = platform::Clock::shared().wallSeconds();
      auto& board = objectAt(objectAt(self->state_, "leaderboards"), category.c_str());
      auto& best = board["best"];
      if (!best.is_object() || value > valueAt(best)) best = {{"value", value}, {"date", now}};
      auto& recent = board["recent"];
      if (!recent.is_array()) recent = nlohmann::json::array();
      recent.push_back({{"value", value}, {"date", now}});
      // Only the last week matters for the shorter boards.
      nlohmann::json kept = nlohmann::json::array();
      for (const auto& r : recent)
        if (r.is_object() && now - dateAt(r) < kWeekSeconds) kept.push_back(r);
      while (kept.size() > kMaxRecent) kept.erase(kept.begin());
      recent = std::move(kept);
      self->save();
    }
    if (completion) completion(result);
  });
}

void LocalGameCenter::loadScores(const std::string& category, LeaderboardTimeScope scope, int rangeStart,
                                 int rangeLength, ScoresCompletion completion) {
  rec("loadScores", {{"category", category},
                     {"timeScope", scope == LeaderboardTimeScope::AllTime ? "allTime"
                                   : scope == LeaderboardTimeScope::Week  ? "week"
                                                                          : "today"},
                     {"range", {rangeStart, rangeLength}}});
  std::weak_ptr<LocalGameCenter> weak = weak_from_this();
  platform::MainQueue::post([weak, category, scope, rangeStart, rangeLength, completion] {
    auto self = weak.lock();
    if (!self) return;
    if (!self->player_.authenticated) {
      if (completion) completion({}, notSignedIn());
      return;
    }
    std::vector<GameCenterScore> out;
    const auto& boards = self->state_["leaderboards"];
    auto it = boards.find(category);
    // One player here: the board has at most one row, rank 1.
    if (it != boards.end() && it->is_object() && rangeStart <= 1 && rangeStart + rangeLength > 1) {
      std::optional<std::pair<int64_t, int64_t>> best;  // value, date
      if (scope == LeaderboardTimeScope::AllTime) {
        if (auto b = it->find("best"); b != it->end() && b->is_object()) best = {{valueAt(*b), dateAt(*b)}};
      } else {
        int64_t now = platform::Clock::shared().wallSeconds();
        int64_t span = scope == LeaderboardTimeScope::Week ? kWeekSeconds : 86400;
        if (auto r = it->find("recent"); r != it->end() && r->is_array())
          for (const auto& s : *r)
            if (s.is_object() && now - dateAt(s) < span && (!best || valueAt(s) > best->first))
              best = {{valueAt(s), dateAt(s)}};
      }
      if (best) out.push_back({category, best->first, self->player_.playerID, fromSeconds(best->second), 1});
    }
    if (completion) completion(out, std::nullopt);
  });
}

void LocalGameCenter::loadAchievements(AchievementsCompletion completion) {
  rec("loadAchievements");
  std::weak_ptr<LocalGameCenter> weak = weak_from_this();
  platform::MainQueue::post([weak, completion] {
    auto self = weak.lock();
    if (!self) return;
    if (!self->player_.authenticated) {
      if (completion) completion({}, notSignedIn());
      return;
    }
    std::vector<GameCenterAchievement> out;
    for (const auto& [id, a] : self->state_["achievements"].items())
      if (a.is_object()) out.push_back({id, percentAt(a), fromSeconds(dateAt(a))});
    if (completion) completion(out, std::nullopt);
  });
}

void LocalGameCenter::reportAchievement(const GameCenterAchievement& achievement, Completion completion) {
  rec("reportAchievement", {{"identifier", achievement.identifier}, {"percentComplete", achievement.percentComplete}});
  std::weak_ptr<LocalGameCenter> weak = weak_from_this();
  platform::MainQueue::post([weak, achievement, completion] {
    auto self = weak.lock();
    if (!self) return;
    GameCenterResult result;
    const double pct = achievement.percentComplete;
    if (!self->player_.authenticated) {
      result = notSignedIn();
    } else if (achievement.identifier.empty() || !std::isfinite(pct) || pct < 0) {
      result = GameCenterError{GameCenterError::InvalidParameter, "an achievement needs an identifier and a percent"};
    } else {
      ++self->achievementReports_;
      auto& all = objectAt(self->state_, "achievements");
      auto& a = all[achievement.identifier];
      double held = a.is_object() ? percentAt(a) : 0.0;
      if (!a.is_object() || pct > held)
        a = {{"percent", std::min(pct, 100.0)}, {"date", platform::Clock::shared().wallSeconds()}};
      self->save();
    }
    if (completion) completion(result);
  });
}

void LocalGameCenter::resetAchievements(Completion completion) {
  rec("resetAchievements");
  std::weak_ptr<LocalGameCenter> weak = weak_from_this();
  platform::MainQueue::post([weak, completion] {
    auto self = weak.lock();
    if (!self) return;
    GameCenterResult result;
    if (!self->player_.authenticated) {
      result = notSignedIn();
    } else {
      // Scores and the count of achievement reports are left alone.
      self->state_["achievements"] = nlohmann::json::object();
      self->save();
    }
    if (completion) completion(result);
  });
}

// Unknown ids are left out without an error, so the result can be shorter than the request; an id
// given twice is answered twice.
void LocalGameCenter::loadPlayers(const std::vector<std::string>& playerIDs, PlayersCompletion completion) {
  rec("loadPlayers", {{"playerIDs", playerIDs}});
  std::weak_ptr<LocalGameCenter> weak = weak_from_this();
  platform::MainQueue::post([weak, playerIDs, completion] {
    auto self = weak.lock();
    if (!self) return;
    std::vector<GameCenterPlayer> out;
    // Only the local player is known here.
    for (const auto& id : playerIDs)
      if (id == self->player_.playerID) out.push_back(self->player_);
    if (completion) completion(out, std::nullopt);
  });
}

}  // namespace services
