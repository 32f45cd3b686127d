#pragma once
// A layer of menu items. It is a targeted touch handler at priority -128
// that claims (and swallows) a touch beginning on one of its visible,
// enabled items: the item is selected while the finger is on it, and
// activated when the finger lifts on it. Only the menu's own visible flag
// counts, not its parents'.
#include <memory>
#include <vector>

#include "engine/Layer.h"
#include "engine/MenuItem.h"

namespace engine {

enum class MenuState { Waiting, TrackingTouch };

class Menu : public Layer {
 public:
  static std::shared_ptr<Menu> create(std::vector<std::shared_ptr<MenuItem>> items = {});
  // Centred on the window, its items placed from its centre.
  explicit Menu(std::vector<std::shared_ptr<MenuItem>> items = {});
  std::string className() const override { return "Menu"; }

  void registerWithTouchDispatcher() override;
  bool touchBegan(Touch& touch) override;
  void touchMoved(Touch& touch) override;
  void touchEnded(Touch& touch) override;
  void touchCancelled(Touch& touch) override;
  void onExit() override;

  // The first visible, enabled item whose rectangle holds the touch.
  virtual MenuItem* itemForTouch(Touch& touch);

  // In a column (first on top) or a row (first on the left), centred.
  void alignItemsVertically(float padding = 5);
  void alignItemsHorizontally(float padding = 5);

  // A disabled menu claims no touches.
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }
  MenuState getState() const { return state_; }
  const std::shared_ptr<MenuItem>& getSelectedItem() const { return selectedItem_; }

 protected:
  static std::shared_ptr<MenuItem> hold(MenuItem* item);

  MenuState state_ = MenuState::Waiting;
  std::shared_ptr<MenuItem> selectedItem_;
  bool enabled_ = true;
};

using MenuPtr = std::shared_ptr<Menu>;

}  // namespace engine
