#pragma once
// The overlay of a finished level: the level-complete picture, the run's
// score, one to three stars and four buttons (level menu, next level, share,
// store). On entry it grades the run against the level's coin and time
// targets, stores the grade and may show the rewards service's prize offer.
// The level-complete banner and an interstitial show with it.
#include <functional>
#include <memory>
#include <string>

#include "play/PlayOverlay.h"

namespace engine {
class LabelTTF;
class Sprite;
}  // namespace engine

class GameCompleteLayer : public PlayOverlay {
 public:
  using Target = std::function<void(GameCompleteLayer*)>;

  static std::shared_ptr<GameCompleteLayer> node() { return std::make_shared<GameCompleteLayer>(); }
  // init
  GameCompleteLayer();
  std::string className() const override { return "GameCompleteLayer"; }

  // The prize offer goes to a run that beats all three thresholds (strictly).
  static bool earnsPrizeOffer(int score, int coins, int playSeconds, int scoreForPrize, int coinsForPrize,
                              int timeForPrize);

  // --- set by the play layer before it adds the overlay ---
  bool successed() const { return _successed; }
  void setSuccessed(bool v) { _successed = v; }
  // setTarget:selector: — `target` is called with this overlay; an empty one
  // stores nothing.
  void setTarget(Target target);
  // setRankingValue:coin:level:stage:
  void setRankingValue(int timeTarget, int coinTarget, int level, int stage);
  int playingTime() const { return _playingime; }
  void setPlayingTime(int seconds) { _playingime = seconds; }
  int gold() const { return _gold; }
  void setGold(int coins) { _gold = coins; }
  int score() const { return _score; }
  void setScore(int v) { _score = v; }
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
  // The grade given on entry (0 when none was given).
  int grade() const { return grade_; }

  void onEnter() override;
  void onExit() override;

  // displayGameOverAnimation: — starts the 0.05 s count-up.
  void displayGameOverAnimation() override;
  // updateQuimblCoin: — one count-up tick.
  void updateQuimblCoin(float dt) override;

  void actionLevelMenu(engine::MenuItem* sender);
  void actionNextLevel(engine::MenuItem* sender);
  void actionFacebook(engine::MenuItem* sender);
  void actionStore(engine::MenuItem* sender);
  // No button on this overlay calls these.
  void actionTryAgain(engine::MenuItem* sender);
  void actionGameCenter(engine::MenuItem* sender);
  void actionEmail(engine::MenuItem* sender);
  void setTitle(const std::string&) {}

  std::shared_ptr<engine::Sprite> labelSprite;
  std::shared_ptr<engine::Sprite> scoreBgSprite;
  std::shared_ptr<engine::LabelTTF> labelScore;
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
  int grade_ = 0;
};
