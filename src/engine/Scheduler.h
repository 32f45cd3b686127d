#pragma once
// The engine scheduler: per-tick updates by priority and named calls at
// intervals. Everything runs in a fixed, reproducible order: updates by
// priority (negative first, equal priorities in order of arrival), then the
// named calls, targets in order of arrival and each target's calls in the
// order they were first scheduled.
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Node;

// The action manager runs before every node update.
inline constexpr int kSchedulerPrioritySystem = INT_MIN;
inline constexpr unsigned kRepeatForever = UINT_MAX;

class Scheduler {
 public:
  // The running director's scheduler.
  static Scheduler& sharedScheduler();

  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // One tick: `dt` seconds (scaled by the time scale).
  void update(float dt);

  // Every tick, `fn(dt)`. A target has at most one update; scheduling it
  // again changes its priority. `node` (optional) is kept alive while its
  // function runs, so it may remove itself from its parent.
  void scheduleUpdate(const void* target, int priority, bool paused, std::function<void(float)> fn,
                      Node* node = nullptr);
  void unscheduleUpdate(const void* target);
  bool hasUpdate(const void* target) const;

  // A named call every `interval` seconds (0 = every tick), first after
  // `delay` when it is not 0, `repeat` times more after the first
  // (kRepeatForever: until unscheduled). Scheduling a key again replaces its
  // function and timing but keeps its place in the order.
  void schedule(const void* target, const std::string& key, std::function<void(float)> fn, float interval, bool paused,
                unsigned repeat = kRepeatForever, float delay = 0, Node* node = nullptr);
  void unschedule(const void* target, const std::string& key);
  bool isScheduled(const void* target, const std::string& key) const;

  // Named calls and update of one target.
  void unscheduleAllForTarget(const void* target);
  void unscheduleAll();

  void pauseTarget(const void* target);
  void resumeTarget(const void* target);
  bool isTargetPaused(const void* target) const;

  float getTimeScale() const { return timeScale_; }
  void setTimeScale(float s) { timeScale_ = s; }

 private:
  struct UpdateEntry {
    const void* target;
    int priority;
    bool paused;
    bool dead = false;
    std::function<void(float)> fn;
    Node* node;
  };
  struct Timer {
    std::string key;
    std::function<void(float)> fn;
    double interval = 0;
    double delay = 0;
    double elapsed = 0;
    unsigned repeat = kRepeatForever;
    unsigned timesFired = 0;
    bool useDelay = false;
    bool dead = false;
    bool fresh = true;  // made during this tick's pass: starts counting next tick
  };
  struct TimerTarget {
    const void* target;
    bool paused = false;
    bool dead = false;
    Node* node = nullptr;
    std::vector<std::shared_ptr<Timer>> timers;
  };

  std::shared_ptr<TimerTarget> timerTarget(const void* target) const;
  void insertUpdate(std::shared_ptr<UpdateEntry> e);
  void purgeDead();

  std::vector<std::shared_ptr<UpdateEntry>> updates_;
  std::vector<std::shared_ptr<TimerTarget>> timerTargets_;
  std::unordered_map<const void*, std::shared_ptr<UpdateEntry>> updateIndex_;
  std::unordered_map<const void*, std::shared_ptr<TimerTarget>> timerIndex_;
  bool updating_ = false;
  bool needsPurge_ = false;
  float timeScale_ = 1;
};

}  // namespace engine
