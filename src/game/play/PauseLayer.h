#pragma once
// The overlay of a paused run: the pause picture and three buttons. Resume
// and restart hand the choice back to the play layer (resetGame NO / YES)
// and take the overlay away; level menu leaves the play scene. The pause
// banner shows while the overlay does.
#include <functional>
#include <memory>
#include <string>

#include "play/PlayOverlay.h"

class PauseLayer : public PlayOverlay {
 public:
  using Target = std::function<void(PauseLayer*)>;

  // initWithObjective: — the objective text is neither shown nor kept.
  static std::shared_ptr<PauseLayer> initWithObjective(const std::string& objective);
  explicit PauseLayer(const std::string& objective = "");
  std::string className() const override { return "PauseLayer"; }

  // setTarget:selector: — `target` is called with this overlay; an empty
  // one stores nothing.
  void setTarget(Target target);

  void onExit() override;

  void actionResume(engine::MenuItem* sender);
  void actionNewGame(engine::MenuItem* sender);
  void actionLevelMenu(engine::MenuItem* sender);
  // No button calls it: as level menu, to the title.
  void actionMainMenu(engine::MenuItem* sender);

  // The choice handed back: YES restarts the level, NO resumes.
  bool resetGame() const { return resetGame_; }
  void setResetGame(bool v) { resetGame_ = v; }

  // The buttons, for the play layer's and the tests' eyes (children).
  GrowButton* btnResume = nullptr;
  GrowButton* btnLevelMenu = nullptr;
  GrowButton* btnRestart = nullptr;

 private:
  bool resetGame_ = false;
};
