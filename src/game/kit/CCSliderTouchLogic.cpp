/*
 * Moves the thumb with the finger inside a menu of one item. On touchBegan the base menu decides
 * whether the touch is taken, then touchMoved is reused so the thumb goes to the finger at once.
 */
#include "kit/CCSliderTouchLogic.h"

#include <algorithm>

#include "engine/Touch.h"
#include "kit/CCSliderThumb.h"

std::shared_ptr<CCSliderTouchLogic> CCSliderTouchLogic::create(engine::MenuItem::Callback callback) {
  return std::make_shared<CCSliderTouchLogic>(CCSliderThumb::create(std::move(callback)));
}

CCSliderTouchLogic::CCSliderTouchLogic(std::shared_ptr<CCSliderThumb> thumb) {
  setPosition(0, 0);
  _thumb = thumb.get();
  addChild(std::move(thumb));
}

bool CCSliderTouchLogic::touchBegan(engine::Touch& touch) {
  if (!engine::Menu::touchBegan(touch)) return false;
  touchMoved(touch);
  return true;
}

void CCSliderTouchLogic::touchMoved(engine::Touch& touch) {
  const engine::Vec2 p = convertTouchToNodeSpace(touch);
  // A touch at x 200 is held at 140, which the thumb reads as value 1.
  const float x = std::clamp(p.x, -CCSliderThumb::kHalfTrack, CCSliderThumb::kHalfTrack);
  _thumb->setPosition(x, 0);
  if (_liveDragging) _thumb->activate();
}

void CCSliderTouchLogic::touchEnded(engine::Touch& touch) {
  if (_endSelector) {
    auto end = _endSelector;  // the end action may replace itself
    end();
  }
  engine::Menu::touchEnded(touch);
}
