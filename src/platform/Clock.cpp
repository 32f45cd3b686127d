/*
 * Keeps one process-wide clock in g_clock, made on first use or replaced by setShared(), and turns
 * its time points into whole seconds.
 */
#include "platform/Clock.h"

#include <mutex>

namespace platform {
namespace {
std::mutex g_mutex;
std::shared_ptr<Clock> g_clock;
}  // namespace

Clock& Clock::shared() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!g_clock) g_clock = std::make_shared<SystemClock>();
  return *g_clock;
}

// After nullptr the next shared() builds a SystemClock. References handed out earlier stay valid
// only while someone still owns the old clock.
void Clock::setShared(std::shared_ptr<Clock> clock) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_clock = std::move(clock);
}

int64_t Clock::wallSeconds() const {
  return std::chrono::duration_cast<std::chrono::seconds>(now().time_since_epoch()).count();
}

int64_t Clock::monotonicSeconds() const {
  return std::chrono::duration_cast<std::chrono::seconds>(monotonicNow().time_since_epoch()).count();
}

ManualClock::ManualClock()
    : wall_(std::chrono::system_clock::time_point(std::chrono::seconds(1800000000))),
      mono_(std::chrono::steady_clock::time_point(std::chrono::seconds(1000))) {}

// Fractions are kept: from the start, two steps of 0.5 s leave wallSeconds() at 1800000000, then
// raise it to 1800000001.
void ManualClock::advance(std::chrono::duration<double> d) {
  wall_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(d);
  mono_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(d);
}

void ManualClock::jumpWall(std::chrono::duration<double> d) {
  wall_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(d);
}

}  // namespace platform
