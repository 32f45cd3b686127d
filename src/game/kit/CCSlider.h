#pragma once
// A horizontal slider: a thumb dragged along a 280-point track centred on
// the slider's origin, a value 0..1, and a bar shown only as far as the
// screen asks (clippingBar) through a clipping node. The action gets the
// thumb while dragging (and whatever the caller hands it otherwise); both
// the thumb and the slider answer `value` (see valueOf).
#include <functional>
#include <memory>

#include "engine/Layer.h"
#include "engine/Sprite.h"

class CCNodeClipping;
class CCSliderThumb;
class CCSliderTouchLogic;

class CCSlider : public engine::Layer {
 public:
  using Callback = std::function<void(engine::Node* sender)>;
  using EndCallback = std::function<void()>;
  static constexpr int kClippingTag = 2;  // the clipping node in the slider, and the bar in it
  static constexpr int kBarTag = 2;
  static constexpr const char* kDefaultBar = "slider_red_bar.png";

  // sliderWithTarget:selector: (init: no action).
  static std::shared_ptr<CCSlider> sliderWithTarget(Callback callback);
  explicit CCSlider(Callback callback = {});
  std::string className() const override { return "CCSlider"; }

  // The value of a slider or of its thumb, as an action's sender; 0 for anything else.
  static float valueOf(const engine::Node* sender);

  float value() const;
  // Moves the thumb to 280 v - 140; nothing fires and v is not clamped.
  void setValue(float v);
  bool liveDragging() const;
  void setLiveDragging(bool on);
  // Runs when a drag ends, before the last action.
  void setTouchEndSelector(EndCallback cb);
  void setTouchEnabled(bool on);

  CCSliderThumb* thumb() const;
  CCSliderTouchLogic* touchLogic() const { return _touchLogic; }
  engine::Sprite* barImage() const { return barImage_; }
  // Puts `bar` in place of the current bar, shown whole.
  void setBarImage(std::shared_ptr<engine::Sprite> bar);
  // Shows `size` of the bar from its left and bottom edges.
  void clippingBar(engine::Size size);
  CCNodeClipping* clippingNode() const;

 private:
  engine::Rect barRegion(engine::Size barSize, engine::Size shown) const;

  CCSliderTouchLogic* _touchLogic = nullptr;  // child at z 3
  engine::Sprite* barImage_ = nullptr;        // child of the clipping node
};
