/*
 * Sends requests to Game Center and hands each answer to the delegate through the main queue. The
 * callbacks hold only a weak pointer to the manager, so an answer that arrives after its release
 * is dropped. Achievements also pass through a cache of earned percentages, loaded on first use,
 * which holds back reports that would bring no progress.
 */
#include "shell/GameCenterManager.h"

#include <sstream>

#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "services/GameCenter.h"

namespace {
// An empty or unreadable part counts as 0, so the later parts keep their positions: "4..1" gives
// 4, 0, 1. An empty string gives no parts at all.
std::vector<long> versionParts(const std::string& v) {
  std::vector<long> out;
  std::stringstream ss(v);
  std::string part;
  while (std::getline(ss, part, '.')) {
    try {
      out.push_back(part.empty() ? 0 : std::stol(part));
    } catch (...) {
      out.push_back(0);
    }
  }
  return out;
}
}  // namespace

bool GameCenterManager::versionAtLeast(const std::string& version, const std::string& minimum) {
  auto a = versionParts(version), b = versionParts(minimum);
  // The shorter version is padded with zeros, so "4.1" equals "4.1.0". Parts compare as numbers
  // from the left: "4.0.2" against "4.1" is decided at the second part, 0 against 1, and is too
  // old, while "10.0" passes.
  size_t n = std::max(a.size(), b.size());
  a.resize(n, 0);
  b.resize(n, 0);
  for (size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return a[i] > b[i];
  }
  return true;
}

bool GameCenterManager::isGameCenterAvailable() {
  auto& gc = services::GameCenter::shared();
  return gc.hasLocalPlayerClass() && versionAtLeast(gc.systemVersion(), "4.1");
}

// The pointer is locked only when the posted closure runs, and the delegate is read at that
// moment, so a delegate changed in the meantime gets the answer. A missing delegate and a call
// that returns false are logged alike.
void GameCenterManager::callDelegateOnMainThread(std::weak_ptr<GameCenterManager> self, DelegateCall call) {
  platform::MainQueue::post([self, call]() {
    auto manager = self.lock();
    if (!manager) return;
    if (!manager->delegate_ || !call(*manager->delegate_)) platform::logInfo("Missed Method");
  });
}

void GameCenterManager::authenticateLocalUser() {
  auto& gc = services::GameCenter::shared();
  // A player who is already signed in causes no request, and so no processGameCenterAuth call
  // either.
  if (gc.localPlayer().authenticated) return;
  // weak_from_this() gives a usable pointer only while a shared_ptr owns the manager; without such
  // an owner, every answer would be dropped.
  std::weak_ptr<GameCenterManager> self = weak_from_this();
  gc.authenticateLocalPlayer([self](const services::GameCenterResult& error) {
    callDelegateOnMainThread(self, [error](GameCenterManagerDelegate& d) { return d.processGameCenterAuth(error); });
  });
}

void GameCenterManager::reportScore(int64_t score, const std::string& category) {
  std::weak_ptr<GameCenterManager> self = weak_from_this();
  services::GameCenter::shared().reportScore(category, score, [self](const services::GameCenterResult& error) {
    callDelegateOnMainThread(self, [error](GameCenterManagerDelegate& d) { return d.scoreReported(error); });
  });
}

void GameCenterManager::submitAchievement(const std::string& identifier, double percent) {
  auto& gc = services::GameCenter::shared();
  std::weak_ptr<GameCenterManager> self = weak_from_this();
  // An unset cache means not loaded yet, unlike an empty one, which means nothing earned. The
  // submission waits for the load and then calls this method again, this time with the cache set.
  if (!earnedAchievementCache_) {
    gc.loadAchievements([self, identifier, percent](const std::vector<services::GameCenterAchievement>& loaded,
                                                    const services::GameCenterResult& error) {
      auto manager = self.lock();
      if (!manager) return;
      // The cache stays unset after a failed load, so the next submission tries to load again. The
      // delegate gets no achievement, only the error.
      if (error) {
        callDelegateOnMainThread(
            self, [error](GameCenterManagerDelegate& d) { return d.achievementSubmitted(std::nullopt, error); });
        return;
      }
      std::map<std::string, services::GameCenterAchievement> cache;
      for (const auto& a : loaded) cache[a.identifier] = a;
      manager->earnedAchievementCache_ = std::move(cache);
      manager->submitAchievement(identifier, percent);
    });
    return;
  }
  auto it = earnedAchievementCache_->find(identifier);
  services::GameCenterAchievement achievement;
  if (it != earnedAchievementCache_->end()) {
    // Progress only goes up: with 50 stored, submitting 40 or 50 ends here without a report or a
    // delegate call, while 75 is stored and sent.
    if (it->second.percentComplete >= 100.0 || it->second.percentComplete >= percent) return;
    it->second.percentComplete = percent;
    achievement = it->second;
  } else {
    achievement.identifier = identifier;
    achievement.percentComplete = percent;
    (*earnedAchievementCache_)[identifier] = achievement;
  }
  // The achievement is captured by value, so the delegate is told what was sent even if the cache
  // changes before the answer comes.
  gc.reportAchievement(achievement, [self, achievement](const services::GameCenterResult& error) {
    callDelegateOnMainThread(self, [achievement, error](GameCenterManagerDelegate& d) {
      return d.achievementSubmitted(achievement, error);
    });
  });
}

void GameCenterManager::resetAchievements() {
  // The cache is dropped first; kept percentages would make submitAchievement hold back progress
  // earned again after the reset. The next submission loads it anew.
  earnedAchievementCache_.reset();
  std::weak_ptr<GameCenterManager> self = weak_from_this();
  services::GameCenter::shared().resetAchievements([self](const services::GameCenterResult& error) {
    callDelegateOnMainThread(self, [error](GameCenterManagerDelegate& d) { return d.achievementResetResult(error); });
  });
}

void GameCenterManager::reloadHighScoresForCategory(const std::string& category) {
  std::weak_ptr<GameCenterManager> self = weak_from_this();
  services::GameCenter::shared().loadScores(
      category, services::LeaderboardTimeScope::AllTime, 1, 1,
      [self](const std::vector<services::GameCenterScore>& scores, const services::GameCenterResult& error) {
        callDelegateOnMainThread(
            self, [scores, error](GameCenterManagerDelegate& d) { return d.reloadScoresComplete(scores, error); });
      });
}

void GameCenterManager::mapPlayerIDtoPlayer(const std::string& playerID) {
  std::weak_ptr<GameCenterManager> self = weak_from_this();
  services::GameCenter::shared().loadPlayers(
      {playerID}, [self, playerID](const std::vector<services::GameCenterPlayer>& players,
                                   const services::GameCenterResult& error) {
        // Stays empty when no returned player has the requested ID; the delegate is called all the
        // same, with the error alongside.
        std::optional<services::GameCenterPlayer> found;
        for (const auto& p : players) {
          if (p.playerID == playerID) {
            found = p;
            break;
          }
        }
        callDelegateOnMainThread(
            self, [found, error](GameCenterManagerDelegate& d) { return d.mappedPlayerIDToPlayer(found, error); });
      });
}
