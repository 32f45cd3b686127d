/*
 * Builds menus around one image item and drives it through a touch: touchBegan() picks the item
 * under the finger, touchMoved() follows the finger on and off it, and touchEnded() or
 * touchCancelled() lets it go. `selectedItem_` holds the item being pressed, or null once the
 * finger has slid off, and `state_` keeps a second touch out until the first is over. Gaining or
 * losing focus starts a grow or shrink animation on the item. The text variant adds its title as a
 * child of the item, so the title scales along with it.
 */
#include "kit/GrowButton.h"

#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "engine/ActionTransform.h"
#include "engine/LabelBMFont.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "kit/ResourceManager.h"
#include "kit/SoundManager.h"
#include "platform/Device.h"

namespace {
// Back-out easing runs past the target and comes back to it, which gives each 0.1 second step its
// spring.
engine::FiniteTimeActionPtr springTo(float scale) {
  return engine::EaseBackOut::create(engine::ScaleTo::create(0.1f, scale));
}
}  // namespace

std::shared_ptr<GrowButton> GrowButton::buttonWithSprite(const std::string& normalImage, const std::string& selectImage,
                                                         Callback callback) {
  auto item = engine::MenuItemSprite::create(engine::Sprite::create(normalImage), engine::Sprite::create(selectImage),
                                             std::move(callback));
  return std::make_shared<GrowButton>(item);
}

std::shared_ptr<GrowButton> GrowButton::buttonWithSpriteFrame(const std::string& frameName,
                                                              const std::string& selectFrameName, Callback callback) {
  auto item = engine::MenuItemSprite::create(engine::Sprite::createWithSpriteFrameName(frameName),
                                             engine::Sprite::createWithSpriteFrameName(selectFrameName),
                                             std::move(callback));
  return std::make_shared<GrowButton>(item);
}

GrowButton::GrowButton(std::shared_ptr<engine::MenuItem> item) : engine::Menu({std::move(item)}) {}

engine::MenuItem* GrowButton::item() const {
  for (const auto& child : children_) {
    if (auto* i = dynamic_cast<engine::MenuItem*>(child.get())) return i;
  }
  return nullptr;
}

engine::MenuItem* GrowButton::itemForTouch(engine::Touch& touch) {
  engine::Vec2 location = touch.getLocation();
  for (const auto& child : children_) {
    auto* item = dynamic_cast<engine::MenuItem*>(child.get());
    if (!item || !item->getVisible() || !item->isEnabled()) continue;
    engine::Vec2 local = item->convertToNodeSpace(location);
    engine::Rect r = item->rect();
    // `local` is measured from the item's own corner, so the rect must start at (0, 0) to be
    // compared with it.
    r.origin = {0, 0};
    if (r.containsPoint(local)) return item;
  }
  return nullptr;
}

void GrowButton::animateFocusMenuItem(engine::MenuItem* item) {
  if (!item) return;
  // Goes to 1.2, dips to 1.15 and returns, 0.3 seconds in all; the item stays at 1.2 until it
  // loses focus.
  item->runAction(engine::Sequence::create({springTo(1.2f), springTo(1.15f), springTo(1.2f)}));
}

void GrowButton::animateFocusLoseMenuItem(engine::MenuItem* item) {
  if (!item) return;
  item->runAction(engine::Sequence::create({springTo(1.0f), springTo(1.05f), springTo(1.0f), springTo(1.0f)}));
}

bool GrowButton::touchBegan(engine::Touch& touch) {
  // A touch is refused while another is tracked, so each way out of a touch has to set `state_`
  // back to Waiting.
  if (state_ != engine::MenuState::Waiting || !visible_) return false;
  selectedItem_ = hold(itemForTouch(touch));
  if (!selectedItem_) return false;
  selectedItem_->selected();
  animateFocusMenuItem(selectedItem_.get());
  state_ = engine::MenuState::TrackingTouch;
  return true;
}

void GrowButton::touchMoved(engine::Touch& touch) {
  auto current = hold(itemForTouch(touch));
  if (current == selectedItem_) return;
  // Either side may be null here: `current` when the finger leaves the item, `selectedItem_` when
  // it comes back. The animation helpers ignore null.
  animateFocusLoseMenuItem(selectedItem_.get());
  animateFocusMenuItem(current.get());
  if (selectedItem_) selectedItem_->unselected();
  selectedItem_ = current;
  if (selectedItem_) selectedItem_->selected();
}

void GrowButton::touchEnded(engine::Touch&) {
  // The button may be removed by its own action: keep it alive until we return.
  auto self = sharedFromThis();
  // Comes before the item check, so the click is played even when the finger has left the item.
  if (playsClick()) SoundManager::sharedSoundManager().playEffect("UI_Button_1.mp3", false);
  // The local copy keeps the item for the shrink animation, whatever the action does to
  // `selectedItem_`.
  auto item = selectedItem_;
  if (item) {
    item->unselected();
    item->activate();
  }
  state_ = engine::MenuState::Waiting;
  animateFocusLoseMenuItem(item.get());
}

// Shrinks the item like a release, but with no click and no action.
void GrowButton::touchCancelled(engine::Touch&) {
  auto item = selectedItem_;
  if (item) item->unselected();
  animateFocusLoseMenuItem(item.get());
  state_ = engine::MenuState::Waiting;
}

std::shared_ptr<GrowTextButton> GrowTextButton::buttonWithSprite(const std::string& title,
                                                                 const std::string& normalImage,
                                                                 const std::string& selectImage, Callback callback) {
  auto item = engine::MenuItemSprite::create(engine::Sprite::create(normalImage), engine::Sprite::create(selectImage),
                                             std::move(callback));
  auto button = std::make_shared<GrowTextButton>(item);
  auto label = engine::LabelBMFont::create(title, ResourceManager::sharedResourceManager().getShadowFontName());
  if (label) {
    label->setAnchorPoint({0, 0});
    label->setPosition(item->rect().origin);
    item->addChild(label);
  }
  return button;
}

// Unlike the file-based form, stores the label in titleLabel, which setString() needs.
std::shared_ptr<GrowTextButton> GrowTextButton::buttonWithSpriteFrame(const std::string& title,
                                                                      const std::string& normalFrame,
                                                                      const std::string& selectFrame, Callback callback,
                                                                      bool centerText) {
  auto item = engine::MenuItemSprite::create(engine::Sprite::createWithSpriteFrameName(normalFrame),
                                             engine::Sprite::createWithSpriteFrameName(selectFrame),
                                             std::move(callback));
  auto button = std::make_shared<GrowTextButton>(item);
  auto label = engine::LabelBMFont::create(title, ResourceManager::sharedResourceManager().getShadowFontName());
  if (label) {
    engine::Size size = item->getContentSize();
    if (centerText) {
      label->setPosition(size.width / 2, size.height / 2);
    } else {
      // With the anchor on its left edge the text grows rightwards from x. For an item 60 high, y
      // is 15 on the pad and 18 elsewhere.
      label->setAnchorPoint({0, 0.5f});
      if (platform::Device::current().isPad()) label->setPosition(40, size.height / 2 - 15);
      else label->setPosition(20, size.height / 2 - 12);
    }
    item->addChild(label);
    button->titleLabel = label;
  }
  return button;
}

void GrowTextButton::setString(const std::string& text) {
  if (titleLabel) titleLabel->setString(text);
}
