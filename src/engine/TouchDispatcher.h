#pragma once
// Hands touches to their handlers. Targeted handlers come first, by
// priority (lower first; among equal priorities the one added last first, as
// it is usually drawn on top); a targeted handler that claims a touch at
// touch-down gets that touch's later events, and if it swallows, no handler
// after it sees the touch. Standard handlers then get the touches left.
// Handlers added or removed while touches are being handed out take effect
// after that (a removed handler gets nothing more at once); a handler node is
// kept alive while it runs.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/Touch.h"

namespace engine {

class TouchDelegate {
 public:
  virtual ~TouchDelegate();

  // Targeted: one touch at a time. Returning true claims the touch.
  virtual bool touchBegan(Touch& touch) { return false; }
  virtual void touchMoved(Touch& touch) {}
  virtual void touchEnded(Touch& touch) {}
  virtual void touchCancelled(Touch& touch) {}

  // Standard: every touch that changed together.
  virtual void touchesBegan(const std::vector<Touch*>& touches) {}
  virtual void touchesMoved(const std::vector<Touch*>& touches) {}
  virtual void touchesEnded(const std::vector<Touch*>& touches) {}
  virtual void touchesCancelled(const std::vector<Touch*>& touches) {}

  // What keeps the handler alive while it runs (a node's own shared pointer).
  virtual std::shared_ptr<void> retainForDispatch() { return nullptr; }
};

inline constexpr int kMenuHandlerPriority = -128;

class TouchDispatcher {
 public:
  // The running director's dispatcher.
  static TouchDispatcher& sharedDispatcher();

  TouchDispatcher();
  ~TouchDispatcher();
  TouchDispatcher(const TouchDispatcher&) = delete;
  TouchDispatcher& operator=(const TouchDispatcher&) = delete;

  void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
  void addStandardDelegate(TouchDelegate* delegate, int priority);
  void removeDelegate(TouchDelegate* delegate);
  void removeAllDelegates();
  void setPriority(int priority, TouchDelegate* delegate);
  bool hasDelegate(TouchDelegate* delegate) const;

  // Off during scene transitions: new touches are dropped, and touches already
  // claimed end as cancelled, so no button fires in the middle of a fade.
  bool isDispatchEvents() const { return dispatchEvents_; }
  void setDispatchEvents(bool on) { dispatchEvents_ = on; }

  // The one way in: touches that changed together, in one phase. The
  // platform's come through TouchAdapter; tests hand theirs in here by
  // position. Not from inside a handler (a bug: asserts in debug builds,
  // dropped with a logged error otherwise).
  void handleTouches(TouchPhase phase, const std::vector<TouchPoint>& touches);

  // The touches down at the moment.
  size_t activeTouchCount() const { return touches_.size(); }

  // Called by ~TouchDelegate: forgets the handler at once.
  void forgetDelegate(TouchDelegate* delegate);

 private:
  using Phase = TouchPhase;
  struct Handler {
    TouchDelegate* delegate;
    int priority;
    bool targeted;
    bool swallows;
    bool removed = false;
    std::set<int64_t> claimed;  // touch ids
  };
  struct PendingOp {
    bool add;
    std::shared_ptr<Handler> handler;  // add: the new handler
    TouchDelegate* delegate;           // remove: the delegate
  };

  // Adds now, or once the dispatch under way is over; a delegate is added once.
  void addHandler(Handler handler);
  void insertHandler(std::shared_ptr<Handler> h);
  void eraseDelegate(TouchDelegate* delegate);
  void dispatch(Phase phase, const std::vector<TouchPoint>& inputs);
  void dispatchTouches(Phase phase, std::vector<std::shared_ptr<Touch>>& touches);
  void flushPending();

  std::vector<std::shared_ptr<Handler>> targeted_;
  std::vector<std::shared_ptr<Handler>> standard_;
  std::vector<PendingOp> pending_;
  std::map<int64_t, std::shared_ptr<Touch>> touches_;
  bool locked_ = false;
  bool dispatchEvents_ = true;
};

}  // namespace engine
