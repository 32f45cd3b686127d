#pragma once
// Notifications by name inside the program ("START_TOURNAMENT",
// "TOURNAMENT_ENDED"). Posting calls the observers at once, on the posting
// thread. Observers may be added or removed from inside a callback: a
// removed observer is not called any more, not even later in the same post;
// one added during a post hears the next post.
#include <any>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

struct Notification {
  std::string name;
  std::any object;
};

class NotificationCenter {
 public:
  using Callback = std::function<void(const Notification&)>;

  static NotificationCenter& defaultCenter();

  // An empty name observes every notification.
  void addObserver(const void* owner, const std::string& name, Callback callback);
  void removeObserver(const void* owner);
  void removeObserver(const void* owner, const std::string& name);
  void postNotification(const std::string& name, std::any object = {});
  size_t observerCount() const;
  // Tests: drops every observer.
  void removeAllObservers();

 private:
  struct Entry {
    const void* owner;
    std::string name;
    Callback callback;
    bool removed = false;
  };
  mutable std::recursive_mutex mutex_;
  std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace platform
