/*
 * Runs update functions and named timers from ordered vectors, with hash maps from target to entry
 * for quick lookup. Removal only marks an entry dead; purgeDead then compacts the vectors, at once
 * or, when update is running, at the end of the tick. update walks copies of the vectors, so
 * callbacks can schedule and unschedule without upsetting the loop, while the dead and paused
 * flags, shared through the pointers, still take effect within the same pass.
 */
#include "engine/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/Node.h"

namespace engine {
namespace {
// Fixed steps of 1/60 s summed in floating point land a hair off the exact
// sum; a call due at 0.05 s must still fire on the third tick.
constexpr double kTimeEpsilon = 1e-5;

// Holds the node for the length of one callback, so dropping the last other reference inside it
// does not destroy the node midway. Gives null for no node or one that no shared_ptr owns.
std::shared_ptr<void> keepAlive(Node* node) {
  if (!node) return nullptr;
  return node->weak_from_this().lock();
}
}  // namespace

Scheduler& Scheduler::sharedScheduler() { return Director::sharedDirector().getScheduler(); }

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

// upper_bound finds the first greater priority: a new 0 among -1, 0, 0, 5 goes just before the 5.
void Scheduler::insertUpdate(std::shared_ptr<UpdateEntry> e) {
  // After every live entry of the same or a lower priority: order of arrival.
  auto it = std::upper_bound(updates_.begin(), updates_.end(), e->priority,
                             [](int p, const std::shared_ptr<UpdateEntry>& x) { return p < x->priority; });
  // Indexed first, because the insert below moves e away.
  updateIndex_[e->target] = e;
  updates_.insert(it, std::move(e));
}

void Scheduler::scheduleUpdate(const void* target, int priority, bool paused, std::function<void(float)> fn,
                               Node* node) {
  if (!target || !fn) return;
  auto found = updateIndex_.find(target);
  if (found != updateIndex_.end()) {
    auto& old = found->second;
    if (old->priority == priority) {
      // Same priority: the entry changes in place and keeps its position among its equals.
      old->fn = std::move(fn);
      old->paused = paused;
      return;
    }
    // A new priority means a new position, so the old entry dies and another is inserted. During a
    // pass the old one is skipped from here on and the new one first runs next tick.
    old->dead = true;
    needsPurge_ = true;
    updateIndex_.erase(found);
    if (!updating_) purgeDead();
  }
  auto e = std::make_shared<UpdateEntry>(UpdateEntry{target, priority, paused, false, std::move(fn), node});
  insertUpdate(std::move(e));
}

void Scheduler::unscheduleUpdate(const void* target) {
  auto found = updateIndex_.find(target);
  if (found == updateIndex_.end()) return;
  found->second->dead = true;
  updateIndex_.erase(found);
  needsPurge_ = true;
  if (!updating_) purgeDead();
}

bool Scheduler::hasUpdate(const void* target) const { return updateIndex_.count(target) > 0; }

std::shared_ptr<Scheduler::TimerTarget> Scheduler::timerTarget(const void* target) const {
  auto found = timerIndex_.find(target);
  return found == timerIndex_.end() ? nullptr : found->second;
}

void Scheduler::schedule(const void* target, const std::string& key, std::function<void(float)> fn, float interval,
                         bool paused, unsigned repeat, float delay, Node* node) {
  if (!target || !fn) return;
  auto tt = timerTarget(target);
  if (!tt) {
    tt = std::make_shared<TimerTarget>();
    tt->target = target;
    // The paused argument counts only for a target that has no timers entry yet; a known target
    // keeps its current state.
    tt->paused = paused;
    tt->node = node;
    timerIndex_[target] = tt;
    timerTargets_.push_back(tt);
  }
  if (node) tt->node = node;
  std::shared_ptr<Timer> timer;
  for (auto& t : tt->timers)
    if (!t->dead && t->key == key) timer = t;
  if (!timer) {
    timer = std::make_shared<Timer>();
    timer->key = key;
    tt->timers.push_back(timer);
  }
  timer->fn = std::move(fn);
  timer->interval = std::max(0.0f, interval);
  timer->delay = std::max(0.0f, delay);
  timer->useDelay = delay > 0;
  timer->repeat = repeat;
  timer->timesFired = 0;
  timer->elapsed = 0;
  // A later target's timers are copied only when its turn comes, so without this flag a timer set
  // during the pass could already count the current tick.
  timer->fresh = updating_;
}

void Scheduler::unschedule(const void* target, const std::string& key) {
  auto tt = timerTarget(target);
  if (!tt) return;
  for (auto& t : tt->timers)
    if (!t->dead && t->key == key) {
      t->dead = true;
      needsPurge_ = true;
    }
  if (!updating_) purgeDead();
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const {
  auto tt = timerTarget(target);
  if (!tt) return false;
  for (auto& t : tt->timers)
    if (!t->dead && t->key == key) return true;
  return false;
}

void Scheduler::unscheduleAllForTarget(const void* target) {
  unscheduleUpdate(target);
  auto found = timerIndex_.find(target);
  if (found == timerIndex_.end()) return;
  found->second->dead = true;
  for (auto& t : found->second->timers) t->dead = true;
  timerIndex_.erase(found);
  needsPurge_ = true;
  if (!updating_) purgeDead();
}

void Scheduler::unscheduleAll() {
  // The system update (the action manager) stays.
  std::vector<const void*> targets;
  // Targets are collected first because unscheduleAllForTarget may purge the very vectors being
  // walked. A target listed twice is harmless: the second call finds nothing.
  for (auto& e : updates_)
    if (!e->dead && e->priority != kSchedulerPrioritySystem) targets.push_back(e->target);
  for (auto& tt : timerTargets_)
    if (!tt->dead) targets.push_back(tt->target);
  for (auto* t : targets) unscheduleAllForTarget(t);
}

void Scheduler::pauseTarget(const void* target) {
  if (auto found = updateIndex_.find(target); found != updateIndex_.end()) found->second->paused = true;
  if (auto tt = timerTarget(target)) tt->paused = true;
}

void Scheduler::resumeTarget(const void* target) {
  if (auto found = updateIndex_.find(target); found != updateIndex_.end()) found->second->paused = false;
  if (auto tt = timerTarget(target)) tt->paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
  // The update's flag answers when there is one; the timers' flag is asked only without it.
  if (auto found = updateIndex_.find(target); found != updateIndex_.end()) return found->second->paused;
  if (auto tt = timerTarget(target)) return tt->paused;
  return false;
}

void Scheduler::purgeDead() {
  if (!needsPurge_) return;
  needsPurge_ = false;
  std::erase_if(updates_, [](const std::shared_ptr<UpdateEntry>& e) { return e->dead; });
  for (auto& tt : timerTargets_) std::erase_if(tt->timers, [](const std::shared_ptr<Timer>& t) { return t->dead; });
  std::erase_if(timerTargets_, [this](const std::shared_ptr<TimerTarget>& tt) {
    // A target that lost its last timer leaves the index as well, so scheduling it later places it
    // at the end of the order.
    if (!tt->dead && tt->timers.empty()) {
      timerIndex_.erase(tt->target);
      tt->dead = true;
    }
    return tt->dead;
  });
}

void Scheduler::update(float dtIn) {
  const float dt = dtIn * timeScale_;
  updating_ = true;

  // Entries made during this pass wait for the next tick.
  const auto updates = updates_;
  for (auto& e : updates) {
    if (e->dead || e->paused) continue;
    auto life = keepAlive(e->node);
    auto fn = e->fn;  // the call may reschedule or unschedule itself
    fn(dt);
  }

  const auto targets = timerTargets_;
  for (auto& tt : targets) {
    if (tt->dead || tt->paused) continue;
    const auto timers = tt->timers;
    for (auto& t : timers) {
      if (t->dead) continue;
      // An earlier timer of this target may have paused or removed it; the remaining ones then
      // gain no time this tick.
      if (tt->paused || tt->dead) break;
      if (t->fresh) continue;
      t->elapsed += dt;
      // The delay replaces the interval for the first call only: delay 2 and interval 0.5 fire at
      // 2, 2.5, 3 seconds.
      double due = (t->useDelay && t->timesFired == 0) ? t->delay : t->interval;
      if (t->elapsed + kTimeEpsilon < due) continue;
      float passed = static_cast<float>(t->elapsed);
      // Keep what went past the due time, less than one interval.
      double rest = t->elapsed - due;
      // A long tick makes one call, not several: with interval 0.5 and 1.3 elapsed, rest is 0.8
      // and 0.3 is carried over.
      if (t->interval > 0 && rest >= t->interval) rest = std::fmod(rest, t->interval);
      t->elapsed = std::max(0.0, rest);
      ++t->timesFired;
      // repeat counts the calls after the first: with repeat 2 the third call is the last.
      bool last = t->repeat != kRepeatForever && t->timesFired > t->repeat;
      if (last) {
        // Marked before the call, so a callback that schedules the same key gets a new timer;
        // marking it afterwards would kill what it had just set.
        t->dead = true;
        needsPurge_ = true;
      }
      auto life = keepAlive(tt->node);
      auto fn = t->fn;
      fn(passed);
    }
  }

  updating_ = false;
  // Walks the live list, not the copy, since targets added during the pass are only there.
  for (auto& tt : timerTargets_)
    for (auto& t : tt->timers) t->fresh = false;
  purgeDead();
}

}  // namespace engine
