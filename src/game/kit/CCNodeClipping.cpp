/*
 * Clips drawing to a rectangle kept in two forms: the caller's points, and pixels derived from
 * them in setClippingRegion. Visiting the node turns the scissor on around the base visit.
 */
#include "kit/CCNodeClipping.h"

#include "engine/ContentScale.h"
#include "engine/RenderDevice.h"

void CCNodeClipping::setClippingRegion(engine::Rect r) {
  clippingRegionInNodeCoordinates = r;
  const float c = engine::contentScaleFactor();
  clippingRegion_ = engine::Rect(r.origin.x * c * scaleX_, r.origin.y * c * scaleY_, r.size.width * c * scaleX_,
                                 r.size.height * c * scaleY_);
}

void CCNodeClipping::setScale(float s) {
  // The base goes first, since the pixel rectangle is computed from the scales it sets.
  engine::Node::setScale(s);
  setClippingRegion(clippingRegionInNodeCoordinates);
}

void CCNodeClipping::visit(engine::RenderDevice& device) {
  const float c = engine::contentScaleFactor();
  device.pushMatrix();
  // Position is added here, so moving the node needs no new region.
  device.setScissor(true, static_cast<int>(clippingRegion_.origin.x + position_.x * c),
                    static_cast<int>(clippingRegion_.origin.y + position_.y * c),
                    static_cast<int>(clippingRegion_.size.width), static_cast<int>(clippingRegion_.size.height));
  engine::Node::visit(device);
  device.setScissor(false);
  device.popMatrix();
}
