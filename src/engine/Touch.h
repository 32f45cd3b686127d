#pragma once
// One finger on the screen, from touch-down to lift-off. The dispatcher
// keeps the same Touch object for all of its events.
#include <cstdint>

#include "engine/Types.h"
#include "platform/TouchSink.h"

namespace engine {

// What the dispatcher is handed: a touch id and its position in engine
// points, origin bottom-left. The platform's type, so no copy narrows it.
using TouchPoint = platform::TouchPoint;
using TouchPhase = platform::TouchPhase;

class Touch {
 public:
  Touch(int64_t id, Vec2 location, float viewHeight, int tapCount, double timestamp)
      : id_(id),
        viewHeight_(viewHeight),
        location_(location),
        previous_(location),
        tapCount_(tapCount),
        timestamp_(timestamp) {}

  int64_t getID() const { return id_; }
  // In engine (GL) points, origin bottom-left.
  Vec2 getLocation() const { return location_; }
  Vec2 getPreviousLocation() const { return previous_; }
  Vec2 getDelta() const { return location_ - previous_; }
  // In the view's points, origin top-left, y downward (convert with
  // Director::convertToGL).
  Vec2 getLocationInView() const { return {location_.x, viewHeight_ - location_.y}; }
  Vec2 getPreviousLocationInView() const { return {previous_.x, viewHeight_ - previous_.y}; }
  int getTapCount() const { return tapCount_; }
  // Seconds on the monotonic clock.
  double getTimestamp() const { return timestamp_; }

  void moveTo(Vec2 location, int tapCount, double timestamp) {
    previous_ = location_;
    location_ = location;
    tapCount_ = tapCount;
    timestamp_ = timestamp;
  }

 private:
  int64_t id_;
  float viewHeight_;
  Vec2 location_;
  Vec2 previous_;
  int tapCount_;
  double timestamp_;
};

}  // namespace engine
