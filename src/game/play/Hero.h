#pragma once
// The quimble the player steers: a node under the hills that follows one
// Box2D body in the play scene's world, eats the pickups it touches, notices
// take-off and landing, and draws itself with the pieces worn in the store.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include <box2d/b2_math.h>

#include "engine/Node.h"
#include "play/Coin.h"
#include "play/PickupTable.h"

class b2Body;
class b2World;
class HeroContactListener;

namespace engine {
class Sprite;
}

// What the hero needs from the play scene and what it tells it. The play
// layer implements it; the hero only refers to it.
class HeroListener {
 public:
  virtual ~HeroListener() = default;
  // The physics world of the run. Shared so that the world outlives the
  // hero's body and the contact listener the hero sets on it.
  virtual std::shared_ptr<b2World> world() const = 0;

  // Called during the physics step: must not change the world.
  virtual void heroCrashed(b2Vec2 velocity) = 0;
  virtual void setHelpTouch(bool show) = 0;

  virtual void tookOff() = 0;  // a fast take-off: the launch bonus
  virtual void showCloudsBonus() = 0;
  virtual void setFlyCloudCount(int count) = 0;
  virtual void tookRegularCoin() = 0;
  virtual void showTookSpeed() = 0;
  virtual void setEattedSpeedCoinCount(int count) = 0;
  virtual void tookExtraTime() = 0;
  virtual void showTookExtraTime() = 0;
  virtual void setEattedTimeCoinCount(int count) = 0;
  virtual void showTookDoublePoints() = 0;
  virtual void setEattedScore2xCoinCount(int count) = 0;
  virtual void showTookMagnet() = 0;
  virtual void setEattedMagnetCoinCount(int count) = 0;
  virtual void showTookBooster() = 0;
};

class Hero : public engine::Node {
 public:
  static constexpr float kPointsPerMetre = 32;
  static constexpr float kEmptyAngle = -1000;  // an unused slot of the angle history
  static constexpr int kRocketSeconds = 2;

  // A new hero made with initWithGame; the play scene adds it under the hills.
  static std::shared_ptr<Hero> heroWithGame(HeroListener* game);

  Hero() = default;
  ~Hero() override;
  std::string className() const override { return "Hero"; }
  // The run state a --report shows: awake, flying, finger, pickups in force.
  void report(nlohmann::json& out) const override;

  // Builds the hero in the game's world, asleep at the start position.
  bool initWithGame(HeroListener* game);
  // The body and its fixture at the start position, density by height level.
  void createBox2DBody();
  // speedValue, heightValue and the pool's magnet radius from the upgrades.
  void updateLevelValues();

  // --- the run ---
  void wake();                  // the first touch: active, a first push forward and up
  void sleep();                 // end of a run: inactive; the dive flag goes too
  void unsleep();               // active again without a push
  void dive();                  // every frame while a finger is held
  void useDiveByPowerupItem();  // every frame while a rocket runs
  void forcedive();
  void limitVelocity();  // the velocity floor, every frame before the step
  // A new body at the start, asleep; run pickups and counters cleared.
  void resetHero();
  void reset();
  void resetForIsland();  // zeroes the nine per-island counters

  // A touch that was cancelled, or is still held when the run ends, must not
  // leave the quimble diving: sleep and resetHero call it too.
  void clearTapDown() { tapDown_ = false; }

  // The rocket's two seconds are counted on the monotonic clock, so setting
  // the wall clock back cannot make it push for ever.
  void startRocket();
  bool rocketHasRunOut() const;

  // --- following the body ---
  // The play scene calls it once per frame right after the physics step.
  void updateNodePosition();
  // Records the angle and answers the mean of it and the (up to) three before.
  float calcAverAngle(float angle);
  bool canEat(engine::Vec2 heroPosition, const Coin& coin) const;
  void tookOff();
  void landed() { _flying = false; }
  void hit();  // a crash, reported with the body's velocity

  void draw(engine::RenderDevice& device) override;

  // --- properties ---
  HeroListener* game() const { return _game; }
  b2Body* body() const { return _body; }
  float radius() const { return radius_; }
  bool awake() const { return awake_; }
  bool tapDown() const { return tapDown_; }
  void setTapDown(bool v) { tapDown_ = v; }
  bool feverMode() const { return feverMode_; }
  void setFeverMode(bool v) { feverMode_ = v; }
  bool forceSleep() const { return forceSleep_; }
  void setForceSleep(bool v) { forceSleep_ = v; }
  bool usePowerItemFly() const { return _usePowerItemFly; }
  void setUsePowerItemFly(bool v) { _usePowerItemFly = v; }
  bool eatedScore2x() const { return eatedScore2x_; }
  void setEatedScore2x(bool v) { eatedScore2x_ = v; }
  bool haveMagnet() const { return _haveMagnet; }
  void setHaveMagnet(bool v) { _haveMagnet = v; }
  bool eatingSpeedCoin() const { return eatingSpeedCoin_; }
  void setEatingSpeedCoin(bool v) { eatingSpeedCoin_ = v; }
  bool eating() const { return eating_; }
  int eatingFrame() const { return eatingFrame_; }
  bool flying() const { return _flying; }
  bool isDoingYahoo() const { return _isDoingYahoo; }
  int currentPlayer() const { return _currentPlayer; }
  int zzzCounter() const { return mZzzCounter; }
  float speedValue() const { return speedValue_; }
  float heightValue() const { return heightValue_; }
  float rScale() const { return m_rScale; }
  const std::array<float, 3>& angleHistory() const { return mfAngleHistory; }
  int historyPointer() const { return mHistoryPointer; }

  int eatedTimeCoinCount() const { return eatenInRun(Coin::kTime); }
  int eatedSpeedCoinCount() const { return eatenInRun(Coin::kSpeed); }
  int flyCloudCount() const { return _nFlyCloudCount; }

  // Pickups of `type` eaten in this run (since resetHero) and in this island
  // (since resetForIsland); a coin doubled by the coins upgrade counts twice.
  int eatenInRun(int type) const;
  int eatenInIsland(int type) const;
  // Counts one more of `type` and answers the island's count.
  int countEaten(int type);

  int eatedTimeCoinCountInIsland() const { return eatenInIsland(Coin::kTime); }
  int eatedGoldCoinCountInIsland() const { return eatenInIsland(Coin::kGold); }
  int eatedSpeedCoinCountInIsland() const { return eatenInIsland(Coin::kSpeed); }
  int eatedBigCoinCountInIsland() const { return eatedBigCoinCountInIsland_; }
  int eatedScore2xCoinCountInIsland() const { return eatenInIsland(Coin::kDouble); }
  int eatedMagnetCoinCountInIsland() const { return eatenInIsland(Coin::kMagnet); }
  int perfectSlidesInIsland() const { return perfectSlidesInIsland_; }
  int frenzyCountInIsland() const { return frenzyCountInIsland_; }
  int flyCloudCountInIsland() const { return flyCloudCountInIsland_; }

  bool useAvatarFlagCategory() const { return useAvatarFlagCategory_; }
  bool useAvatarGlassCategory() const { return useAvatarGlassCategory_; }
  bool useAvatarHatCategory() const { return useAvatarHatCategory_; }
  bool useAvatarSuitCategory() const { return useAvatarSuitCategory_; }
  int currentFlagItem() const { return _currentFlagItem; }
  int currentGlassItem() const { return _currentGlassItem; }
  int currentHatItem() const { return _currentHatItem; }
  int currentSuitItem() const { return _currentSuitItem; }
  const std::shared_ptr<engine::Sprite>& avatarFlagSprite() const { return _avatarFlagSprite; }
  const std::shared_ptr<engine::Sprite>& avatarGlassSprite() const { return _avatarGlassSprite; }
  const std::shared_ptr<engine::Sprite>& avatarHatSprite() const { return _avatarHatSprite; }
  const std::shared_ptr<engine::Sprite>& avatarSuitSprite() const { return _avatarSuitSprite; }

  // The body image a draw in the current state would choose, and whether it
  // advances the two-frame counter (shared by all heroes, 0..5).
  std::string bodyImageFile(bool* advances = nullptr) const;
  static int twoFrameCounter();
  static void setTwoFrameCounter(int value);

 private:
  // The sound, the effect and the count of the kind's row in the pickup table.
  void eat(int coinType);
  void applyForce(b2Vec2 force);
  void setBodyVelocity(b2Vec2 v);
  void destroyBody();

  HeroListener* _game = nullptr;
  std::shared_ptr<b2World> world_;  // kept so the world outlives the body
  bool _isDoingYahoo = false;
  b2Body* _body = nullptr;
  float radius_ = 14;
  bool awake_ = false;
  bool feverMode_ = false;
  bool tapDown_ = false;
  std::array<float, 3> mfAngleHistory{kEmptyAngle, kEmptyAngle, kEmptyAngle};
  int mHistoryPointer = 0;
  int mZzzCounter = 0;
  bool eating_ = false;
  int eatingFrame_ = 0;
  bool eatingSpeedCoin_ = false;
  bool forceSleep_ = false;
  bool _usePowerItemFly = false;
  int64_t rocketStartSecond_ = 0;  // monotonic
  bool eatedScore2x_ = false;
  int _currentPlayer = 0;
  bool _haveMagnet = false;
  std::unique_ptr<HeroContactListener> _contactListener;
  bool _flying = false;

  // Eaten pickups by type: the island's and the run's.
  std::array<int, PickupTable::kTypeCount> eatenInIsland_{};
  std::array<int, PickupTable::kTypeCount> eatenInRun_{};
  int eatedBigCoinCountInIsland_ = 0;
  int perfectSlidesInIsland_ = 0;
  int frenzyCountInIsland_ = 0;
  int flyCloudCountInIsland_ = 0;

  // Counted for the run, read by nobody yet.
  int _nFlyCloudCount = 0;

  bool useAvatarFlagCategory_ = false;
  bool useAvatarGlassCategory_ = false;
  bool useAvatarHatCategory_ = false;
  bool useAvatarSuitCategory_ = false;
  std::shared_ptr<engine::Sprite> _avatarFlagSprite;
  std::shared_ptr<engine::Sprite> _avatarGlassSprite;
  std::shared_ptr<engine::Sprite> _avatarHatSprite;
  std::shared_ptr<engine::Sprite> _avatarSuitSprite;
  float speedValue_ = 1;
  float heightValue_ = 1;
  int _currentFlagItem = 0;
  int _currentGlassItem = 0;
  int _currentHatItem = 0;
  int _currentSuitItem = 0;
  float m_rScale = 0.5f;
};
