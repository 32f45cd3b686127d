#include "engine/QuadBatch.h"

#include <typeinfo>

#include "engine/Sprite.h"

namespace engine {

void QuadBatch::add(Sprite& sprite) {
  if (!sprite.getVisible()) return;
  // Children, or a draw of its own (a label, a subclass): the usual visit.
  if (!sprite.getChildren().empty() || typeid(sprite) != typeid(Sprite)) {
    flush();
    sprite.visit(device_);
    return;
  }
  const Rect r = sprite.getTextureRect();
  if (r.size.width <= 0 || r.size.height <= 0) return;
  const TexturePtr& tex = sprite.getTexture();
  if (!positions_.empty() && (tex != texture_ || !(sprite.getBlendFunc() == blend_))) flush();
  texture_ = tex;
  blend_ = sprite.getBlendFunc();

  const Sprite::Quad& q = sprite.quad();
  const AffineTransform m = sprite.nodeToParentTransform();
  // The strip's two triangles (bottom-left, bottom-right, top-left; then
  // bottom-right, top-left, top-right), in the same vertex order.
  for (int v : {0, 1, 2, 1, 2, 3}) {
    const Vec2 p = m.apply({q.positions[v * 2], q.positions[v * 2 + 1]});
    positions_.push_back(p.x);
    positions_.push_back(p.y);
    texCoords_.push_back(q.texCoords[v * 2]);
    texCoords_.push_back(q.texCoords[v * 2 + 1]);
    colors_.insert(colors_.end(), q.colors + v * 4, q.colors + v * 4 + 4);
  }
}

void QuadBatch::flush() {
  if (positions_.empty()) return;
  drawBlendedTriangles(device_, texture_ ? texture_->getName() : 0, blend_, positions_, texCoords_, colors_);
  positions_.clear();
  texCoords_.clear();
  texture_.reset();
  colors_.clear();
}

}  // namespace engine
