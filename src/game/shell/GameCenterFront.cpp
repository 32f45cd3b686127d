/*
 * Presents the Game Center views and passes scores and achievements on to the manager. start()
 * sets the leaderboard category and, where Game Center is available, makes the manager; without
 * one, submissions are silently dropped. Each view shown is held in presented_ until its "did
 * finish" callback takes it out. The sign-in result comes back from the manager through
 * processGameCenterAuth.
 */
#include "shell/GameCenterFront.h"

#include <algorithm>
#include <utility>

#include "platform/MainQueue.h"
#include "services/Analytics.h"
#include "services/GameCenter.h"
#include "shell/CAchievementViewController.h"
#include "shell/CLeaderboardViewController.h"

void GameCenterFront::start() {
  // Set before the availability test, so showLeaderboard has a category even when no manager is
  // made.
  currentLeaderBoard = "qv2leaderboard";
  if (GameCenterManager::isGameCenterAvailable()) {
    gameCenterManager = GameCenterManager::create();
    // The delegate is set before signing in, because the sign-in result is delivered to it.
    gameCenterManager->setDelegate(this);
    gameCenterManager->authenticateLocalUser();
  }
}

void GameCenterFront::showLeaderboard() {
  services::Analytics::shared().logEvent("ViewLeaderboard");
  auto controller = std::make_shared<CLeaderboardViewController>();
  controller->setCategory(currentLeaderBoard);
  controller->setTimeScope(services::LeaderboardTimeScope::AllTime);
  controller->setLeaderboardDelegate(this);
  // The stack shares ownership of the controller, which keeps it alive after this method's own
  // pointer is gone.
  presented_.push_back({controller, nullptr});
  controller->present();
}

void GameCenterFront::leaderboardViewControllerDidFinish(services::LeaderboardViewController& controller) {
  controller.dismiss();
  dismissModal(&controller);
}

void GameCenterFront::showAchievements() {
  services::Analytics::shared().logEvent("Show achievements");
  auto controller = std::make_shared<CAchievementViewController>();
  controller->setAchievementDelegate(this);
  presented_.push_back({nullptr, controller});
  controller->present();
}

void GameCenterFront::achievementViewControllerDidFinish(services::AchievementViewController& controller) {
  controller.dismiss();
  dismissModal(&controller);
}

void GameCenterFront::dismissModal(const void* controller) {
  auto it = std::find_if(presented_.begin(), presented_.end(), [controller](const ModalView& v) {
    // One of the two pointers in an entry is null, and the controller passed in is the address of
    // a live object, so only the entry holding that view can match.
    return v.leaderboard.get() == controller || v.achievements.get() == controller;
  });
  if (it == presented_.end()) return;
  // The view is still inside its own "Done": it goes once that has returned.
  platform::MainQueue::post([gone = std::move(*it)]() {});
  // The entry leaves the stack at once, so presentedViews() no longer lists the view, while the
  // posted closure still owns the controller.
  presented_.erase(it);
}

std::vector<std::string> GameCenterFront::presentedViews() const {
  std::vector<std::string> names;
  for (const auto& v : presented_)
    names.push_back(v.leaderboard ? "leaderboard:" + v.leaderboard->category() : "achievements");
  return names;
}

// Looks only at the newest view: the result is null when that one is the achievements view, even
// if a leaderboard lies beneath it.
services::LeaderboardViewController* GameCenterFront::presentedLeaderboard() const {
  return presented_.empty() ? nullptr : presented_.back().leaderboard.get();
}

services::AchievementViewController* GameCenterFront::presentedAchievements() const {
  return presented_.empty() ? nullptr : presented_.back().achievements.get();
}

void GameCenterFront::submitScore(int score) {
  // Zero and negative scores are not reported.
  if (score <= 0 || !gameCenterManager) return;
  gameCenterManager->reportScore(static_cast<int64_t>(score), currentLeaderBoard);
}

void GameCenterFront::submitAchievement(const std::string& identifier, double percent) {
  if (gameCenterManager) gameCenterManager->submitAchievement(identifier, percent);
}

void GameCenterFront::resetAchievements() {
  if (gameCenterManager) gameCenterManager->resetAchievements();
}

bool GameCenterFront::processGameCenterAuth(const services::GameCenterResult& error) {
  // True tells the manager that the call was handled; false would make it log "Missed Method". A
  // failed sign-in is therefore handled too, just without an analytics event.
  if (error) return true;
  auto player = services::GameCenter::shared().localPlayer();
  if (player.authenticated) {
    services::Analytics::shared().logEventWithParameters("loggedToGameCenterWithDetails",
                                                         {{"userAlias", player.alias}});
  }
  return true;
}

std::string GameCenterFront::gameOverEventName(int score) {
  static const std::pair<int, const char*> bands[] = {
      {1000000, "GOT_1,000,000"}, {500000, "GOT_500,000"}, {400000, "GOT_400,000"}, {300000, "GOT_300,000"},
      {200000, "GOT_200,000"},    {100000, "GOT_100,000"}, {50000, "GOT_50,000"},   {30000, "GOT_30,000"},
      {15000, "GOT_15,000"},      {10000, "GOT_10,000"},   {5000, "GOT_5,000"}};
  // The bands must stay in descending order, as the first limit exceeded wins. The comparison is
  // strict: 5001 gives "GOT_5,000", but exactly 5000 falls through to "GOT-LESS-5,000", and
  // exactly 1000000 gives "GOT_500,000".
  for (const auto& [limit, name] : bands) {
    if (score > limit) return name;
  }
  return "GOT-LESS-5,000";
}

void GameCenterFront::logGameOver(int score) { services::Analytics::shared().logEvent(gameOverEventName(score)); }
