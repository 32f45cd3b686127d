#pragma once
// The root of what is on screen: the window's size, placed by its
// bottom-left corner (it ignores its anchor for positioning).
#include <memory>

#include "engine/Node.h"

namespace engine {

class Scene : public Node {
 public:
  static std::shared_ptr<Scene> create() { return std::make_shared<Scene>(); }
  Scene();
  std::string className() const override { return "Scene"; }
};

using ScenePtr = std::shared_ptr<Scene>;

}  // namespace engine
