#pragma once
// A texture that nodes are drawn into (a framebuffer object on GL). Its
// sprite (flipped in y, as framebuffer rows run bottom up) shows it. Headless
// it keeps its size and does nothing else.
#include <memory>

#include "engine/Node.h"
#include "engine/Sprite.h"

namespace engine {

class RenderTexture : public Node {
 public:
  // Width and height in points (pixels = points x content scale factor).
  static std::shared_ptr<RenderTexture> create(int width, int height);

  RenderTexture(int width, int height);
  ~RenderTexture() override;
  std::string className() const override { return "RenderTexture"; }

  // Between begin and end every draw lands in the texture, with the
  // texture's own viewport and projection; the model-view starts at identity.
  void begin();
  void beginWithClear(float r, float g, float b, float a);
  void end();
  // Clears to the colour (begins and ends by itself).
  void clear(float r, float g, float b, float a);
  bool isDrawing() const { return drawing_; }

  const SpritePtr& getSprite() const { return sprite_; }
  const TexturePtr& getTexture() const { return texture_; }

  void visit(RenderDevice& device) override;
  bool drawsPlainly() const override { return false; }

 private:
  int width_, height_;
  TexturePtr texture_;
  SpritePtr sprite_;
  FramebufferHandle framebuffer_ = 0;
  std::weak_ptr<RenderDevice> device_;  // the framebuffer's
  bool drawing_ = false;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace engine
