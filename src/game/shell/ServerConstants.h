#pragma once
// What the game reads from outside itself: the prize thresholds that the
// product's web server answers, and the build settings (service keys, hosts,
// store links) that the delegate and its fronts pass to the services.
#include <memory>
#include <string>

class ServerConstants : public std::enable_shared_from_this<ServerConstants> {
 public:
  // Always made shared: an answer that arrives after it is gone is dropped.
  static std::shared_ptr<ServerConstants> create() { return std::make_shared<ServerConstants>(); }

  // The level-complete overlay's prize offer needs a higher score, a shorter
  // play time (seconds) and more coins than these.
  int scoreForPrize = kLaunchScoreForPrize;
  int timeForPrize = kLaunchTimeForPrize;
  int coinsForPrize = kLaunchCoinsForPrize;
  static constexpr int kLaunchScoreForPrize = 100000, kLaunchTimeForPrize = 100, kLaunchCoinsForPrize = 100;

  void setLaunchThresholds();
  // Starts the threshold request and returns at once.
  void getConstantsFromServer();
  // Applies an answer of the threshold request (the success handler).
  void applyConstantsAnswer(const std::string& body);

  // "http://<host of the build setting>/<path>".
  static std::string serverUrl(const char* hostKey, const std::string& path);
  // A build setting by its key (platform::config::k...).
  static std::string setting(const char* key);
};
