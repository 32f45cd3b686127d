#pragma once
// The overlay of a lost run: the game-over picture, the run's score and five
// buttons (level menu, try again, share, Game Center, store). On the first
// two levels of the first world it reminds the player how to play; until the
// player has once accepted it, the store invitation comes up over it. The
// game-over banner and an interstitial show with it.
#include <functional>
#include <memory>
#include <string>

#include "kit/ScreenFactory.h"
#include "play/RunEndOverlay.h"

namespace engine {
class Sprite;
}

class GameOverLayer : public RunEndOverlay, public ScreenFactory<GameOverLayer> {
 public:
  using Target = std::function<void(GameOverLayer*)>;

  // init
  GameOverLayer();
  ~GameOverLayer() override;
  std::string className() const override { return "GameOverLayer"; }

  // The game-over overlay made most recently while it exists (the store
  // invitation's close button reaches its overlay this way); nullptr once
  // that overlay is freed.
  static GameOverLayer* instance();

  // --- set by the play layer before it adds the overlay ---
  // setTarget:selector: — `target` is called with this overlay; an empty one
  // stores nothing.
  void setTarget(Target target);
  // successed() is kept for the play layer's sake only: a lost run is never
  // graded here.
  bool getIsMultiplayer() const { return isMultiplayer; }
  void setIsMultiplayer(bool v) { isMultiplayer = v; }

  void onEnter() override;
  void onExit() override;

  void dispNewDesignLayer();
  void removeNewDesignLayer();
  // setBtnState: — shows or hides the five buttons.
  void setBtnState(bool visible);

  // No button calls next level or this.
  void actionEmail(engine::MenuItem* sender);

  std::shared_ptr<engine::Sprite> qvSprite;
  // Children of the overlay (the tree owns them); the first is the store button.
  GrowButton* btnStore = nullptr;
  GrowButton* btnLevelMenu = nullptr;
  GrowButton* btnTryAgain = nullptr;
  GrowButton* btnFacebook = nullptr;
  GrowButton* btnGameCenter = nullptr;
  // The store invitation while it shows (a child), else nullptr.
  engine::Node* designLayer = nullptr;

 private:
  bool isMultiplayer = false;
};
