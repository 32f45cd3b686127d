/*
 * Answers the render device calls with nothing or a little bookkeeping, keeping only state that
 * callers can read back, such as the blend function, the bound framebuffer and the matrix depth.
 * Code that saves, changes and restores state, as ProgressTimer::draw() does with the blend
 * function, therefore runs the same steps here.
 */
#pragma once
// Draws nothing: the device of headless runs and unit tests. Textures get
// handles so code that makes them works the same; draw calls are counted.
#include <unordered_map>

#include "engine/RenderDevice.h"

namespace engine {

class NullRenderDevice : public RenderDevice {
 public:
  bool isHeadless() const override { return true; }
  void setViewport(int, int, int, int) override {}
  void clear(Color4F) override {}
  void setProjectionOrtho(float, float, float, float, float, float) override {}
  void loadIdentity() override {}
  void pushMatrix() override { ++depth_; }
  void popMatrix() override {
    // An unmatched pop leaves the depth at 0 instead of taking it negative.
    if (depth_ > 0) --depth_;
  }
  void translate(float, float, float) override {}
  void rotate(float, float, float, float) override {}
  void scale(float, float, float) override {}
  void multMatrix(const float*) override {}
  // Counting up before returning makes the first handle 1, so 0 stays free for callers that bind 0
  // when they have no texture. Deleting gives no number back.
  TextureHandle createTexture(int, int, PixelFormat, const void*) override { return ++nextTexture_; }
  void updateTexture(TextureHandle, int, int, int, int, PixelFormat, const void*) override {}
  void deleteTexture(TextureHandle) override {}
  void setTexParameters(TextureHandle, const TexParams&) override {}
  void generateMipmap(TextureHandle) override {}
  void bindTexture(TextureHandle) override {}
  void setBlendEnabled(bool) override {}
  void setBlendFunc(BlendFunc f) override { blend_ = f; }
  BlendFunc blendFunc() const override { return blend_; }
  void setColor(Color4F) override {}
  void setLineWidth(float) override {}
  void setPointSize(float) override {}
  void setScissor(bool, int, int, int, int) override {}
  void drawArrays(Primitive, const VertexArrays&, int, int) override { ++drawCalls_; }
  FramebufferHandle createFramebuffer(TextureHandle) override { return ++nextFramebuffer_; }
  void bindFramebuffer(FramebufferHandle fb) override { bound_ = fb; }
  FramebufferHandle boundFramebuffer() const override { return bound_; }
  void deleteFramebuffer(FramebufferHandle) override {}
  // There are no pixels to read, so this reports failure and leaves the caller's buffer as it was.
  bool readPixels(int, int, int, int, std::vector<uint8_t>&) override { return false; }
  int matrixDepth() const { return depth_; }

 private:
  TextureHandle nextTexture_ = 0;
  FramebufferHandle nextFramebuffer_ = 0;
  FramebufferHandle bound_ = 0;
  BlendFunc blend_;
  int depth_ = 0;
};

}  // namespace engine
