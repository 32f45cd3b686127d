#pragma once
// The overlay of a finished level: the level-complete picture, the run's
// score, one to three stars and four buttons (level menu, next level, share,
// store). On entry it grades the run against the level's coin and time
// targets, stores the grade and may show the rewards service's prize offer.
// The level-complete banner and an interstitial show with it.
#include <functional>
#include <memory>
#include <string>

#include "kit/ScreenFactory.h"
#include "play/RunEndOverlay.h"

namespace engine {
class LabelTTF;
class Sprite;
}  // namespace engine

class GameCompleteLayer : public RunEndOverlay, public ScreenFactory<GameCompleteLayer> {
 public:
  using Target = std::function<void(GameCompleteLayer*)>;

  // init
  GameCompleteLayer();
  std::string className() const override { return "GameCompleteLayer"; }

  // The prize offer goes to a run that beats all three thresholds (strictly).
  static bool earnsPrizeOffer(int score, int coins, int playSeconds, int scoreForPrize, int coinsForPrize,
                              int timeForPrize);

  // --- set by the play layer before it adds the overlay ---
  // setTarget:selector: — `target` is called with this overlay; an empty one
  // stores nothing.
  void setTarget(Target target);
  // The grade given on entry (0 when none was given).
  int grade() const { return grade_; }

  void onEnter() override;
  void onExit() override;

  // updateQuimblCoin: — one count-up tick; the coins drain with it.
  void updateQuimblCoin(float dt) override;

  // No button on this overlay calls try again, Game Center or this.
  void actionEmail(engine::MenuItem* sender);

  std::shared_ptr<engine::LabelTTF> labelLevel;  // never set
  // Children of the overlay (the tree owns them).
  engine::Sprite* _star1OnSprite = nullptr;
  engine::Sprite* _star2OnSprite = nullptr;
  engine::Sprite* _star3OnSprite = nullptr;
  engine::Sprite* _star1OffSprite = nullptr;
  engine::Sprite* _star2OffSprite = nullptr;
  engine::Sprite* _star3OffSprite = nullptr;
  GrowButton* btnLevelMenu = nullptr;
  GrowButton* btnNextLevel = nullptr;
  GrowButton* btnFacebook = nullptr;
  GrowButton* btnStore = nullptr;

 private:
  // Lights the stars of a grade at once; the others stay hidden.
  void showStars(int grade);

  int grade_ = 0;
};
