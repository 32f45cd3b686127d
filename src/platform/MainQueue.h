#pragma once
// Work handed to the main thread: post() from any thread, run by the
// application loop each frame (and by drain() in tests), in order.
#include <functional>

namespace platform {

class MainQueue {
 public:
  static void post(std::function<void()> task);
  // Runs what was posted before the call; work posted while draining waits
  // for the next drain. A task that throws is logged and the rest still run.
  // Answers how many ran.
  static int drain();
  static size_t pending();
  // Called (from the posting thread) after each post, so a sleeping loop
  // can wake up.
  static void setWakeHandler(std::function<void()> wake);
  // Tests: drops what is queued.
  static void clear();
};

}  // namespace platform
