/*
 * Keeps a list of shared entries and calls the matching ones, in the order they were added, on the
 * posting thread. A post works on a snapshot of the list, while removal both flags an entry and
 * erases it, so a post already under way sees the flag.
 */
#include "platform/NotificationCenter.h"

#include <algorithm>

namespace platform {

NotificationCenter& NotificationCenter::defaultCenter() {
  static NotificationCenter c;
  return c;
}

void NotificationCenter::addObserver(const void* owner, const std::string& name, Callback callback) {
  if (!callback) return;
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  // Duplicates are not merged: an owner added twice under one name is called twice per post.
  entries_.push_back(std::make_shared<Entry>(Entry{owner, name, std::move(callback)}));
}

void NotificationCenter::removeObserver(const void* owner) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  // Erasing alone would not reach a snapshot held by a running post; the flag does.
  for (auto& e : entries_)
    if (e->owner == owner) e->removed = true;
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->removed; }),
                 entries_.end());
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  // The name must match exactly, so an empty one removes only the observers registered with an
  // empty name.
  for (auto& e : entries_)
    if (e->owner == owner && e->name == name) e->removed = true;
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->removed; }),
                 entries_.end());
}

void NotificationCenter::postNotification(const std::string& name, std::any object) {
  Notification n{name, std::move(object)};
  std::vector<std::shared_ptr<Entry>> matching;
  {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    for (const auto& e : entries_)
      if (e->name.empty() || e->name == name) matching.push_back(e);
  }
  // Called without the lock; the entry is kept alive by the snapshot, and
  // `removed` is looked at just before each call.
  for (const auto& e : matching) {
    bool removed;
    {
      std::lock_guard<std::recursive_mutex> lock(mutex_);
      // Read afresh for each entry, since an earlier callback in this loop may have removed it.
      removed = e->removed;
    }
    if (!removed) e->callback(n);
  }
}

size_t NotificationCenter::observerCount() const {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return entries_.size();
}

void NotificationCenter::removeAllObservers() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  for (auto& e : entries_) e->removed = true;
  entries_.clear();
}

}  // namespace platform
