#pragma once
// The queue of shown alerts: the front one is on screen, the others wait
// their turn. The engine's overlay listens for the front to change and
// presses buttons by index; tests press them the same way. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace platform {

class AlertView;

class AlertCenter {
 public:
  // Told the alert now on screen (nullptr when none) each time it changes.
  using Listener = std::function<void(const std::shared_ptr<AlertView>& visible)>;

  static AlertCenter& shared();

  std::shared_ptr<AlertView> visibleAlert() const;
  size_t alertCount() const { return queue_.size(); }
  // Dismisses the visible alert and then tells its delegate the index.
  // False (nothing happens) without an alert or with an index it lacks.
  bool pressButton(int index);

  int addListener(Listener listener);  // answers a token for removeListener
  void removeListener(int token);

  // Tests: drops every alert (no delegate is called) and listener.
  void reset();

 private:
  friend class AlertView;
  void enqueue(const std::shared_ptr<AlertView>& alert);
  // False when it was not queued.
  bool remove(const AlertView* alert);
  void notifyIfFrontChanged(const AlertView* before);

  std::vector<std::shared_ptr<AlertView>> queue_;
  std::map<int, Listener> listeners_;
  int nextToken_ = 1;
};

}  // namespace platform
