#pragma once
// Just enough of a play scene for a hero to be made in: a world, and no ear
// for anything the hero reports.
#include <box2d/box2d.h>

#include <memory>

#include "play/Hero.h"

class QuietGame : public HeroListener {
 public:
  QuietGame() : world_(std::make_shared<b2World>(b2Vec2(0, -9.8f))) {}
  std::shared_ptr<b2World> world() const override { return world_; }
  void heroCrashed(b2Vec2) override {}
  void setHelpTouch(bool) override {}
  void tookOff() override {}
  void showCloudsBonus() override {}
  void setFlyCloudCount(int) override {}
  void tookRegularCoin() override {}
  void showTookSpeed() override {}
  void setEattedSpeedCoinCount(int) override {}
  void tookExtraTime() override {}
  void showTookExtraTime() override {}
  void setEattedTimeCoinCount(int) override {}
  void showTookDoublePoints() override {}
  void setEattedScore2xCoinCount(int) override {}
  void showTookMagnet() override {}
  void setEattedMagnetCoinCount(int) override {}
  void showTookBooster() override {}
  std::shared_ptr<b2World> world_;
};
