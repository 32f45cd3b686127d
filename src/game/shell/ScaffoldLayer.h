#pragma once
// The first scene until the title screen exists: a picture, a text label, a
// bitmap-font label and a button whose presses it counts.
#include "engine/Layer.h"

class ScaffoldLayer : public engine::Layer {
 public:
  static std::shared_ptr<ScaffoldLayer> node();
  ScaffoldLayer();
  std::string className() const override { return "ScaffoldLayer"; }
  void report(nlohmann::json& out) const override;
  int buttonPresses() const { return presses_; }

 private:
  void build();
  int presses_ = 0;
  bool built_ = false;
};
