#pragma once
// The store invitation: a full-screen pop-up over the game-over overlay that
// invites the player to design the quimble in the store. Yes stores
// "NewState" (no later game over shows it) and opens the store; close only
// goes back to the overlay, and the invitation comes again next time.
#include <functional>
#include <memory>
#include <string>

#include "engine/Layer.h"
#include "kit/ScreenFactory.h"

namespace engine {
class MenuItem;
class Sprite;
}  // namespace engine
class GrowButton;

class NewDesignLayer : public engine::Layer, public ScreenFactory<NewDesignLayer> {
 public:
  NewDesignLayer();
  std::string className() const override { return "NewDesignLayer"; }
  void report(nlohmann::json& out) const override;

  // Accept: stores the answer and opens the store.
  void actionYes(engine::MenuItem* sender);
  // Close: back to the game-over overlay; nothing is stored.
  void actionBack(engine::MenuItem* sender);

  bool isLeaving() const { return leaving_; }
  // How the overlay that shows this pop-up takes it away; false when that
  // overlay is gone or no longer shows it, and the pop-up leaves alone.
  void setOnClose(std::function<bool(engine::Node&)> onClose) { onClose_ = std::move(onClose); }

  // Children of the layer (the node tree owns them).
  engine::Sprite* bgSprite = nullptr;
  engine::Sprite* overSprite = nullptr;
  GrowButton* btnYes = nullptr;
  GrowButton* btnClose = nullptr;

 private:
  friend class ScreenFactory<NewDesignLayer>;
  void init();

  bool leaving_ = false;
  std::function<bool(engine::Node&)> onClose_;
};
