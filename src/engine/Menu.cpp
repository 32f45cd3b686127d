/*
 * Turns one tracked touch into selection and activation of the menu's items. A press on an item
 * claims the touch and moves the state to TrackingTouch; moves shift the selection, and the end or
 * a cancel returns the state to Waiting. The selected item is held by shared pointer, so it
 * outlives a removal from the menu during the touch.
 */
#include "engine/Menu.h"

#include "engine/Director.h"
#include "engine/Touch.h"

namespace engine {

std::shared_ptr<Menu> Menu::create(std::vector<std::shared_ptr<MenuItem>> items) {
  return std::make_shared<Menu>(std::move(items));
}

Menu::Menu(std::vector<std::shared_ptr<MenuItem>> items) {
  touchEnabled_ = true;
  Size s = Director::sharedDirector().getWinSize();
  // A layer ignores its anchor for placement, so the menu's origin, from which items are placed,
  // lands on the window's centre.
  setPosition(s.width / 2, s.height / 2);
  // Rising z keeps the children in the order given, which alignment and hit testing follow.
  int z = 0;
  for (auto& item : items)
    if (item) addChild(item, z++);
}

void Menu::registerWithTouchDispatcher() {
  TouchDispatcher::sharedDispatcher().addTargetedDelegate(this, kMenuHandlerPriority, true);
}

std::shared_ptr<MenuItem> Menu::hold(MenuItem* item) {
  if (!item) return nullptr;
  return std::static_pointer_cast<MenuItem>(item->sharedFromThis());
}

MenuItem* Menu::itemForTouch(Touch& touch) {
  const Vec2 location = touch.getLocation();
  for (auto& child : children_) {
    auto* item = dynamic_cast<MenuItem*>(child.get());
    if (!item || !item->getVisible() || !item->isEnabled()) continue;
    Vec2 local = item->convertToNodeSpace(location);
    Rect r{{0, 0}, item->getContentSize()};
    if (r.containsPoint(local)) return item;
  }
  return nullptr;
}

bool Menu::touchBegan(Touch& touch) {
  // A second finger is refused while one is tracked.
  if (state_ != MenuState::Waiting || !visible_ || !enabled_) return false;
  selectedItem_ = hold(itemForTouch(touch));
  if (!selectedItem_) return false;
  selectedItem_->selected();
  state_ = MenuState::TrackingTouch;
  return true;
}

void Menu::touchMoved(Touch& touch) {
  auto current = hold(itemForTouch(touch));
  if (current == selectedItem_) return;
  if (selectedItem_) selectedItem_->unselected();
  selectedItem_ = current;
  if (selectedItem_) selectedItem_->selected();
}

void Menu::touchEnded(Touch&) {
  // A local copy, because the callback may take the menu off the tree, and onExit resets
  // selectedItem_.
  auto item = selectedItem_;
  state_ = MenuState::Waiting;
  if (item) {
    item->unselected();
    item->activate();
  }
}

void Menu::touchCancelled(Touch&) {
  if (selectedItem_) selectedItem_->unselected();
  state_ = MenuState::Waiting;
}

void Menu::onExit() {
  if (state_ == MenuState::TrackingTouch) {
    if (selectedItem_) selectedItem_->unselected();
    state_ = MenuState::Waiting;
  }
  selectedItem_.reset();
  Layer::onExit();
}

void Menu::alignItemsVertically(float padding) {
  // Starts at minus one padding, as each item adds one. Heights 20 and 30 with padding 5 give 55:
  // y starts at 27.5 and the centres land at 17.5 and -12.5.
  float height = -padding;
  for (auto& c : children_) height += c->getContentSize().height * c->getScaleY() + padding;
  float y = height / 2;
  for (auto& c : children_) {
    float h = c->getContentSize().height * c->getScaleY();
    c->setPosition(0, y - h / 2);
    y -= h + padding;
  }
}

void Menu::alignItemsHorizontally(float padding) {
  float width = -padding;
  for (auto& c : children_) width += c->getContentSize().width * c->getScaleX() + padding;
  float x = -width / 2;
  for (auto& c : children_) {
    float w = c->getContentSize().width * c->getScaleX();
    c->setPosition(x + w / 2, 0);
    x += w + padding;
  }
}

}  // namespace engine
