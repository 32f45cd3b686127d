/*
 * Assembles a slider from a clipping node holding the bar and a touch logic holding the thumb. The
 * value is not stored here: reads and writes go to the thumb, whose position is the value. The bar
 * does not follow the value by itself; clippingBar sets how much of it shows.
 */
#include "kit/CCSlider.h"

#include "kit/CCNodeClipping.h"
#include "kit/CCSliderThumb.h"
#include "kit/CCSliderTouchLogic.h"

std::shared_ptr<CCSlider> CCSlider::sliderWithTarget(Callback callback) {
  return std::make_shared<CCSlider>(std::move(callback));
}

CCSlider::CCSlider(Callback callback) {
  engine::MenuItem::Callback onThumb;
  // An empty callback is not wrapped, because calling the wrapper would then throw.
  if (callback) onThumb = [callback](engine::MenuItem* thumb) { callback(thumb); };
  auto logic = CCSliderTouchLogic::create(std::move(onThumb));
  // The pointer is taken before the move below and does not own; the child list keeps the object
  // alive.
  _touchLogic = logic.get();

  auto clipping = CCNodeClipping::create();
  clipping->setPosition(0, 0);
  auto bar = engine::Sprite::create(kDefaultBar);
  barImage_ = bar.get();
  clipping->setClippingRegion(barRegion(bar->getContentSize(), bar->getContentSize()));
  clipping->addChild(std::move(bar), 1, kBarTag);
  addChild(std::move(clipping), 2, kClippingTag);
  addChild(std::move(logic), 3);
}

float CCSlider::valueOf(const engine::Node* sender) {
  // A null sender fails both casts and gives 0 too.
  if (auto* s = dynamic_cast<const CCSlider*>(sender)) return s->value();
  if (auto* t = dynamic_cast<const CCSliderThumb*>(sender)) return t->value();
  return 0;
}

CCSliderThumb* CCSlider::thumb() const { return _touchLogic->thumb(); }
float CCSlider::value() const { return thumb()->value(); }
void CCSlider::setValue(float v) { thumb()->setValue(v); }
bool CCSlider::liveDragging() const { return _touchLogic->liveDragging(); }
void CCSlider::setLiveDragging(bool on) { _touchLogic->setLiveDragging(on); }
void CCSlider::setTouchEndSelector(EndCallback cb) { _touchLogic->setEndSelector(std::move(cb)); }
void CCSlider::setTouchEnabled(bool on) { _touchLogic->setIsTouchEnabled(on); }

CCNodeClipping* CCSlider::clippingNode() const {
  return dynamic_cast<CCNodeClipping*>(getChildByTag(kClippingTag).get());
}

// The bar is centred on the slider's origin; the region starts at its
// bottom-left corner, measured from the slider's position in its parent.
engine::Rect CCSlider::barRegion(engine::Size barSize, engine::Size shown) const {
  // The position is read at the time of the call, so after the slider moves the region stays until
  // clippingBar or setBarImage runs again. A 280 by 20 bar on a slider at (160, 100) starts at
  // (20, 90).
  return {position_.x - barSize.width / 2, position_.y - barSize.height / 2, shown.width, shown.height};
}

void CCSlider::setBarImage(std::shared_ptr<engine::Sprite> bar) {
  // Passing the current bar again changes nothing, so its present clipping stays.
  if (!bar || bar.get() == barImage_) return;
  CCNodeClipping* clipping = clippingNode();
  if (!clipping) return;
  clipping->removeChildByTag(kBarTag, true);
  barImage_ = bar.get();
  // Read before the move below empties the pointer.
  const engine::Size size = bar->getContentSize();
  clipping->addChild(std::move(bar), 1, kBarTag);
  clipping->setClippingRegion(barRegion(size, size));
}

void CCSlider::clippingBar(engine::Size size) {
  CCNodeClipping* clipping = clippingNode();
  if (!clipping || !barImage_) return;
  clipping->setClippingRegion(barRegion(barImage_->getContentSize(), size));
}
