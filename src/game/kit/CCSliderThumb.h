#pragma once
// The slider's thumb: an image item whose x position along the 280-point
// track is the value, (x + 140) / 280. Activating it calls its action with
// the thumb itself.
#include <memory>

#include "engine/MenuItem.h"

class CCSliderThumb : public engine::MenuItemImage {
 public:
  static constexpr float kTrackWidth = 280;
  static constexpr float kHalfTrack = kTrackWidth / 2;
  static constexpr const char* kNormalImage = "sliderthumb.png";
  static constexpr const char* kSelectedImage = "sliderthumbsel.png";

  // initWithTarget:selector: (init: no action).
  static std::shared_ptr<CCSliderThumb> create(Callback callback = {});
  CCSliderThumb(engine::NodePtr normal, engine::NodePtr selected, Callback callback);
  std::string className() const override { return "CCSliderThumb"; }

  float value() const { return (position_.x + kHalfTrack) / kTrackWidth; }
  // Moves to x = 280 v - 140, y kept; v is not clamped and nothing fires.
  void setValue(float v) { setPosition(kTrackWidth * v - kHalfTrack, position_.y); }
};
