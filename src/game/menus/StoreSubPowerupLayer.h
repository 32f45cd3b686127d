#pragma once
// The store's power-ups tab: packs of 1, 5, 10 and 25 rockets for coins,
// each a box with its coin icon, price and collect button. The rockets and
// the price land in one write; the pack of 25 also earns an achievement.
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

class StoreSubPowerupLayer : public engine::Layer, public ScreenFactory<StoreSubPowerupLayer> {
 public:
  // The tags the collect buttons pass on, packs of 1, 5, 10, 25.
  static constexpr int kFirstTag = 100;
  static constexpr int kPackCount = 4;
  static constexpr const char* kPackOf25Achievement = "qv2.achievement.25rocketpack";

  StoreSubPowerupLayer();
  std::string className() const override { return "StoreSubPowerupLayer"; }
  void report(nlohmann::json& out) const override;

  void initLoad();

  // Collect buttons (the sender is not read).
  void actionCollect1(engine::MenuItem* sender);
  void actionCollect5(engine::MenuItem* sender);
  void actionCollect10(engine::MenuItem* sender);
  void actionCollect25(engine::MenuItem* sender);
  // Buys the pack of tag 100..103; any other tag is refused.
  void collectPowerups(int tag);
  // The pack's price from the settings (0 for an unknown tag).
  int getNeedGoldCount(int tag) const;
  // The pack's rockets (0 for an unknown tag).
  int getCollectPowerup(int tag) const;
  // While the tab is on show: the price labels follow the stored prices.
  void update(float dt) override;
  // Switches the four collect buttons' touch handling.
  void setTouchState(bool flag);
  // Takes the box pictures and coin icons off the tab and drops their textures.
  void removeSceneCache();

  // Children of the layer (the node tree owns them).
  engine::Sprite* sprite1 = nullptr;
  engine::Sprite* sprite5 = nullptr;
  engine::Sprite* sprite10 = nullptr;
  engine::Sprite* sprite25 = nullptr;
  std::array<engine::Sprite*, kPackCount> coinSprite{};
  std::array<engine::LabelTTF*, kPackCount> coinLabel{};
  GrowButton* buyButton1 = nullptr;
  GrowButton* buyButton2 = nullptr;
  GrowButton* buyButton3 = nullptr;
  GrowButton* buyButton4 = nullptr;

 private:
  friend class ScreenFactory<StoreSubPowerupLayer>;
  void init();
  void refreshPrices();
  // Shown on screen: this tab and every parent visible.
  bool isOnShow() const;
};
