/*
 * Builds one textured quad and draws it as a four-vertex triangle strip. Texture, rectangle, frame
 * and flip changes recompute texture coordinates as they happen, and colour and opacity changes
 * refill the vertex colours, so drawing just hands over arrays that are ready. The rectangle in
 * texture pixels is the reference; the point rectangle and the corner positions are derived from
 * it with the pixels per point of the texture. That is why a texture has to be in place before a
 * rectangle is set. Drawing puts back the blend function and filtering it changes.
 */
#include "engine/Sprite.h"

#include <cmath>
#include <utility>

#include "engine/ContentScale.h"
#include "engine/GLView.h"
#include "engine/RenderDevice.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::create() { return std::make_shared<Sprite>(); }

std::shared_ptr<Sprite> Sprite::create(const std::string& file) {
  return createWithTexture(TextureCache::sharedTextureCache().addImage(file));
}

std::shared_ptr<Sprite> Sprite::create(const std::string& file, Rect rect) {
  return createWithTexture(TextureCache::sharedTextureCache().addImage(file), rect);
}

std::shared_ptr<Sprite> Sprite::createWithTexture(TexturePtr texture) {
  Rect r;
  if (texture) r.size = texture->getContentSize();
  // The size was read above, before the move empties the pointer. With no texture the rectangle
  // stays empty and draw returns at once.
  return createWithTexture(std::move(texture), r);
}

std::shared_ptr<Sprite> Sprite::createWithTexture(TexturePtr texture, Rect rect) {
  auto s = std::make_shared<Sprite>();
  // Texture before rectangle: the points are converted with this texture's scale. At 2 pixels per
  // point a 10x10 rectangle becomes 20x20 pixels; without the texture the content scale factor
  // would be used instead.
  s->setTexture(std::move(texture));
  s->setTextureRect(rect);
  return s;
}

std::shared_ptr<Sprite> Sprite::createWithSpriteFrame(SpriteFramePtr frame) {
  auto s = std::make_shared<Sprite>();
  // A null frame still gives a sprite, one with no texture and an empty rectangle, whereas an
  // unknown frame name below gives nullptr.
  if (frame) s->setDisplayFrame(frame);
  return s;
}

std::shared_ptr<Sprite> Sprite::createWithSpriteFrameName(const std::string& name) {
  auto frame = SpriteFrameCache::sharedSpriteFrameCache().spriteFrameByName(name);
  if (!frame) return nullptr;
  return createWithSpriteFrame(frame);
}

float Sprite::pointScale() const { return texture_ ? texture_->getPixelsPerPoint() : contentScaleFactor(); }

Sprite::Sprite() {
  setAnchorPoint(Vec2(0.5f, 0.5f));
  // The quad starts zeroed, alpha included, so the vertex colours need a first fill even if no
  // colour is ever set.
  updateColor();
}

// Keeps the pixel rectangle and recomputes its texture coordinates for the new texture's size. An
// opacityModifyRGB_ chosen by hand is overwritten here, except when the same texture is set again.
void Sprite::setTexture(TexturePtr texture) {
  if (texture == texture_) return;
  texture_ = std::move(texture);
  bool premultiplied = !texture_ || texture_->hasPremultipliedAlpha();
  // Just the two standard blend functions are exchanged for one another; a special one, such as
  // additive, survives a change of texture.
  if (!premultiplied && blendFunc_ == kBlendPremultiplied) blendFunc_ = kBlendAlpha;
  if (premultiplied && blendFunc_ == kBlendAlpha) blendFunc_ = kBlendPremultiplied;
  opacityModifyRGB_ = premultiplied;
  updateTextureCoords();
  updateColor();
}

void Sprite::setTextureRect(Rect rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(Rect rect, bool rotated, Size untrimmedSize) {
  float s = pointScale();
  setTextureRectInPixels(Rect(rect.origin.x * s, rect.origin.y * s, rect.size.width * s, rect.size.height * s), rotated,
                         Size(untrimmedSize.width * s, untrimmedSize.height * s));
}

void Sprite::setTextureRectInPixels(Rect rectInPixels, bool rotated, Size untrimmedSizeInPixels) {
  float s = pointScale();
  rectInPixels_ = rectInPixels;
  rect_ = Rect(rectInPixels.origin.x / s, rectInPixels.origin.y / s, rectInPixels.size.width / s,
               rectInPixels.size.height / s);
  rectRotated_ = rotated;
  // The content size is the untrimmed box, so frames of one animation trimmed differently keep the
  // same size and anchor.
  setContentSize(Size(untrimmedSizeInPixels.width / s, untrimmedSizeInPixels.height / s));
  updateTextureCoords();

  // Where the trimmed picture sits in its untrimmed box (flips mirror the trim).
  Vec2 rel = unflippedOffsetPositionFromCenter_;
  if (flipX_) rel.x = -rel.x;
  if (flipY_) rel.y = -rel.y;
  // The offset runs from centre to centre; half the size difference turns it into the picture's
  // bottom-left corner. A 60x40 picture in a 100x80 box with offset (5, -3) starts at (25, 17).
  // Flipped in x it starts at 15, which was its right margin before.
  offsetPositionInPixels_ = Vec2(rel.x + (untrimmedSizeInPixels.width - rectInPixels.size.width) / 2,
                                 rel.y + (untrimmedSizeInPixels.height - rectInPixels.size.height) / 2);
  updateVertices();
}

// Reads rect_ and offsetPositionInPixels_, so both must be up to date before the call. Flips reach
// the corners only through the offset; the mirroring of the picture itself is done in the texture
// coordinates.
void Sprite::updateVertices() {
  float s = pointScale();
  float x1 = offsetPositionInPixels_.x / s, y1 = offsetPositionInPixels_.y / s;
  float x2 = x1 + rect_.size.width, y2 = y1 + rect_.size.height;
  float* p = quad_.positions;
  // bottom-left, bottom-right, top-left, top-right: one triangle strip
  p[0] = x1;
  p[1] = y1;
  p[2] = x2;
  p[3] = y1;
  p[4] = x1;
  p[5] = y2;
  p[6] = x2;
  p[7] = y2;
}

void Sprite::updateTextureCoords() {
  float* t = quad_.texCoords;
  if (!texture_) {
    for (int i = 0; i < 8; ++i) t[i] = 0;
    return;
  }
  float W = static_cast<float>(texture_->getPixelsWide()), H = static_cast<float>(texture_->getPixelsHigh());
  const Rect& r = rectInPixels_;
  // Texture v = 0 is the picture's top row, so the quad's top takes the
  // rectangle's top (its origin). Coordinates past 1 repeat a wrapping texture.
  if (!rectRotated_) {
    // In a 256 pixel wide texture, a rectangle at x = 64 of width 32 gives left 0.25 and right
    // 0.375. A flip swaps the two and leaves the corners in place.
    float left = r.origin.x / W, right = (r.origin.x + r.size.width) / W;
    float top = r.origin.y / H, bottom = (r.origin.y + r.size.height) / H;
    if (flipX_) std::swap(left, right);
    if (flipY_) std::swap(top, bottom);
    t[0] = left;
    t[1] = bottom;
    t[2] = right;
    t[3] = bottom;
    t[4] = left;
    t[5] = top;
    t[6] = right;
    t[7] = top;
  } else {
    // An atlas stores the picture turned a quarter clockwise.
    float left = r.origin.x / W, right = (r.origin.x + r.size.height) / W;
    // The rectangle's size is that of the upright picture, so width and height change places: a
    // 30x50 picture takes up 50x30 in the atlas. Its x axis runs down the texture, which is why
    // flipX swaps top and bottom here.
    float top = r.origin.y / H, bottom = (r.origin.y + r.size.width) / H;
    if (flipX_) std::swap(top, bottom);
    if (flipY_) std::swap(left, right);
    t[0] = left;
    t[1] = top;
    t[2] = left;
    t[3] = bottom;
    t[4] = right;
    t[5] = top;
    t[6] = right;
    t[7] = bottom;
  }
}

// Must run after each change of colour, opacity or opacityModifyRGB_. Scaling rounds down: 200 at
// opacity 128 becomes 25600 / 255 = 100. The alpha written is the plain opacity in both cases.
void Sprite::updateColor() {
  uint8_t o = opacity_;
  Color3B c = color_;
  if (opacityModifyRGB_) {
    c.r = static_cast<uint8_t>(c.r * o / 255);
    c.g = static_cast<uint8_t>(c.g * o / 255);
    c.b = static_cast<uint8_t>(c.b * o / 255);
  }
  for (int i = 0; i < 4; ++i) {
    quad_.colors[i * 4 + 0] = c.r;
    quad_.colors[i * 4 + 1] = c.g;
    quad_.colors[i * 4 + 2] = c.b;
    quad_.colors[i * 4 + 3] = o;
  }
}

void Sprite::setColor(Color3B c) {
  Node::setColor(c);
  updateColor();
}

void Sprite::setOpacity(uint8_t o) {
  Node::setOpacity(o);
  updateColor();
}

void Sprite::setOpacityModifyRGB(bool v) {
  opacityModifyRGB_ = v;
  updateColor();
}

void Sprite::setFlipX(bool f) {
  if (f == flipX_) return;
  flipX_ = f;
  // A flip changes both the texture coordinates and the trim offset, so the whole rectangle is
  // applied again. The untrimmed pixel size is not stored; it is recovered from the content size.
  setTextureRectInPixels(rectInPixels_, rectRotated_,
                         Size(contentSize_.width * pointScale(), contentSize_.height * pointScale()));
}

void Sprite::setFlipY(bool f) {
  if (f == flipY_) return;
  flipY_ = f;
  setTextureRectInPixels(rectInPixels_, rectRotated_,
                         Size(contentSize_.width * pointScale(), contentSize_.height * pointScale()));
}

void Sprite::setDisplayFrame(const SpriteFramePtr& frame) {
  if (!frame) return;
  // The order matters: setTextureRectInPixels reads this offset, and converts pixels to points
  // with the scale of the texture set next.
  unflippedOffsetPositionFromCenter_ = frame->getOffsetInPixels();
  setTexture(frame->getTexture());
  setTextureRectInPixels(frame->getRectInPixels(), frame->isRotated(), frame->getOriginalSizeInPixels());
}

// Textures are compared by identity, not by content, and the original size is not compared.
bool Sprite::isFrameDisplayed(const SpriteFramePtr& frame) const {
  if (!frame) return false;
  return frame->getTexture() == texture_ && frame->getRectInPixels() == rectInPixels_ &&
         frame->isRotated() == rectRotated_ && frame->getOffsetInPixels() == unflippedOffsetPositionFromCenter_;
}

// Makes a new frame on each call, so compare with isFrameDisplayed and not by pointer. It carries
// the unflipped offset: setting it on a flipped sprite mirrors the trim once, not twice.
SpriteFramePtr Sprite::displayedFrame() const {
  float s = pointScale();
  return SpriteFrame::createWithTextureRectInPixels(texture_, rectInPixels_, rectRotated_,
                                                    unflippedOffsetPositionFromCenter_,
                                                    Size(contentSize_.width * s, contentSize_.height * s));
}

bool Sprite::drawsOpaque() const {
  return texture_ && isOpaquePicture() && opacity_ == 255 && blendFunc_ == kBlendPremultiplied;
}

bool Sprite::coversScreen(const AffineTransform& toWorld, const Rect& screen) const {
  if (!drawsOpaque() || rect_.size.width <= 0 || rect_.size.height <= 0) return false;
  // Turned or sheared, it is not counted on.
  if (toWorld.b != 0 || toWorld.c != 0) return false;
  // Tests the drawn quad and not the content box, so the transparent margin of a trimmed frame
  // does not count as covering.
  const float* p = quad_.positions;  // bottom-left, bottom-right, top-left, top-right
  const Vec2 a = toWorld.apply({p[0], p[1]}), b = toWorld.apply({p[6], p[7]});
  return boxCovers(a, b, screen);
}

bool Sprite::drawnTexelForPixel() const {
  if (!texture_ || rectRotated_) return false;
  const TexParams& p = texture_->getTexParameters();
  if (p.minFilter != kGL_LINEAR || p.magFilter != kGL_LINEAR) return false;
  const GLView* view = GLView::current();
  // With no current view, or one without a size, the answer is no and draw keeps linear filtering.
  if (!view || view->pointsWidth() <= 0 || view->pointsHeight() <= 0) return false;
  const float sx = static_cast<float>(view->viewport().width) / view->pointsWidth();
  const float sy = static_cast<float>(view->viewport().height) / view->pointsHeight();
  const AffineTransform t = nodeToWorldTransform();
  if (t.b != 0 || t.c != 0) return false;
  constexpr float kExact = 1e-4f;
  auto whole = [](float v) { return std::fabs(v - std::round(v)) < kExact; };
  // A point a pixel and a texel, neither scaled nor flipped: the case shown
  // to give the very same pixels.
  const float ppt = texture_->getPixelsPerPoint();
  auto one = [](float v) { return std::fabs(v - 1) < kExact; };
  if (!one(sx) || !one(sy) || !one(ppt) || !one(t.a) || !one(t.d)) return false;
  // One corner is enough: at scale 1 with a rectangle of whole size, the other three land on whole
  // pixels too.
  const Vec2 corner = t.apply({quad_.positions[0], quad_.positions[1]});
  return whole(corner.x * sx) && whole(corner.y * sy) && whole(rectInPixels_.origin.x) &&
         whole(rectInPixels_.origin.y) && whole(rectInPixels_.size.width) && whole(rectInPixels_.size.height);
}

void Sprite::draw(RenderDevice& device) {
  if (rect_.size.width <= 0 || rect_.size.height <= 0) return;
  device.bindTexture(texture_ ? texture_->getName() : 0);
  BlendFunc before = device.blendFunc();
  // Premultiplied blending of an opaque texel leaves the texel: no blending needed.
  const bool cover = drawsOpaque();
  device.setBlendEnabled(!cover);
  device.setBlendFunc(blendFunc_);
  VertexArrays a;
  a.positions = quad_.positions;
  a.texCoords = texture_ ? quad_.texCoords : nullptr;
  a.colorsUB = quad_.colors;
  // Texel for pixel, linear filtering reads each texel at its centre: the
  // nearest texel is the same pixel at a fraction of a rasterizer's cost.
  const bool exact = drawnTexelForPixel();
  if (exact) {
    // A copy: the texture's own record keeps the linear filters, and they are set again from it
    // after the draw. Other sprites may share this texture and need them.
    TexParams nearest = texture_->getTexParameters();
    nearest.minFilter = nearest.magFilter = kGL_NEAREST;
    device.setTexParameters(texture_->getName(), nearest);
  }
  device.drawArrays(Primitive::TriangleStrip, a, 0, 4);
  if (exact) device.setTexParameters(texture_->getName(), texture_->getTexParameters());
  if (cover) device.setBlendEnabled(true);
  // A sprite with its own blending (additive, multiply) leaves the next draw
  // the blending it found.
  if (!(before == blendFunc_)) device.setBlendFunc(before);
}

}  // namespace engine
