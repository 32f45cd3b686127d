#pragma once
// Where the application loop sends what the pointers do: the left mouse
// button (a script's touch too) and the fingers of a touch screen, with
// positions already in engine points (origin bottom-left, inside the screen).
// The engine turns these into its touches (engine::TouchAdapter).
#include <cstdint>

namespace platform {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// One touch as the engine's dispatcher takes it. The id keeps its full
// width from the adapter to the dispatcher: nothing narrows it.
struct TouchPoint {
  int64_t id = 0;
  float x = 0, y = 0;
  int tapCount = 1;
};

class TouchSink {
 public:
  virtual ~TouchSink() = default;
  // The left button: Began at a point inside the screen (clicks: the click
  // count), Moved and Ended while it may be held; Cancelled is not sent.
  virtual void mouse(TouchPhase phase, float x, float y, int clicks) = 0;
  // The mouse's touch ends where it last was (a script's "up").
  virtual void mouseLifted() = 0;
  // A finger by the touch screen's own id (any 64-bit value).
  virtual void finger(TouchPhase phase, int64_t fingerId, float x, float y) = 0;
  // Every touch still down ends as cancelled (the window lost the focus).
  virtual void cancelAll() = 0;
};

}  // namespace platform
