/*
 * Holds a mutex-guarded queue of tasks that post fills and drain empties. Tasks and the wake
 * handler run outside the lock, so they may call back into the queue.
 */
#include "platform/MainQueue.h"

#include <deque>
#include <exception>
#include <mutex>

#include "platform/Log.h"

namespace platform {
namespace {
std::mutex g_mutex;
std::deque<std::function<void()>> g_tasks;
std::function<void()> g_wake;
}  // namespace

void MainQueue::post(std::function<void()> task) {
  if (!task) return;
  std::function<void()> wake;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_tasks.push_back(std::move(task));
    wake = g_wake;
  }
  if (wake) wake();
}

int MainQueue::drain() {
  std::deque<std::function<void()>> tasks;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    // Taking the whole queue bounds the loop: a task that posts itself again runs once per drain.
    tasks.swap(g_tasks);
  }
  int ran = 0;
  for (auto& t : tasks) {
    try {
      t();
    } catch (const std::exception& e) {
      logError(std::string("a task on the main queue failed: ") + e.what());
    } catch (...) {
      logError("a task on the main queue failed with an unknown exception");
    }
    ++ran;
  }
  return ran;
}

size_t MainQueue::pending() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_tasks.size();
}

void MainQueue::setWakeHandler(std::function<void()> wake) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_wake = std::move(wake);
}

void MainQueue::clear() {
  // Declared before the lock and so destroyed after it: destructors of captured objects run with
  // the mutex free and may post.
  std::deque<std::function<void()>> tasks;
  std::lock_guard<std::mutex> lock(g_mutex);
  tasks.swap(g_tasks);
}

}  // namespace platform
