#pragma once
// Level selection of one world: twenty tiles, five to a row, each open with
// its number and stars or closed with a lock. A tap on an open tile starts
// that level (or, before the very first game, the help screen first).
#include <array>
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

class LevelLayer : public engine::Layer, public ScreenFactory<LevelLayer> {
 public:
  static constexpr int kLevels = 20;
  static constexpr int kColumns = 5;

  // The world to show in the next level selection.
  static void setStage(int world);
  // The world set last (0 before any).
  static int stage();

  LevelLayer();
  std::string className() const override { return "LevelLayer"; }
  void report(nlohmann::json& out) const override;
  void onExit() override;

  void actionBack(engine::MenuItem* sender);
  void actionStore(engine::MenuItem* sender);
  // Level 1..20.
  void actionLevel(int level);
  void onActionPlay();

  void touchesBegan(const std::vector<engine::Touch*>&) override {}
  void touchesEnded(const std::vector<engine::Touch*>& touches) override;

  bool isLeaving() const { return leaving_; }
  // The world this screen shows (always 1..6).
  int shownStage() const { return world_; }

  // Children of the layer by level index 0..19 (the node tree owns them);
  // null where the tile shows no such node.
  engine::Sprite* _levelSelSprite = nullptr;
  std::array<engine::Sprite*, kLevels> _levelSprite{};
  std::array<engine::Sprite*, kLevels> _lockSprite{};
  std::array<engine::LabelTTF*, kLevels> _levelFont{};
  std::array<engine::Sprite*, kLevels> _star1OnSprite{}, _star2OnSprite{}, _star3OnSprite{};
  std::array<engine::Sprite*, kLevels> _star1OffSprite{}, _star2OffSprite{}, _star3OffSprite{};
  int _level = 0;     // open levels of the world
  int nLevelIdx = 0;  // the level chosen

 private:
  friend class ScreenFactory<LevelLayer>;
  void init();
  void addTile(int index);
  void stopTakingInput();

  int world_ = 1;
  bool leaving_ = false;
};
