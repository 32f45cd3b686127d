#pragma once
// The store's upgrades tab: one row per upgrade (speed, height, magnet,
// coins) with a bar picture of its level 0..6, a label picture, the price
// of the next level and a buy button. A purchase takes the price and raises
// the level in one write; the top level hides the row's button and price.
#include <array>
#include <memory>
#include <string>

#include "engine/Layer.h"
#include "kit/ScreenFactory.h"

namespace engine {
class LabelTTF;
class MenuItem;
class Sprite;
}  // namespace engine
class GrowButton;

class StoreSubUpgradeLayer : public engine::Layer, public ScreenFactory<StoreSubUpgradeLayer> {
 public:
  // Rows as setPropertyOfSprites numbers them.
  enum Row { kSpeedRow = 1, kHeightRow = 2, kMagnetRow = 3, kCoinRow = 4 };
  static constexpr int kBarCount = 7;  // levels 0..6

  StoreSubUpgradeLayer();
  ~StoreSubUpgradeLayer() override;
  std::string className() const override { return "StoreSubUpgradeLayer"; }
  void report(nlohmann::json& out) const override;

  // Builds the tab (once).
  void onEnter() override;

  // Buy buttons: the next level of that upgrade (the sender is not read).
  void actionSpeedUpgrade(engine::MenuItem* sender);
  void actionHeightUpgrade(engine::MenuItem* sender);
  void actionMagnetUpgrade(engine::MenuItem* sender);
  void actionCoinUpgrade(engine::MenuItem* sender);

  // The row's bar picture for its level, and its price.
  void setSpeedUpgradeBarView();
  void setHeightUpgradeBarView();
  void setMagnetUpgradeBarView();
  void setCoinUpgradeBarView();
  // Price label of row 1..4; any other number does nothing.
  void setPropertyOfSprites(int row);
  // Switches the four buy buttons' touch handling.
  void setTouchState(bool flag);
  // Takes the label and bar pictures off the tab and drops their textures.
  void removeSceneCache();

  GrowButton* speedUpgradeMenu() const { return _speedUpgradeMenu; }
  GrowButton* heightUpgradeMenu() const { return _heightUpgradeMenu; }
  GrowButton* magnetUpgradeMenu() const { return _magnetUpgradeMenu; }
  GrowButton* coinUpgradeMenu() const { return _coinUpgradeMenu; }
  // The level of row 1..4 as last read (0 for any other number).
  int levelOfRow(int row) const;

  // Children of the layer (the node tree owns them).
  engine::Sprite* speedUpgradeSprite = nullptr;
  engine::Sprite* HeightUpgradeSprite = nullptr;
  engine::Sprite* magnetUpgradeSprite = nullptr;
  engine::Sprite* coinUpgradeSprite = nullptr;
  GrowButton* _speedUpgradeMenu = nullptr;
  GrowButton* _heightUpgradeMenu = nullptr;
  GrowButton* _magnetUpgradeMenu = nullptr;
  GrowButton* _coinUpgradeMenu = nullptr;
  std::array<engine::Sprite*, kBarCount> fasterSprite{};
  std::array<engine::Sprite*, kBarCount> higherSprite{};
  std::array<engine::Sprite*, kBarCount> magnetSprite{};
  std::array<engine::Sprite*, kBarCount> coinsSprite{};
  int _speedUpgradeLevel = 0;
  int _heightUpgradeLevel = 0;
  int _magnetUpgradeLevel = 0;
  int _coinUpgradeLevel = 0;
  engine::LabelTTF* _labelSpeedUpgrade = nullptr;
  engine::LabelTTF* _labelHeightUpgrade = nullptr;
  engine::LabelTTF* _labelMagnetUpgrade = nullptr;
  engine::LabelTTF* _labelCoinUpgrade = nullptr;

 private:
  friend class ScreenFactory<StoreSubUpgradeLayer>;
  struct RowParts;
  RowParts parts(int row);
  void init();
  void build();
  void barView(int row);
  void buy(int row);

  bool built_ = false;
  bool touchState_ = true;
};
