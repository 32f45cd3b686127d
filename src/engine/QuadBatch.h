#pragma once
// Sprites drawn one after another, gathered into one draw per run of the
// same texture and blending: each sprite's quad is placed in its parent's
// space on the CPU, in the order given, so blending comes out as with one
// draw per sprite. A sprite with children of its own is visited as usual.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/RenderDevice.h"

namespace engine {

class Sprite;
class Texture2D;

class QuadBatch {
 public:
  explicit QuadBatch(RenderDevice& device) : device_(device) {}
  ~QuadBatch() { flush(); }
  QuadBatch(const QuadBatch&) = delete;
  QuadBatch& operator=(const QuadBatch&) = delete;

  // Draws `sprite` as its parent would visit it (nothing when hidden).
  void add(Sprite& sprite);
  // Draws what is gathered.
  void flush();

 private:
  RenderDevice& device_;
  std::shared_ptr<Texture2D> texture_;  // held until drawn: a sprite made for one draw may go first
  BlendFunc blend_;
  std::vector<float> positions_, texCoords_;
  std::vector<uint8_t> colors_;
};

}  // namespace engine
