/*
 * Keeps a table of the touches that are down and turns mouse and finger events into steps on it,
 * each sent on as one phase. The table is changed before the send, so a receiver that asks for the
 * active count sees the new state. A move or lift of a touch that is not in the table is dropped.
 */
#include "engine/TouchAdapter.h"

#include "engine/TouchDispatcher.h"

namespace engine {

void TouchAdapter::mouse(TouchPhase phase, float x, float y, int clicks) {
  switch (phase) {
    case TouchPhase::Began: begin(kMouseTouchId, x, y, clicks > 0 ? clicks : 1); break;
    case TouchPhase::Moved: move(kMouseTouchId, x, y); break;
    case TouchPhase::Ended: end(kMouseTouchId, x, y); break;
    case TouchPhase::Cancelled: break;  // the mouse's touch is cancelled only with all others
  }
}

void TouchAdapter::mouseLifted() {
  // No position comes with this call, so the touch ends where it was last seen.
  auto it = touches_.find(kMouseTouchId);
  if (it != touches_.end()) end(kMouseTouchId, it->second.x, it->second.y);
}

void TouchAdapter::finger(TouchPhase phase, int64_t fingerId, float x, float y) {
  auto it = fingerIds_.find(fingerId);
  if (phase == TouchPhase::Began) {
    if (it != fingerIds_.end()) return;  // already down: the screen repeats itself
    // Ids count up and are not given out again: a finger that gets 2, lifts and lands once more
    // gets 3.
    int64_t id = nextFingerId_++;
    fingerIds_[fingerId] = id;
    begin(id, x, y, 1);
    return;
  }
  if (it == fingerIds_.end()) return;
  int64_t id = it->second;
  if (phase == TouchPhase::Moved) {
    move(id, x, y);
    return;
  }
  fingerIds_.erase(it);
  if (phase == TouchPhase::Ended) {
    end(id, x, y);
  } else if (auto t = touches_.find(id); t != touches_.end()) {
    // A cancelled touch reports its last stored position, not the x and y passed in.
    TouchPoint gone = t->second;
    touches_.erase(t);
    send(TouchPhase::Cancelled, {gone});
  }
}

void TouchAdapter::cancelAll() {
  if (touches_.empty()) return;
  std::vector<TouchPoint> all;
  all.reserve(touches_.size());
  for (const auto& [id, t] : touches_) all.push_back(t);
  touches_.clear();
  // Later moves and lifts of these fingers are ignored until they touch down again.
  fingerIds_.clear();
  send(TouchPhase::Cancelled, all);
}

void TouchAdapter::begin(int64_t id, float x, float y, int tapCount) {
  // A new touch-down of a touch still down: the old one never ended, so it is cancelled.
  if (auto old = touches_.find(id); old != touches_.end()) {
    TouchPoint stale = old->second;
    touches_.erase(old);
    send(TouchPhase::Cancelled, {stale});
  }
  TouchPoint t{id, x, y, tapCount};
  touches_[id] = t;
  send(TouchPhase::Began, {t});
}

void TouchAdapter::move(int64_t id, float x, float y) {
  auto it = touches_.find(id);
  if (it == touches_.end()) return;
  it->second.x = x;
  it->second.y = y;
  send(TouchPhase::Moved, {it->second});
}

void TouchAdapter::end(int64_t id, float x, float y) {
  auto it = touches_.find(id);
  if (it == touches_.end()) return;
  TouchPoint t = it->second;
  t.x = x;
  t.y = y;
  touches_.erase(it);
  send(TouchPhase::Ended, {t});
}

void TouchAdapter::send(TouchPhase phase, const std::vector<TouchPoint>& touches) {
  // If the capture took a touch's Began, the dispatcher has no record of that id and skips its
  // later events, even when the capture lets them through.
  if (capture_ && capture_(phase, touches)) return;
  TouchDispatcher::sharedDispatcher().handleTouches(phase, touches);
}

}  // namespace engine
