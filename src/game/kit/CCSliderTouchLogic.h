#pragma once
// The slider's touch handling: a menu whose one item is the thumb. A touch
// that begins on the thumb drags it along the track (x kept within
// -140..140, y at 0); with live dragging on, every move activates the thumb.
// On release the end action runs first, then the thumb is activated once
// more as the menu does.
#include <functional>
#include <memory>

#include "engine/Menu.h"

class CCSliderThumb;

class CCSliderTouchLogic : public engine::Menu {
 public:
  using EndCallback = std::function<void()>;

  // initWithTarget:selector: (init: no action); placed at (0, 0).
  static std::shared_ptr<CCSliderTouchLogic> create(engine::MenuItem::Callback callback = {});
  explicit CCSliderTouchLogic(std::shared_ptr<CCSliderThumb> thumb);
  std::string className() const override { return "CCSliderTouchLogic"; }

  CCSliderThumb* thumb() const { return _thumb; }
  bool liveDragging() const { return _liveDragging; }
  void setLiveDragging(bool on) { _liveDragging = on; }
  const EndCallback& endSelector() const { return _endSelector; }
  void setEndSelector(EndCallback cb) { _endSelector = std::move(cb); }

  bool touchBegan(engine::Touch& touch) override;
  void touchMoved(engine::Touch& touch) override;
  void touchEnded(engine::Touch& touch) override;

 private:
  CCSliderThumb* _thumb = nullptr;  // the one item; the tree owns it
  bool _liveDragging = false;
  EndCallback _endSelector;
};
