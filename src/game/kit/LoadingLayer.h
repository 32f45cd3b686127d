#pragma once
// An empty screen with a per-frame update that does nothing visible.
#include <memory>

#include "engine/Layer.h"
#include "kit/ScreenFactory.h"

namespace engine {
class Scene;
}

class LoadingLayer : public engine::Layer, public ScreenFactory<LoadingLayer> {
 public:
  std::string className() const override { return "LoadingLayer"; }
  void update(float dt) override {}

 private:
  friend class ScreenFactory<LoadingLayer>;
  void init();
};
