/*
 * Gives menu items their reactions to a press, its release and activation. Sprite items show one
 * of up to three child nodes, label items scale themselves, and toggle items pass the press to the
 * sub-item on show. Activation ends in MenuItem::activate, which runs the callback when the item
 * is enabled. The composite items take their content size from a child, since that size is the
 * area a menu's hit test uses.
 */
#include "engine/MenuItem.h"

#include "engine/ActionTransform.h"
#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "platform/Log.h"

namespace engine {
namespace {
// Marks the label item's zoom actions, so that they can be stopped without touching its other
// actions.
constexpr int kZoomActionTag = static_cast<int>(0xc0c05002u);
}

// --- MenuItem ---

std::shared_ptr<MenuItem> MenuItem::create(Callback callback) {
  return std::make_shared<MenuItem>(std::move(callback));
}

MenuItem::MenuItem(Callback callback) : callback_(std::move(callback)) { setAnchorPoint({0.5f, 0.5f}); }

void MenuItem::activate() {
  if (!isEnabled_ || !callback_) return;
  auto keep = weak_from_this().lock();  // the callback may remove the item's menu
  // Called through a copy, since the callback may set a new one on this item while it runs.
  auto cb = callback_;
  cb(this);
}

// The anchor is a fraction of the size: position (100, 50), size 40 by 20 and anchor 0.5 give the
// corner (80, 40).
Rect MenuItem::rect() const {
  return {position_.x - contentSize_.width * anchorPoint_.x, position_.y - contentSize_.height * anchorPoint_.y,
          contentSize_.width, contentSize_.height};
}

// --- MenuItemSprite ---

std::shared_ptr<MenuItemSprite> MenuItemSprite::create(NodePtr normal, NodePtr selected, NodePtr disabled,
                                                       Callback callback) {
  return std::make_shared<MenuItemSprite>(std::move(normal), std::move(selected), std::move(disabled),
                                          std::move(callback));
}

std::shared_ptr<MenuItemSprite> MenuItemSprite::create(NodePtr normal, NodePtr selected, Callback callback) {
  return create(std::move(normal), std::move(selected), nullptr, std::move(callback));
}

MenuItemSprite::MenuItemSprite(NodePtr normal, NodePtr selected, NodePtr disabled, Callback callback)
    : MenuItem(std::move(callback)) {
  if (!normal) platform::logError("MenuItemSprite: no normal image");
  setNormalImage(std::move(normal));
  setSelectedImage(std::move(selected));
  setDisabledImage(std::move(disabled));
}

void MenuItemSprite::replaceImage(NodePtr& slot, NodePtr image) {
  // The old image is cleaned up as it leaves, so a node already in the slot must not go through
  // the removal below.
  if (slot == image) return;
  if (slot) removeChild(slot.get(), true);
  slot = std::move(image);
  if (slot) {
    // addChild refuses a node that has a parent; leaving without clean-up keeps the image's
    // actions.
    if (slot->getParent()) slot->removeFromParentAndCleanup(false);
    slot->setAnchorPoint({0, 0});
    slot->setPosition(0, 0);
    addChild(slot);
  }
  updateImages();
}

void MenuItemSprite::setNormalImage(NodePtr image) {
  replaceImage(normal_, std::move(image));
  // The normal image alone sets the size, so the touch area stays the same whichever image shows.
  setContentSize(normal_ ? normal_->getContentSize() : Size{});
}

void MenuItemSprite::setSelectedImage(NodePtr image) { replaceImage(selected_, std::move(image)); }
void MenuItemSprite::setDisabledImage(NodePtr image) { replaceImage(disabled_, std::move(image)); }

// Picks one image and hides the others. The press counts only while the item is enabled, so a
// disabled item without a disabled image shows the normal one even if isSelected_ is set.
void MenuItemSprite::updateImages() {
  Node* shown = normal_.get();
  if (!isEnabled_ && disabled_) shown = disabled_.get();
  else if (isEnabled_ && isSelected_ && selected_) shown = selected_.get();
  for (Node* n : {normal_.get(), selected_.get(), disabled_.get()})
    if (n) n->setVisible(n == shown);
}

void MenuItemSprite::selected() {
  MenuItem::selected();
  updateImages();
}

void MenuItemSprite::unselected() {
  MenuItem::unselected();
  updateImages();
}

void MenuItemSprite::setIsEnabled(bool enabled) {
  MenuItem::setIsEnabled(enabled);
  updateImages();
}

// Reaches the images held now; one set later keeps its own colour.
void MenuItemSprite::setColor(Color3B c) {
  MenuItem::setColor(c);
  for (auto* n : {normal_.get(), selected_.get(), disabled_.get()})
    if (n) n->setColor(c);
}

void MenuItemSprite::setOpacity(uint8_t o) {
  MenuItem::setOpacity(o);
  for (auto* n : {normal_.get(), selected_.get(), disabled_.get()})
    if (n) n->setOpacity(o);
}

// --- MenuItemImage ---

std::shared_ptr<MenuItemImage> MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                                     const std::string& disabledFile, Callback callback) {
  auto sprite = [](const std::string& file) -> NodePtr { return file.empty() ? nullptr : Sprite::create(file); };
  return std::make_shared<MenuItemImage>(sprite(normalFile), sprite(selectedFile), sprite(disabledFile),
                                         std::move(callback));
}

std::shared_ptr<MenuItemImage> MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                                     Callback callback) {
  return create(normalFile, selectedFile, "", std::move(callback));
}

// --- MenuItemLabel ---

std::shared_ptr<MenuItemLabel> MenuItemLabel::create(NodePtr label, Callback callback) {
  return std::make_shared<MenuItemLabel>(std::move(label), std::move(callback));
}

MenuItemLabel::MenuItemLabel(NodePtr label, Callback callback) : MenuItem(std::move(callback)) {
  if (!label) platform::logError("MenuItemLabel: no label");
  setLabel(std::move(label));
}

void MenuItemLabel::setLabel(NodePtr label) {
  if (label_) removeChild(label_.get(), true);
  label_ = std::move(label);
  if (!label_) {
    setContentSize({});
    return;
  }
  if (label_->getParent()) label_->removeFromParentAndCleanup(false);
  label_->setAnchorPoint({0, 0});
  label_->setPosition(0, 0);
  colorBackup_ = label_->getColor();
  addChild(label_);
  setContentSize(label_->getContentSize());
}

void MenuItemLabel::setString(const std::string& text) {
  if (auto* ttf = dynamic_cast<LabelTTF*>(label_.get())) ttf->setString(text);
  else if (auto* bm = dynamic_cast<LabelBMFont*>(label_.get())) bm->setString(text);
  else {
    platform::logError("MenuItemLabel::setString: the label takes no text");
    return;
  }
  // The new text may have another size, and the touch area must follow it.
  setContentSize(label_->getContentSize());
}

void MenuItemLabel::activate() {
  if (!isEnabled_) return;
  // Menu unselects before it activates, so there zoomed_ is already false and the scale back runs
  // on; an item activated while still pressed returns to its stored scale at once.
  if (zoomed_) {
    stopActionByTag(kZoomActionTag);
    setScale(originalScale_);
    zoomed_ = false;
  }
  MenuItem::activate();
}

void MenuItemLabel::selected() {
  if (!isEnabled_) return;
  MenuItem::selected();
  // While zoomed, the current scale may already be part of the way up, so the stored one stays the
  // reference. A stored 0.5 zooms to 0.6.
  if (zoomed_) stopActionByTag(kZoomActionTag);
  else originalScale_ = getScale();
  zoomed_ = true;
  auto zoom = ScaleTo::create(0.1f, originalScale_ * 1.2f);
  zoom->setTag(kZoomActionTag);
  runAction(zoom);
}

void MenuItemLabel::unselected() {
  if (!isEnabled_) return;
  MenuItem::unselected();
  // Two scale actions at once would fight over the same value, so the zoom up goes before the way
  // back starts.
  stopActionByTag(kZoomActionTag);
  auto back = ScaleTo::create(0.1f, originalScale_);
  back->setTag(kZoomActionTag);
  runAction(back);
  zoomed_ = false;
}

void MenuItemLabel::setIsEnabled(bool enabled) {
  // Only a real change touches the colours: disabling twice would otherwise store the grey as the
  // colour to restore.
  if (enabled != isEnabled_ && label_) {
    if (!enabled) {
      colorBackup_ = label_->getColor();
      label_->setColor(disabledColor_);
    } else {
      label_->setColor(colorBackup_);
    }
  }
  MenuItem::setIsEnabled(enabled);
}

void MenuItemLabel::setColor(Color3B c) {
  MenuItem::setColor(c);
  if (label_) label_->setColor(c);
  colorBackup_ = c;
}

void MenuItemLabel::setOpacity(uint8_t o) {
  MenuItem::setOpacity(o);
  if (label_) label_->setOpacity(o);
}

// --- MenuItemToggle ---

std::shared_ptr<MenuItemToggle> MenuItemToggle::create(std::vector<std::shared_ptr<MenuItem>> items,
                                                       Callback callback) {
  return std::make_shared<MenuItemToggle>(std::move(items), std::move(callback));
}

MenuItemToggle::MenuItemToggle(std::vector<std::shared_ptr<MenuItem>> items, Callback callback)
    : MenuItem(std::move(callback)) {
  for (auto& item : items) {
    if (item) subItems_.push_back(std::move(item));
    else platform::logError("MenuItemToggle: a null sub-item was left out");
  }
  if (!subItems_.empty()) show(0);
}

void MenuItemToggle::addSubItem(std::shared_ptr<MenuItem> item) {
  if (!item) return;
  subItems_.push_back(std::move(item));
  if (selectedIndex_ < 0) show(0);
}

// Swaps the child on show; `index` must be in range, which the callers ensure. The outgoing
// sub-item leaves without clean-up, so its actions and timers are kept for when it is shown again.
// The toggle takes the new one's size and places it at its centre.
void MenuItemToggle::show(int index) {
  if (selectedIndex_ >= 0 && selectedIndex_ < static_cast<int>(subItems_.size())) {
    auto& old = subItems_[selectedIndex_];
    if (old->getParent() == this) removeChild(old.get(), false);
  }
  selectedIndex_ = index;
  auto& item = subItems_[index];
  if (item->getParent() && item->getParent() != this) item->removeFromParentAndCleanup(false);
  Size s = item->getContentSize();
  setContentSize(s);
  item->setPosition(s.width / 2, s.height / 2);
  if (!item->getParent()) addChild(item);
}

void MenuItemToggle::setSelectedIndex(int index) {
  if (index < 0 || index >= static_cast<int>(subItems_.size())) {
    platform::logError("MenuItemToggle::setSelectedIndex: no sub-item " + std::to_string(index));
    return;
  }
  if (index != selectedIndex_) show(index);
}

std::shared_ptr<MenuItem> MenuItemToggle::selectedItem() const {
  if (selectedIndex_ < 0 || selectedIndex_ >= static_cast<int>(subItems_.size())) return nullptr;
  return subItems_[selectedIndex_];
}

void MenuItemToggle::activate() {
  if (!isEnabled_) return;
  // Moves on before the callback, which thus sees the new index; with three sub-items, 2 gives (2
  // + 1) % 3 = 0. The sub-item's own callback is not called.
  if (!subItems_.empty()) setSelectedIndex((selectedIndex_ + 1) % static_cast<int>(subItems_.size()));
  MenuItem::activate();
}

void MenuItemToggle::selected() {
  MenuItem::selected();
  if (auto item = selectedItem()) item->selected();
}

// Menu calls this before activate, so it reaches the sub-item that was pressed, not the one
// activation brings up.
void MenuItemToggle::unselected() {
  MenuItem::unselected();
  if (auto item = selectedItem()) item->unselected();
}

void MenuItemToggle::setIsEnabled(bool enabled) {
  MenuItem::setIsEnabled(enabled);
  // Hidden sub-items too, so that each is in the right state when its turn comes; one added later
  // keeps its own.
  for (auto& item : subItems_) item->setIsEnabled(enabled);
}

void MenuItemToggle::setColor(Color3B c) {
  MenuItem::setColor(c);
  for (auto& item : subItems_) item->setColor(c);
}

void MenuItemToggle::setOpacity(uint8_t o) {
  MenuItem::setOpacity(o);
  for (auto& item : subItems_) item->setOpacity(o);
}

}  // namespace engine
