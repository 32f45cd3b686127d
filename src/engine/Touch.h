#pragma once
// One finger on the screen, from touch-down to lift-off. The dispatcher
// keeps the same Touch object for all of its events.
#include "engine/Types.h"

namespace engine {

// What the platform hands in: a finger id and its position in engine points,
// origin bottom-left (as platform::windowToPoints gives it).
struct TouchInput {
  int id = 0;
  float x = 0, y = 0;
  int tapCount = 1;
};

class Touch {
 public:
  Touch(int id, Vec2 location, float viewHeight, int tapCount, double timestamp)
      : id_(id), viewHeight_(viewHeight), location_(location), previous_(location), tapCount_(tapCount),
        timestamp_(timestamp) {}

  int getID() const { return id_; }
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
  int id_;
  float viewHeight_;
  Vec2 location_;
  Vec2 previous_;
  int tapCount_;
  double timestamp_;
};

}  // namespace engine
