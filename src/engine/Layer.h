#pragma once
// A node that takes touches: when its touch handling is on, it is a handler
// of the touch dispatcher while it is on the running tree (registered on
// entry, removed on exit). By default it gets the standard multi-touch
// calls; a layer that wants one touch at a time overrides
// registerWithTouchDispatcher to add itself as a targeted handler.
#include <memory>

#include "engine/Node.h"
#include "engine/TouchDispatcher.h"

namespace engine {

class Layer : public Node, public TouchDelegate {
 public:
  static std::shared_ptr<Layer> create() { return std::make_shared<Layer>(); }
  // The window's size, anchored at its centre but placed by its corner.
  Layer();
  std::string className() const override { return "Layer"; }

  bool isTouchEnabled() const { return touchEnabled_; }
  void setIsTouchEnabled(bool enabled);
  virtual void registerWithTouchDispatcher();

  void onEnter() override;
  void onExit() override;

  std::shared_ptr<void> retainForDispatch() override { return weak_from_this().lock(); }

 protected:
  bool touchEnabled_ = false;
};

using LayerPtr = std::shared_ptr<Layer>;

}  // namespace engine
