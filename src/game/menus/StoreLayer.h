#pragma once
// The store: three tabs (avatar designer, upgrades, power-ups) in a frame
// with the background, a side picture per tab, the tab buttons, the wallet
// and rocket read-outs and the close button. The tab on show is the only
// one whose buttons take touches; its index lives in the application
// delegate's nSelectIdx. Closing returns to the title when the store was
// opened from it, else to level selection.
#include <array>
#include <memory>
#include <string>

#include "engine/Layer.h"
#include "kit/ScreenFactory.h"

namespace engine {
class LabelTTF;
class MenuItem;
class MenuItemToggle;
class Scene;
class Sprite;
}  // namespace engine
class GrowButton;
class StoreSubAvatarLayer;
class StoreSubUpgradeLayer;
class StoreSubPowerupLayer;

class StoreLayer : public engine::Layer, public ScreenFactory<StoreLayer> {
 public:
  enum Tab { kTabAvatar = 0, kTabUpgrade = 1, kTabPowerup = 2, kTabCount = 3 };
  // Wallets from this amount up get the smaller read-out font.
  static constexpr int kBigWallet = 100000;
  // No wallet holds this: the first tick always rebuilds the read-out.
  static constexpr int kNoWallet = -100;

  StoreLayer();
  ~StoreLayer() override;
  std::string className() const override { return "StoreLayer"; }
  void report(nlohmann::json& out) const override;

  // Builds the screen and opens the avatar tab (once).
  void onEnter() override;

  // The tab buttons (the sender is not read).
  void actionShowSelAvatar(engine::MenuItem* sender);
  void actionShowSelUpgrade(engine::MenuItem* sender);
  void actionShowSelPowerup(engine::MenuItem* sender);
  // Records the tab in the delegate, shows its side picture and its button
  // as on show; an index outside 0..2 is logged and taken as the avatar tab.
  void selectSideState(int tab);
  void actionBack(engine::MenuItem* sender);

  // Every tick: rebuilds the wallet read-out when the wallet changed, then
  // sets both read-outs' texts.
  void onSearchCoinFontSize(float dt);
  void removeSceneCache() {}

  // The tab on show.
  int selectedTab() const { return tab_; }
  bool isLeaving() const { return leaving_; }

  // Children of the layer (the node tree owns them).
  engine::Sprite* sprTitle = nullptr;
  engine::Sprite* boxSprite = nullptr;
  std::array<engine::Sprite*, kTabCount> bgSideSprite{};
  engine::LabelTTF* labelMyQC = nullptr;
  engine::LabelTTF* labelMyPowerup = nullptr;
  engine::MenuItemToggle* btnAvator = nullptr;
  engine::MenuItemToggle* btnUpgrade = nullptr;
  engine::MenuItemToggle* btnPowerup = nullptr;
  StoreSubAvatarLayer* subAvatarLayer = nullptr;
  StoreSubUpgradeLayer* subUpgradeLayer = nullptr;
  StoreSubPowerupLayer* subPowerupLayer = nullptr;
  GrowButton* btnTabExit = nullptr;
  engine::Sprite* sprCoin = nullptr;
  engine::Sprite* sprPowerup = nullptr;
  int m_nTmpScore = kNoWallet;

 private:
  void build();
  // Visibility and touch state of the three tabs and the rocket read-out.
  void showTab(int tab);
  void refreshReadouts();

  int tab_ = kTabAvatar;
  bool built_ = false;
  bool leaving_ = false;
};
