#pragma once
// Turns what the platform's pointers do into the dispatcher's touches: the
// mouse (and a script) is touch 1, each finger gets the next id from 2 on,
// for as long as it is down. A finger's own id keeps its full 64 bits, so two
// fingers never share a touch. Every touch goes to the dispatcher through its
// one way in, TouchDispatcher::handleTouches (the running director's).
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "engine/Touch.h"
#include "platform/TouchSink.h"

namespace engine {

class TouchAdapter : public platform::TouchSink {
 public:
  static constexpr int64_t kMouseTouchId = 1;

  // A screen drawn outside the node tree (a film) may take the touches before
  // the dispatcher: it answers true when it took them.
  using Capture = std::function<bool(TouchPhase phase, const std::vector<TouchPoint>& touches)>;

  void mouse(TouchPhase phase, float x, float y, int clicks) override;
  void mouseLifted() override;
  void finger(TouchPhase phase, int64_t fingerId, float x, float y) override;
  void cancelAll() override;

  void setCapture(Capture capture) { capture_ = std::move(capture); }

  // The touches down at the moment.
  size_t activeTouchCount() const { return touches_.size(); }

 private:
  void begin(int64_t id, float x, float y, int tapCount);
  void move(int64_t id, float x, float y);
  void end(int64_t id, float x, float y);
  void send(TouchPhase phase, const std::vector<TouchPoint>& touches);

  Capture capture_;
  std::map<int64_t, TouchPoint> touches_;  // by touch id
  std::map<int64_t, int64_t> fingerIds_;   // the screen's finger id -> touch id
  int64_t nextFingerId_ = 2;
};

}  // namespace engine
