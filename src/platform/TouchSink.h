#pragma once
// Where the application loop sends touches (mouse, touch screen, scripts).
#include <cstdint>
#include <vector>

namespace platform {

struct TouchPoint {
  int64_t id = 0;
  float x = 0, y = 0;  // engine points, origin bottom-left
  int tapCount = 1;
};

class TouchSink {
 public:
  virtual ~TouchSink() = default;
  virtual void touchesBegan(const std::vector<TouchPoint>& touches) = 0;
  virtual void touchesMoved(const std::vector<TouchPoint>& touches) = 0;
  virtual void touchesEnded(const std::vector<TouchPoint>& touches) = 0;
  virtual void touchesCancelled(const std::vector<TouchPoint>& touches) = 0;
};

}  // namespace platform
