#pragma once
// An empty screen with a per-frame update that does nothing visible.
#include <memory>

#include "engine/Layer.h"

namespace engine {
class Scene;
}

class LoadingLayer : public engine::Layer {
 public:
  static std::shared_ptr<engine::Scene> scene();
  static std::shared_ptr<LoadingLayer> node();
  std::string className() const override { return "LoadingLayer"; }
  void update(float dt) override {}
};
