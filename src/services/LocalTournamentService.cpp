/*
 * Runs one timed tournament at a time, started from the dashboard or directly. There is no timer:
 * isTournamentRunning compares the clock with endsAt_ and calls finish when time is up, and
 * reportScore and reportForfeit go through it first, so the end is settled before they act. The
 * start and the end are announced from tasks on the main queue that hold a weak pointer, so the
 * object must be owned by a shared_ptr. initialize must succeed before a tournament can start.
 */
#include "services/LocalTournamentService.h"

#include <algorithm>
#include <stdexcept>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "services/ServiceRecorder.h"

namespace services {
namespace {
constexpr const char* kService = "tournament";
void rec(const std::string& call, nlohmann::json args = nlohmann::json::object()) {
  ServiceRecorder::shared().record(kService, call, std::move(args));
}
}  // namespace

std::shared_ptr<TournamentNotificationBanner> LocalTournamentService::notificationBanner() {
  rec("notificationBanner");
  // Created on first request; later calls return the same banner.
  if (!banner_) banner_ = TournamentNotificationBanner::create();
  return banner_;
}

void LocalTournamentService::initialize(const std::string& gameKey, const TournamentSettings& settings,
                                        const TournamentDelegates& delegates) {
  rec("initialize", {{"gameKey", ServiceRecorder::secret(gameKey)},
                     {"notificationPosition", settings.notificationPosition},
                     {"notificationOrientation", settings.notificationOrientation},
                     {"gameSupportsRetina", settings.gameSupportsRetina},
                     {"serviceDelegate", delegates.serviceDelegate != nullptr},
                     {"notificationDelegate", delegates.notificationDelegate != nullptr}});
  // A refused call leaves any earlier settings, delegates and initialised state as they were.
  if (gameKey.empty()) {
    platform::logError("tournament service: no game key; the service is not initialised");
    return;
  }
  settings_ = settings;
  delegates_ = delegates;
  initialized_ = true;
}

void LocalTournamentService::showDashboard() {
  rec("showDashboard");
  // Misuse throws here, whereas startLocalTournament only logs it and returns.
  if (!initialized_) throw std::logic_error("the tournament service is not initialised");
  dashboard_ = true;
  // The player joins at once; the dashboard gives way to the game.
  std::weak_ptr<LocalTournamentService> weak = weak_from_this();
  platform::MainQueue::post([weak] {
    auto self = weak.lock();
    // Closing the dashboard before this task runs cancels the entry. Of two showDashboard calls in
    // a row, the first task clears the flag and the second does nothing.
    if (!self || !self->dashboard_) return;
    self->dashboard_ = false;
    // length_ is read now, so a length set after showDashboard still applies.
    if (!self->running_) self->startLocalTournament(self->length_);
  });
}

void LocalTournamentService::closeDashboard() {
  rec("closeDashboard");
  dashboard_ = false;
}

bool LocalTournamentService::isTournamentRunning() {
  // Started at second 10 with a length of 120, the tournament still runs at 129 and is over at
  // 130. finish clears running_, so the end is announced once however often this is asked.
  if (running_ && platform::Clock::shared().monotonicNow() >= endsAt_) finish("time");
  return running_;
}

void LocalTournamentService::reportScore(uint64_t score) {
  // Asked before the score is stored, so a score that comes too late ends the tournament and is
  // not counted in its best.
  bool accepted = isTournamentRunning();
  rec("reportScore", {{"score", score}, {"accepted", accepted}});
  if (accepted) scores_.push_back(score);
}

void LocalTournamentService::reportForfeit() {
  // If the time is already up, the tournament ends in the normal way here and this is no longer a
  // forfeit.
  bool running = isTournamentRunning();
  rec("reportForfeit", {{"running", running}});
  if (!running) return;
  // The player left: the tournament goes on without them, so the game hears
  // no end of it.
  running_ = false;
  notify("You left the tournament");
}

bool LocalTournamentService::handleOpenURL(const std::string& url) {
  std::string prefix = std::string(kUrlScheme) + "://";
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  bool taken = url.rfind(prefix, 0) == 0;
  // Only the length of the URL is recorded, not its text.
  rec("handleOpenURL", {{"taken", taken}, {"length", url.size()}});
  return taken;
}

void LocalTournamentService::startLocalTournament(int64_t lengthInSeconds) {
  rec("startLocalTournament", {{"lengthInSeconds", lengthInSeconds}});
  if (!initialized_) {
    platform::logError("tournament service: a tournament cannot start before the service is initialised");
    return;
  }
  if (lengthInSeconds <= 0) {
    platform::logError("tournament service: a tournament needs a length above 0 seconds, not " +
                       std::to_string(lengthInSeconds));
    return;
  }
  if (running_) return;  // one tournament at a time
  running_ = true;
  // Cleared at the start rather than at the end, so acceptedScores still shows the last tournament
  // after it is over.
  scores_.clear();
  // The monotonic clock keeps changes of the wall clock from shortening or stretching the
  // tournament.
  endsAt_ = platform::Clock::shared().monotonicNow() + std::chrono::seconds(lengthInSeconds);
  // Numbered from 1 within this object: "local-1", then "local-2".
  TournamentDetails details{"local-" + std::to_string(++tournaments_), lengthInSeconds};
  std::weak_ptr<LocalTournamentService> weak = weak_from_this();
  platform::MainQueue::post([weak, details] {
    auto self = weak.lock();
    if (!self) return;
    self->notify("Tournament started: " + std::to_string(details.lengthInSeconds) + " seconds");
    if (self->delegates_.serviceDelegate) self->delegates_.serviceDelegate->tournamentDidStartWithDetails(details);
  });
}

void LocalTournamentService::endLocalTournament() {
  rec("endLocalTournament");
  if (running_) finish("ended");
}

void LocalTournamentService::finish(const char* why) {
  // Cleared before the task is posted, so scores reported before the announcement are already
  // refused.
  running_ = false;
  // With no scores max_element returns the end iterator, which must not be read, so 0 stands in.
  // The best is worked out now and captured, because a new tournament may clear scores_ before the
  // task runs.
  uint64_t best = scores_.empty() ? 0 : *std::max_element(scores_.begin(), scores_.end());
  rec("tournamentEnded", {{"why", why}, {"bestScore", best}});
  std::weak_ptr<LocalTournamentService> weak = weak_from_this();
  platform::MainQueue::post([weak, best] {
    auto self = weak.lock();
    if (!self) return;
    self->notify("Tournament over: your score " + std::to_string(best));
    if (self->delegates_.serviceDelegate) self->delegates_.serviceDelegate->tournamentDidEnd();
  });
}

// Without a notification delegate the text is dropped.
void LocalTournamentService::notify(const std::string& text) {
  if (delegates_.notificationDelegate) delegates_.notificationDelegate->showNotification(text);
}

}  // namespace services
