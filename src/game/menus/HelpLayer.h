#pragma once
// The help screen: one picture and a close button. Opened from the title it
// closes back to the title; opened before the very first game it closes
// into that game (the world and level given with setStage).
#include <memory>
#include <string>
#include <vector>

#include "engine/Layer.h"
#include "kit/ScreenFactory.h"

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

class HelpLayer : public engine::Layer, public ScreenFactory<HelpLayer> {
 public:
  // setStage:: — the world and level to start when the screen closes.
  static void setStage(int world, int level);
  static int stageToStart();
  static int levelToStart();

  HelpLayer();
  std::string className() const override { return "HelpLayer"; }
  void report(nlohmann::json& out) const override;
  void onExit() override;

  // Closes the screen (close button, or a touch anywhere else).
  void actionBack();
  void onActionPlay();
  // Drops the two pictures and their textures.
  void removeSceneCache();

  void touchesBegan(const std::vector<engine::Touch*>& touches) override;

  bool isLeaving() const { return leaving_; }

  // Children of the layer while they show (null once dropped).
  engine::Sprite* bg = nullptr;
  engine::Sprite* bgOverWrite = nullptr;

 private:
  friend class ScreenFactory<HelpLayer>;
  void init();

  bool leaving_ = false;
};
