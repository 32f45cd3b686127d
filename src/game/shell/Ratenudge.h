#pragma once
// The rating prompt: counts uses of the current version in the settings
// store and, from the fifth use on and while online, asks the player to rate
// the game, until the player answers.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/SharedInstance.h"

namespace platform {
class AlertView;
}

class Ratenudge {
 public:
  static constexpr int kUsesUntilPrompt = 5;
  static constexpr int kSigEventsUntilPrompt = 0;
  static constexpr double kDaysUntilPrompt = 0;
  static constexpr double kTimeBeforeReminding = 86400;

  static Ratenudge& sharedInstance();
  ~Ratenudge();
  // Tests: waits for the counting threads and drops the instance.
  static void resetForTest();

  // Each counts on a background thread of its own and returns at once.
  static void appLaunched(bool canPromptForRating);
  static void appEnteredForeground(bool canPromptForRating);
  static void userDidSignificantEvent(bool canPromptForRating);
  static void appWillResignActive();
  static void rateApp();

  void incrementAndRate(bool canPromptForRating);
  void incrementSignificantEventAndRate(bool canPromptForRating);
  void incrementUseCount();
  void incrementSignificantEventCount();
  bool ratingConditionsHaveBeenMet() const;
  bool connectedToNetwork() const;
  void showRatingAlert();
  void hideRatingAlert();
  void clickedButtonAtIndex(int index);

  const std::shared_ptr<platform::AlertView>& ratingAlert() const { return ratingAlert_; }
  // The application version the counters belong to.
  static std::string bundleVersion();
  // Tests decide whether the machine counts as online.
  void setNetworkCheck(std::function<bool()> check) { networkCheck_ = std::move(check); }
  // Waits until every counting run started so far has finished.
  void waitForCounting();

 private:
  friend class platform::SharedInstance<Ratenudge, platform::Sharing::AnyThread>;
  Ratenudge();
  void startCounting(bool significantEvent, bool canPrompt);
  void increment(bool significantEvent);
  // One counting run: count, then offer the alert on the main thread when due.
  void countAndRate(bool significantEvent, bool canPrompt);

  std::shared_ptr<platform::AlertView> ratingAlert_;
  std::function<bool()> networkCheck_;
  std::mutex countMutex_;  // counting runs are applied one at a time
  // Counting threads run detached; the count lets the end of the process
  // (and tests) wait for them without keeping a handle per run.
  std::mutex threadsMutex_;
  std::condition_variable threadsDone_;
  int runningThreads_ = 0;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
