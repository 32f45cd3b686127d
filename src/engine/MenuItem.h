#pragma once
// Menu items: what a menu's touch selects and activates. Activation calls the
// item's callback with the item itself. An item is hit inside its content
// rectangle; only visible, enabled items are.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace engine {

class MenuItem : public Node {
 public:
  using Callback = std::function<void(MenuItem* sender)>;
  static std::shared_ptr<MenuItem> create(Callback callback = {});
  explicit MenuItem(Callback callback = {});
  std::string className() const override { return "MenuItem"; }

  // Calls back (when enabled); the item stays alive through the call.
  virtual void activate();
  virtual void selected() { isSelected_ = true; }
  virtual void unselected() { isSelected_ = false; }
  virtual void setIsEnabled(bool enabled) { isEnabled_ = enabled; }
  bool isEnabled() const { return isEnabled_; }
  bool isSelected() const { return isSelected_; }
  // The item's rectangle in its parent's space (unscaled, as hit tests use it).
  Rect rect() const;

  void setCallback(Callback callback) { callback_ = std::move(callback); }
  const Callback& getCallback() const { return callback_; }

 protected:
  Callback callback_;
  bool isEnabled_ = true;
  bool isSelected_ = false;
};

// An item of up to three nodes: normal, selected (while pressed) and
// disabled; each is optional but the normal one, and missing ones fall back
// to the normal one.
class MenuItemSprite : public MenuItem {
 public:
  static std::shared_ptr<MenuItemSprite> create(NodePtr normal, NodePtr selected, NodePtr disabled,
                                                Callback callback = {});
  static std::shared_ptr<MenuItemSprite> create(NodePtr normal, NodePtr selected, Callback callback = {});
  MenuItemSprite(NodePtr normal, NodePtr selected, NodePtr disabled, Callback callback);
  std::string className() const override { return "MenuItemSprite"; }

  const NodePtr& getNormalImage() const { return normal_; }
  const NodePtr& getSelectedImage() const { return selected_; }
  const NodePtr& getDisabledImage() const { return disabled_; }
  void setNormalImage(NodePtr image);
  void setSelectedImage(NodePtr image);
  void setDisabledImage(NodePtr image);

  void selected() override;
  void unselected() override;
  void setIsEnabled(bool enabled) override;
  // Colour and opacity go to the images.
  void setColor(Color3B c) override;
  void setOpacity(uint8_t o) override;

 protected:
  void replaceImage(NodePtr& slot, NodePtr image);
  void updateImages();

  NodePtr normal_, selected_, disabled_;
};

// Image items from picture files (through engine sprites); an empty file
// name means no such image.
class MenuItemImage : public MenuItemSprite {
 public:
  static std::shared_ptr<MenuItemImage> create(const std::string& normalFile, const std::string& selectedFile,
                                               const std::string& disabledFile, Callback callback = {});
  static std::shared_ptr<MenuItemImage> create(const std::string& normalFile, const std::string& selectedFile,
                                               Callback callback = {});
  using MenuItemSprite::MenuItemSprite;
  std::string className() const override { return "MenuItemImage"; }
};

// A text item: any label node (text or bitmap-font label). It grows a little
// while pressed and greys when disabled.
class MenuItemLabel : public MenuItem {
 public:
  static std::shared_ptr<MenuItemLabel> create(NodePtr label, Callback callback = {});
  MenuItemLabel(NodePtr label, Callback callback);
  std::string className() const override { return "MenuItemLabel"; }

  const NodePtr& getLabel() const { return label_; }
  void setLabel(NodePtr label);
  // Sets the text of a LabelTTF or LabelBMFont label; the item takes its size.
  void setString(const std::string& text);
  Color3B getDisabledColor() const { return disabledColor_; }
  void setDisabledColor(Color3B c) { disabledColor_ = c; }

  void activate() override;
  void selected() override;
  void unselected() override;
  void setIsEnabled(bool enabled) override;
  void setColor(Color3B c) override;
  void setOpacity(uint8_t o) override;

 private:
  NodePtr label_;
  Color3B colorBackup_;
  Color3B disabledColor_{126, 126, 126};
  float originalScale_ = 1;
  bool zoomed_ = false;
};

// Switches between its sub-items on each activation, then calls back; the
// sub-item on show is `selectedIndex`.
class MenuItemToggle : public MenuItem {
 public:
  static std::shared_ptr<MenuItemToggle> create(std::vector<std::shared_ptr<MenuItem>> items, Callback callback = {});
  MenuItemToggle(std::vector<std::shared_ptr<MenuItem>> items, Callback callback);
  std::string className() const override { return "MenuItemToggle"; }

  int getSelectedIndex() const { return selectedIndex_; }
  // Out of range: logged and ignored.
  void setSelectedIndex(int index);
  std::shared_ptr<MenuItem> selectedItem() const;
  const std::vector<std::shared_ptr<MenuItem>>& getSubItems() const { return subItems_; }
  void addSubItem(std::shared_ptr<MenuItem> item);

  void activate() override;
  void selected() override;
  void unselected() override;
  void setIsEnabled(bool enabled) override;
  void setColor(Color3B c) override;
  void setOpacity(uint8_t o) override;

 private:
  void show(int index);

  std::vector<std::shared_ptr<MenuItem>> subItems_;
  int selectedIndex_ = -1;
};

using MenuItemPtr = std::shared_ptr<MenuItem>;

}  // namespace engine
