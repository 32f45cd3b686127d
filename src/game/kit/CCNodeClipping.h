#pragma once
// A node that draws itself and its children only inside a rectangle, with
// the scissor test. The box adds the node's own position but no transform
// of its ancestors, so it is right for a node whose parents sit at the
// window's origin unscaled (a full-screen layer).
#include <memory>

#include "engine/Node.h"

class CCNodeClipping : public engine::Node {
 public:
  static std::shared_ptr<CCNodeClipping> create() { return std::make_shared<CCNodeClipping>(); }
  std::string className() const override { return "CCNodeClipping"; }

  // In points, in node coordinates; the pixel rectangle follows the content
  // scale factor and the node's scale as they are now.
  void setClippingRegion(engine::Rect regionInPoints);
  engine::Rect clippingRegion() const { return clippingRegionInNodeCoordinates; }
  engine::Rect clippingRegionInPixels() const { return clippingRegion_; }
  // Both scales; the pixel rectangle is computed again (setScaleX/Y alone do not).
  void setScale(float s) override;
  void visit(engine::RenderDevice& device) override;
  bool drawsPlainly() const override { return false; }

 private:
  engine::Rect clippingRegionInNodeCoordinates;
  engine::Rect clippingRegion_;  // pixels
};
