#pragma once
// Stands in for the play scene until it is built: names itself "GameLayer"
// and shows and reports the run it was asked for.
#include <memory>

#include "engine/Layer.h"

class PlayPlaceholderLayer : public engine::Layer {
 public:
  static std::shared_ptr<PlayPlaceholderLayer> node(int world, int level, int gameType, bool multiplayer);
  PlayPlaceholderLayer(int world, int level, int gameType, bool multiplayer);
  std::string className() const override { return "GameLayer"; }
  void report(nlohmann::json& out) const override;

  int world() const { return world_; }
  int level() const { return level_; }
  int gameType() const { return gameType_; }
  bool isMultiplayer() const { return multiplayer_; }

 private:
  void build();
  int world_, level_, gameType_;
  bool multiplayer_;
};
