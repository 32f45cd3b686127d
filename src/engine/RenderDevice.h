#pragma once
// Every draw of the game goes through this interface: GlRenderDevice maps it
// onto the OpenGL ES 1.1 fixed pipeline, NullRenderDevice does nothing, so the
// game's logic runs headless with no GL context.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Types.h"

namespace engine {

using TextureHandle = uint32_t;      // 0 = none
using FramebufferHandle = uint32_t;  // 0 = the screen

enum class PixelFormat { RGBA8888, RGB565, A8 };
enum class Primitive { Points, Lines, LineStrip, LineLoop, Triangles, TriangleStrip, TriangleFan };

// GL ES 1.1 texture parameter values (GL_LINEAR, GL_REPEAT, ...).
inline constexpr uint32_t kGL_NEAREST = 0x2600, kGL_LINEAR = 0x2601, kGL_LINEAR_MIPMAP_LINEAR = 0x2703,
                          kGL_REPEAT = 0x2901, kGL_CLAMP_TO_EDGE = 0x812F;

struct TexParams {
  uint32_t minFilter = kGL_LINEAR, magFilter = kGL_LINEAR, wrapS = kGL_CLAMP_TO_EDGE, wrapT = kGL_CLAMP_TO_EDGE;
};

// Client arrays of one draw call. Positions are 2 floats each (stride in
// bytes, 0 = packed); texcoords 2 floats; colours either 4 unsigned bytes or
// 4 floats per vertex. A null pointer leaves that array off.
struct VertexArrays {
  const float* positions = nullptr;
  int positionStride = 0;
  int positionComponents = 2;
  const float* texCoords = nullptr;
  int texCoordStride = 0;
  const uint8_t* colorsUB = nullptr;
  int colorUBStride = 0;
  const float* colorsF = nullptr;
  int colorFStride = 0;
};

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;
  virtual bool isHeadless() const = 0;

  // Frame and target.
  virtual void setViewport(int x, int y, int w, int h) = 0;
  virtual void clear(Color4F color) = 0;
  virtual void setProjectionOrtho(float left, float right, float bottom, float top, float nearZ, float farZ) = 0;

  // Model-view matrix stack.
  virtual void loadIdentity() = 0;
  virtual void pushMatrix() = 0;
  virtual void popMatrix() = 0;
  virtual void translate(float x, float y, float z = 0) = 0;
  virtual void rotate(float degrees, float x, float y, float z) = 0;
  virtual void scale(float x, float y, float z = 1) = 0;
  virtual void multMatrix(const float m[16]) = 0;

  // Textures. Pixels are tightly packed rows, bottom row first is NOT assumed:
  // row 0 is the top of the image (as decoded from PNG); texture coordinate
  // v = 0 is that top row, as the engine's sprites expect.
  virtual TextureHandle createTexture(int width, int height, PixelFormat format, const void* pixels) = 0;
  virtual void updateTexture(TextureHandle tex, int x, int y, int width, int height, PixelFormat format,
                             const void* pixels) = 0;
  virtual void deleteTexture(TextureHandle tex) = 0;
  virtual void setTexParameters(TextureHandle tex, const TexParams& params) = 0;
  virtual void generateMipmap(TextureHandle tex) = 0;

  // Fixed-pipeline state.
  virtual void bindTexture(TextureHandle tex) = 0;  // 0 turns texturing off
  virtual void setBlendEnabled(bool on) = 0;
  virtual void setBlendFunc(BlendFunc func) = 0;
  virtual BlendFunc blendFunc() const = 0;
  virtual void setColor(Color4F color) = 0;  // the current colour when no colour array is given
  virtual void setLineWidth(float w) = 0;
  virtual void setPointSize(float s) = 0;
  // Scissor in framebuffer pixels.
  virtual void setScissor(bool enabled, int x = 0, int y = 0, int w = 0, int h = 0) = 0;

  virtual void drawArrays(Primitive mode, const VertexArrays& arrays, int first, int count) = 0;

  // Render targets (GL_OES_framebuffer_object).
  virtual FramebufferHandle createFramebuffer(TextureHandle colorTexture) = 0;
  virtual void bindFramebuffer(FramebufferHandle fb) = 0;
  virtual FramebufferHandle boundFramebuffer() const = 0;
  virtual void deleteFramebuffer(FramebufferHandle fb) = 0;
  // Around drawing into a texture: keeps the bound framebuffer, viewport and
  // projection of the target drawn before, and brings them back.
  virtual void pushTarget() {}
  virtual void popTarget() {}
  // Waits until the draws so far are done: a software rasterizer holds the
  // textures they read until then, even once they are deleted.
  virtual void finish() {}

  // Reads RGBA pixels of the bound framebuffer, rows bottom to top as GL gives them.
  virtual bool readPixels(int x, int y, int w, int h, std::vector<uint8_t>& rgba) = 0;

  // Counters for tests and benchmarks.
  uint64_t drawCalls() const { return drawCalls_; }
  void resetCounters() { drawCalls_ = 0; }

 protected:
  uint64_t drawCalls_ = 0;
};

// Coloured triangles of one texture (0: none) in one draw with `blend`; the
// device's blend function is put back after.
void drawBlendedTriangles(RenderDevice& device, TextureHandle texture, BlendFunc blend,
                          const std::vector<float>& positions, const std::vector<float>& texCoords,
                          const std::vector<uint8_t>& colors);

// The device the running program draws with (a NullRenderDevice until a GL
// view installs its own).
RenderDevice& renderDevice();
void setRenderDevice(std::shared_ptr<RenderDevice> device);
// The same device as a shared pointer: what outlives a draw (a texture, a
// framebuffer) keeps a weak one, so it frees its GL object only on a device
// that still exists.
std::shared_ptr<RenderDevice> sharedRenderDevice();

}  // namespace engine
