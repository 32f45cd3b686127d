/*
 * Counts uses and significant events of the running version in the user defaults and puts up a
 * question once the stored numbers allow it. The static entry points hand a flag pair to
 * startCounting, which runs countAndRate on a detached thread; that updates the store, tests the
 * conditions and posts showRatingAlert to the application. The button index comes back through
 * clickedButtonAtIndex, whose flags stop further prompts until increment sees another version.
 * countMutex_ orders the counting runs, while threadsMutex_ guards only the number of threads
 * still running.
 */
#include "shell/Ratenudge.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/AlertView.h"
#include "platform/Application.h"
#include "platform/BuildConfig.h"
#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "platform/JsonFields.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/SharedInstance.h"
#include "platform/UrlOpener.h"
#include "platform/UserDefaults.h"
#include "services/Analytics.h"

#ifndef QUIMBLE_VERSION
#define QUIMBLE_VERSION "0.0"
#endif

namespace {
constexpr const char* kCurrentVersion = "kRatenudgeCurrentVersion";
constexpr const char* kFirstUseDate = "kRatenudgeFirstUseDate";
constexpr const char* kUseCount = "kRatenudgeUseCount";
constexpr const char* kSignificantEventCount = "kRatenudgeSignificantEventCount";
constexpr const char* kRatedCurrentVersion = "kRatenudgeRatedCurrentVersion";
constexpr const char* kDeclinedToRate = "kRatenudgeDeclinedToRate";
constexpr const char* kReminderRequestDate = "kRatenudgeReminderRequestDate";

// Counting threads ask for the instance too.
using Shared = platform::SharedInstance<Ratenudge, platform::Sharing::AnyThread>;

double nowSeconds() {
  return std::chrono::duration<double>(platform::Clock::shared().now().time_since_epoch()).count();
}

// The counters and dates are read back from the store, which anything may
// have edited: a count outside 0..INT_MAX or a date (seconds) that is not
// finite or lies outside 1970..2200 is logged and read as 0, so counting
// starts afresh instead of overflowing.
int64_t storedCount(const char* key) {
  auto& d = platform::UserDefaults::standardUserDefaults();
  const int64_t n = d.integerForKey(key);
  if (n >= 0 && n <= INT_MAX) return n;
  platform::logError(std::string("rating prompt: \"") + key + "\" holds " + std::to_string(n) + ", not a count 0.." +
                     std::to_string(INT_MAX) + "; using 0");
  return 0;
}

double storedDate(const char* key) {
  auto& d = platform::UserDefaults::standardUserDefaults();
  const double t = d.doubleForKey(key);
  if (std::isfinite(t) && t >= 0 && t <= static_cast<double>(platform::JsonFields::kLatestSeconds)) return t;
  platform::logError(std::string("rating prompt: \"") + key + "\" holds " + std::to_string(t) +
                     ", not a date in seconds from 1970 to 2200; using 0");
  return 0;
}

// A default route in the kernel's table stands for the phone's "reachable
// without a connection first".
bool hasDefaultRoute() {
  std::ifstream routes("/proc/net/route");
  if (!routes) {
    platform::logError("Error. Could not recover network reachability flags");
    return false;
  }
  std::string line;
  std::getline(routes, line);  // header
  while (std::getline(routes, line)) {
    std::istringstream fields(line);
    std::string iface, destination;
    fields >> iface >> destination;
    if (destination == "00000000") return true;
  }
  return false;
}
}  // namespace

// The observer is registered under this, the key resetForTest later removes it by. The callback
// captures nothing and goes through sharedInstance.
Ratenudge::Ratenudge() {
  platform::NotificationCenter::defaultCenter().addObserver(
      this, platform::kWillResignActiveNotification, [](const platform::Notification&) { appWillResignActive(); });
}

// The detached threads use this and its mutexes, so the members may not be destroyed until the
// last thread has finished.
Ratenudge::~Ratenudge() { waitForCounting(); }

Ratenudge& Ratenudge::sharedInstance() { return Shared::get(); }

void Ratenudge::resetForTest() {
  std::unique_ptr<Ratenudge> old = Shared::take();
  if (old) {
    old->waitForCounting();
    platform::NotificationCenter::defaultCenter().removeObserver(old.get());
    if (old->ratingAlert_) old->ratingAlert_->cancel();
  }
}

std::string Ratenudge::bundleVersion() { return QUIMBLE_VERSION; }

void Ratenudge::appLaunched(bool canPrompt) { sharedInstance().startCounting(false, canPrompt); }
void Ratenudge::appEnteredForeground(bool canPrompt) { sharedInstance().startCounting(false, canPrompt); }
void Ratenudge::userDidSignificantEvent(bool canPrompt) { sharedInstance().startCounting(true, canPrompt); }
void Ratenudge::appWillResignActive() { sharedInstance().hideRatingAlert(); }

void Ratenudge::startCounting(bool significantEvent, bool canPrompt) {
  {
    std::lock_guard<std::mutex> lock(threadsMutex_);
    // Raised on the calling thread before the new thread exists, so a waitForCounting that follows
    // at once already sees this run.
    ++runningThreads_;
  }
  std::thread([this, significantEvent, canPrompt]() {
    if (significantEvent) incrementSignificantEventAndRate(canPrompt);
    else incrementAndRate(canPrompt);
    std::lock_guard<std::mutex> lock(threadsMutex_);
    // Notified with the lock still held: a waiter in the destructor cannot go on and destroy the
    // condition variable while notify_all is using it.
    if (--runningThreads_ == 0) threadsDone_.notify_all();
  }).detach();
}

// Returns at once when nothing runs. It must not be called from a counting thread, which is itself
// in the count and would wait for its own end.
void Ratenudge::waitForCounting() {
  std::unique_lock<std::mutex> lock(threadsMutex_);
  threadsDone_.wait(lock, [this] { return runningThreads_ == 0; });
}

void Ratenudge::incrementAndRate(bool canPrompt) { countAndRate(false, canPrompt); }

void Ratenudge::incrementSignificantEventAndRate(bool canPrompt) { countAndRate(true, canPrompt); }

void Ratenudge::countAndRate(bool significantEvent, bool canPrompt) {
  // Held across the count and the check: two runs that both read 4 would otherwise both write 5
  // and lose a use.
  std::lock_guard<std::mutex> lock(countMutex_);
  increment(significantEvent);
  // The network test stands last because it may start a request; the use has been counted by now
  // whatever the outcome.
  if (canPrompt && ratingConditionsHaveBeenMet() && connectedToNetwork()) {
    std::weak_ptr<int> alive = alive_;
    // Over the first screen, not in its first frame: the question can wait
    // a frame, and drawing it there would hold the title back.
    platform::Application::shared().postAfterFirstFrame([this, alive]() {
      if (!alive.expired()) showRatingAlert();
    });
  }
}

// Reads, adds and writes in separate steps and takes no lock itself, so a caller running beside
// the counting threads has to hold countMutex_, as countAndRate does. With no version stored yet,
// it stores the current one and goes on into the same-version branch.
void Ratenudge::increment(bool significantEvent) {
  auto& d = platform::UserDefaults::standardUserDefaults();
  std::string version = bundleVersion();
  auto tracked = d.stringForKey(kCurrentVersion);
  if (!tracked) {
    d.setString(kCurrentVersion, version);
    tracked = version;
  }
  if (*tracked == version) {
    // A date of 0 means not set yet. It is also what a new version leaves when its first count is
    // a significant event, and the next count fills it in here.
    if (storedDate(kFirstUseDate) == 0) d.setDouble(kFirstUseDate, nowSeconds());
    const char* counter = significantEvent ? kSignificantEventCount : kUseCount;
    // The sum is made in 64 bits and then capped, so a counter at INT_MAX stays there instead of
    // wrapping.
    d.setInteger(counter, std::min<int64_t>(storedCount(counter) + 1, INT_MAX));
  } else {
    // A new version counts afresh, all in one go.
    d.transaction([&]() {
      d.setString(kCurrentVersion, version);
      d.setDouble(kFirstUseDate, significantEvent ? 0.0 : nowSeconds());
      d.setInteger(kUseCount, significantEvent ? 0 : 1);
      d.setInteger(kSignificantEventCount, significantEvent ? 1 : 0);
      d.setBool(kRatedCurrentVersion, false);
      d.setBool(kDeclinedToRate, false);
      d.setDouble(kReminderRequestDate, 0.0);
    });
  }
  d.synchronize();
}

void Ratenudge::incrementUseCount() { increment(false); }
void Ratenudge::incrementSignificantEventCount() { increment(true); }

// The count has already been raised when countAndRate asks, so the fifth use reads 5 < 5, which is
// false, and passes.
bool Ratenudge::ratingConditionsHaveBeenMet() const {
  auto& d = platform::UserDefaults::standardUserDefaults();
  double now = nowSeconds();
  // With zero days required this fails only when the stored date lies ahead of the clock: set back
  // an hour, the difference is -3600, below 0.
  if (now - storedDate(kFirstUseDate) < kDaysUntilPrompt * 86400) return false;
  if (storedCount(kUseCount) < kUsesUntilPrompt) return false;
  if (storedCount(kSignificantEventCount) < kSigEventsUntilPrompt) return false;
  if (d.boolForKey(kDeclinedToRate)) return false;
  if (d.boolForKey(kRatedCurrentVersion)) return false;
  // A reminder date of 0 makes the difference the whole time since 1970, far above 86400, so it
  // does not hold the prompt back.
  if (now - storedDate(kReminderRequestDate) < kTimeBeforeReminding) return false;
  return true;
}

bool Ratenudge::connectedToNetwork() const {
  // A check set through setNetworkCheck decides alone; neither the route table nor the request is
  // touched.
  if (networkCheck_) return networkCheck_();
  if (!hasDefaultRoute()) return false;
  // The connection test: only whether it could be started counts.
  std::string page = platform::BuildConfig::shared().get(platform::config::kReachabilityUrl);
  uint64_t id = platform::HttpClient::shared().get(page, 20.0, [](const platform::HttpResponse&) {});
  return id != 0;
}

void Ratenudge::showRatingAlert() {
  std::weak_ptr<int> alive = alive_;
  ratingAlert_ = platform::AlertView::create(
      "Rate Quimble Velko 2", "If you enjoy playing Quimble Velko 2, please support us by rating it 5 stars. Thanks!",
      "No, Thanks", {"Rate"}, nullptr);
  // The lambda holds a bare this, so a weak handle to alive_, which lives as long as the instance,
  // goes along with it.
  ratingAlert_->setDelegate([this](platform::AlertView&, int index) { clickedButtonAtIndex(index); },
                            std::weak_ptr<const void>(std::static_pointer_cast<const void>(alive_)));
  ratingAlert_->show();
}

void Ratenudge::hideRatingAlert() {
  // Dismissed without an answer: offered again at a later use.
  if (ratingAlert_ && ratingAlert_->isVisible()) ratingAlert_->cancel();
}

// Index 0 is "No, Thanks" and 1 is "Rate", the order given to create. Other indexes store nothing,
// which leaves the question open.
void Ratenudge::clickedButtonAtIndex(int index) {
  auto& d = platform::UserDefaults::standardUserDefaults();
  if (index == 0) {
    services::Analytics::shared().logEvent("User declined to rate app");
    d.setBool(kDeclinedToRate, true);
    d.synchronize();
  } else if (index == 1) {
    services::Analytics::shared().logEvent("User agreed to rate app");
    rateApp();
  }
}

void Ratenudge::rateApp() {
  std::string address = platform::BuildConfig::shared().get(platform::config::kReviewUrlTemplate);
  std::string id = platform::BuildConfig::shared().get(platform::config::kStoreAppId);
  // Only the leading digits survive: "123abc" gives 123, and an id without leading digits gives 0.
  long number = std::strtol(id.c_str(), nullptr, 10);
  auto at = address.find("APP_ID");
  // Replaces the first APP_ID, six characters long; a template without it is opened unchanged.
  if (at != std::string::npos) address.replace(at, 6, std::to_string(number));
  auto& d = platform::UserDefaults::standardUserDefaults();
  // Stored and synchronized before the address is opened, so the answer is kept whatever becomes
  // of the opening.
  d.setBool(kRatedCurrentVersion, true);
  d.synchronize();
  platform::UrlOpener::shared().openURL(address);
}
