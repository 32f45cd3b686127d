#pragma once
// What the two overlays that end a run (game over, level complete) share on
// top of any play overlay: the run's result the play layer hands them, the
// score label, the coin count-up tick and the buttons both offer.
#include <memory>
#include <string>

#include "play/PlayOverlay.h"

namespace engine {
class LabelTTF;
class Sprite;
}  // namespace engine

class RunEndOverlay : public PlayOverlay {
 public:
  // `scorePrefix` stands before the score in the score label.
  explicit RunEndOverlay(std::string scorePrefix);
  std::string className() const override { return "RunEndOverlay"; }

  // --- set by the play layer before it adds the overlay ---
  // setRankingValue:coin:level:stage:
  void setRankingValue(int timeTarget, int coinTarget, int level, int stage);
  bool successed() const { return _successed; }
  void setSuccessed(bool v) { _successed = v; }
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

  void onExit() override;

  // displayGameOverAnimation: — starts the 0.05 s count-up.
  using PlayOverlay::displayGameOverAnimation;
  // updateQuimblCoin: — one count-up tick.
  void updateQuimblCoin(float dt) override;

  void actionLevelMenu(engine::MenuItem* sender);
  void actionTryAgain(engine::MenuItem* sender);
  void actionNextLevel(engine::MenuItem* sender);
  void actionFacebook(engine::MenuItem* sender);
  void actionGameCenter(engine::MenuItem* sender);
  void actionStore(engine::MenuItem* sender);
  void setTitle(const std::string&) {}

  std::shared_ptr<engine::Sprite> labelSprite;
  std::shared_ptr<engine::Sprite> scoreBgSprite;
  std::shared_ptr<engine::LabelTTF> labelScore;

 protected:
  // A picture child (z 0) that the overlay also keeps hold of.
  std::shared_ptr<engine::Sprite> addKeptPicture(const std::string& phone, const std::string& pad,
                                                 engine::Vec2 phonePos, engine::Vec2 padPos);
  // The score label at the device's place, showing a score of 0.
  void addScoreLabel(engine::Vec2 phonePos, engine::Vec2 padPos);
  void showScore(int score);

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

 private:
  std::string scorePrefix_;
};
