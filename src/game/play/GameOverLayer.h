#pragma once
// The overlay of a lost run: the game-over picture, the run's score and five
// buttons (level menu, try again, share, Game Center, store). On the first
// two levels of the first world it reminds the player how to play; until the
// player has once accepted it, the store invitation comes up over it. The
// game-over banner and an interstitial show with it.
#include <functional>
#include <memory>
#include <string>

#include "play/PlayOverlay.h"

namespace engine {
class LabelTTF;
class Sprite;
}  // namespace engine

class GameOverLayer : public PlayOverlay {
 public:
  using Target = std::function<void(GameOverLayer*)>;
  // Makes the store invitation shown over the overlay.
  using DesignLayerMaker = std::function<engine::NodePtr()>;

  static std::shared_ptr<GameOverLayer> node() { return std::make_shared<GameOverLayer>(); }
  // init
  GameOverLayer();
  ~GameOverLayer() override;
  std::string className() const override { return "GameOverLayer"; }

  // The game-over overlay made most recently while it exists (the store
  // invitation's close button reaches its overlay this way); nullptr once
  // that overlay is freed.
  static GameOverLayer* instance();

  // Who makes the store invitation; without one no invitation is shown.
  static void setDesignLayerMaker(DesignLayerMaker maker);

  // --- set by the play layer before it adds the overlay ---
  // setTarget:selector: — `target` is called with this overlay; an empty one
  // stores nothing.
  void setTarget(Target target);
  // setRankingValue:coin:level:stage:
  void setRankingValue(int timeTarget, int coinTarget, int level, int stage);
  // Kept for the play layer's sake only: a lost run is never graded here.
  bool successed() const { return _successed; }
  void setSuccessed(bool v) { _successed = v; }
  bool getIsMultiplayer() const { return isMultiplayer; }
  void setIsMultiplayer(bool v) { isMultiplayer = v; }
  int playingTime() const { return _playingime; }
  void setPlayingTime(int seconds) { _playingime = seconds; }
  int score() const { return _score; }
  void setScore(int v) { _score = v; }
  int gold() const { return _gold; }
  void setGold(int v) { _gold = v; }
  int qc() const { return _qc; }
  void setQc(int v) { _qc = v; }
  // The choice handed back: YES for the next level, NO to play again.
  bool nextLevel() const { return _nextLevel; }
  void setNextLevel(bool v) { _nextLevel = v; }
  int getCountQC() const { return countQC; }
  int rankingTime() const { return _rankingTime; }
  int rankingCoin() const { return _rankingCoin; }
  int level() const { return _level; }
  int stage() const { return _stage; }

  void onEnter() override;
  void onExit() override;

  // displayGameOverAnimation: — starts the 0.05 s count-up.
  void displayGameOverAnimation() override;
  // updateQuimblCoin: — one count-up tick.
  void updateQuimblCoin(float dt) override;
  void dispNewDesignLayer();
  void removeNewDesignLayer();
  // setBtnState: — shows or hides the five buttons.
  void setBtnState(bool visible);

  void actionLevelMenu(engine::MenuItem* sender);
  void actionTryAgain(engine::MenuItem* sender);
  void actionFacebook(engine::MenuItem* sender);
  void actionGameCenter(engine::MenuItem* sender);
  void actionStore(engine::MenuItem* sender);
  // No button calls these two.
  void actionNextLevel(engine::MenuItem* sender);
  void actionEmail(engine::MenuItem* sender);
  void setTitle(const std::string&) {}

  std::shared_ptr<engine::Sprite> qvSprite;
  std::shared_ptr<engine::Sprite> labelSprite;
  std::shared_ptr<engine::Sprite> scoreBgSprite;
  std::shared_ptr<engine::LabelTTF> labelScore;
  // Children of the overlay (the tree owns them); the first is the store button.
  GrowButton* btnStore = nullptr;
  GrowButton* btnLevelMenu = nullptr;
  GrowButton* btnTryAgain = nullptr;
  GrowButton* btnFacebook = nullptr;
  GrowButton* btnGameCenter = nullptr;
  // The store invitation while it shows (a child), else nullptr.
  engine::Node* designLayer = nullptr;

 private:
  bool _successed = false;
  int _gold = 0;
  int _qc = 0;
  int _score = 0;
  int countQC = 0;
  int countGold = 0;
  bool _nextLevel = false;
  int _playingime = 0;
  int _rankingTime = 0;
  int _rankingCoin = 0;
  int _level = 0;
  int _stage = 0;
  bool isMultiplayer = false;
};
