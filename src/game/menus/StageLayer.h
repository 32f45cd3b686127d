#pragma once
// World selection: one world at a time with its preview, its lock and cost,
// and the wallet; arrows step through worlds 1..6 with wrap-around, a locked
// world is unlocked with coins, an open one leads to its level selection.
#include <memory>
#include <string>
#include <vector>

#include "engine/Layer.h"
#include "kit/ScreenFactory.h"

namespace engine {
class LabelTTF;
class MenuItem;
class Scene;
class Sprite;
}  // namespace engine
class GrowButton;

class StageLayer : public engine::Layer, public ScreenFactory<StageLayer> {
 public:
  // The preview picture names by world (index world - 1).
  static const char* const szStageName[6];

  // The world to show := the stored current world.
  static void getCurStage();
  // The world on show, shared by every world-selection layer (0 before any).
  static int stage();
  // Tests: back to the state of a fresh process.
  static void resetForTest();

  StageLayer();
  std::string className() const override { return "StageLayer"; }
  void report(nlohmann::json& out) const override;
  void onExit() override;
  void update(float dt) override;

  void setPropertyOfSprites();
  void actionArrowLeft(engine::MenuItem* sender);
  void actionArrowRight(engine::MenuItem* sender);
  void animateStagePreview();
  void changePreviewSprite();
  void actionUnLock(engine::MenuItem* sender);
  void actionPlay(engine::MenuItem* sender);
  void onActionPlay();
  void actionBack(engine::MenuItem* sender);
  void loadStageInformation(int) {}
  // A tester's shortcut: 1000 coins more.
  void actionTest(engine::MenuItem* sender);

  void touchesEnded(const std::vector<engine::Touch*>& touches) override;

  bool isLeaving() const { return leaving_; }

  // Children of the layer (the node tree owns them).
  engine::Sprite* backSprite = nullptr;
  engine::Sprite* ballaceCoin = nullptr;
  engine::Sprite* unlockCoin = nullptr;
  engine::Sprite* sprViewLevel = nullptr;
  engine::Sprite* sprLock = nullptr;
  engine::LabelTTF* labelUnlockByGold = nullptr;
  engine::LabelTTF* labelMyQC = nullptr;
  GrowButton* playMenu = nullptr;
  GrowButton* unlockMenu = nullptr;
  bool shouldStartAutomatically = false;

 private:
  friend class ScreenFactory<StageLayer>;
  void init();
  std::shared_ptr<engine::Sprite> makePreview() const;
  void stopTakingInput();

  bool leaving_ = false;
};
