#pragma once
// RenderDevice over the OpenGL ES 1.1 fixed pipeline of the current context.
// It keeps the GL state it has set (texture, blending, client arrays, colour,
// scissor) and changes only what a call asks, so one node's blend function
// or arrays never leak into the next node's draw. Framebuffer objects come
// through GL_OES_framebuffer_object.
#include <vector>

#include "engine/RenderDevice.h"
#include "platform/Device.h"

namespace engine {

class GlRenderDevice : public RenderDevice {
 public:
  // `getProc` resolves GL extension entry points (SDL_GL_GetProcAddress).
  using ProcLoader = void* (*)(const char*);
  explicit GlRenderDevice(ProcLoader getProc);
  bool isHeadless() const override { return false; }
  bool hasFramebufferObjects() const { return genFramebuffers_ != nullptr; }

  // The screen (framebuffer 0) shows the logical frame of frameW x frameH
  // pixels inside `vp` of the window: viewports, scissor boxes and pixel
  // reads on the screen are given in frame pixels and mapped into it.
  void setScreenMapping(platform::Viewport vp, int frameW, int frameH);
  // Puts the GL state back to the engine's defaults (start of a frame).
  void resetState();

  void setViewport(int x, int y, int w, int h) override;
  void clear(Color4F color) override;
  void setProjectionOrtho(float left, float right, float bottom, float top, float nearZ, float farZ) override;

  void loadIdentity() override;
  void pushMatrix() override;
  void popMatrix() override;
  void translate(float x, float y, float z) override;
  void rotate(float degrees, float x, float y, float z) override;
  void scale(float x, float y, float z) override;
  void multMatrix(const float m[16]) override;

  TextureHandle createTexture(int width, int height, PixelFormat format, const void* pixels) override;
  void updateTexture(TextureHandle tex, int x, int y, int width, int height, PixelFormat format,
                     const void* pixels) override;
  void deleteTexture(TextureHandle tex) override;
  void setTexParameters(TextureHandle tex, const TexParams& params) override;
  void generateMipmap(TextureHandle tex) override;

  void bindTexture(TextureHandle tex) override;
  void setBlendEnabled(bool on) override;
  void setBlendFunc(BlendFunc func) override;
  BlendFunc blendFunc() const override { return blend_; }
  void setColor(Color4F color) override;
  void setLineWidth(float w) override;
  void setPointSize(float s) override;
  void setScissor(bool enabled, int x, int y, int w, int h) override;

  void drawArrays(Primitive mode, const VertexArrays& arrays, int first, int count) override;

  FramebufferHandle createFramebuffer(TextureHandle colorTexture) override;
  void bindFramebuffer(FramebufferHandle fb) override;
  FramebufferHandle boundFramebuffer() const override { return framebuffer_; }
  void deleteFramebuffer(FramebufferHandle fb) override;
  void pushTarget() override;
  void popTarget() override;
  void finish() override;

  bool readPixels(int x, int y, int w, int h, std::vector<uint8_t>& rgba) override;

 private:
  struct Box {
    int x = 0, y = 0, w = 0, h = 0;
  };
  Box toWindow(Box b) const;  // frame pixels -> window pixels when the screen is bound
  void applyBlend();
  void bindForUpload(unsigned tex);

  using GenFn = void (*)(int, unsigned*);
  using DelFn = void (*)(int, const unsigned*);
  using BindFn = void (*)(unsigned, unsigned);
  using AttachFn = void (*)(unsigned, unsigned, unsigned, unsigned, int);
  using StatusFn = unsigned (*)(unsigned);
  using MipmapFn = void (*)(unsigned);
  GenFn genFramebuffers_ = nullptr;
  DelFn deleteFramebuffers_ = nullptr;
  BindFn bindFramebuffer_ = nullptr;
  AttachFn framebufferTexture2D_ = nullptr;
  StatusFn checkFramebufferStatus_ = nullptr;
  MipmapFn generateMipmap_ = nullptr;

  platform::Viewport screen_;
  int frameW_ = 0, frameH_ = 0;
  FramebufferHandle framebuffer_ = 0;
  Box viewport_;
  float projection_[6] = {0, 1, 0, 1, -1, 1};
  struct Target {
    FramebufferHandle fb;
    Box viewport;
    float projection[6];
    bool scissorOn;
    Box scissor;
  };
  std::vector<Target> targets_;

  TextureHandle boundTexture_ = 0;
  bool texturing_ = false;
  bool blendOn_ = false;
  BlendFunc blend_;
  BlendFunc appliedBlend_{0xFFFF, 0xFFFF};
  Color4F color_;
  bool colorKnown_ = false;  // GL's current colour is undefined after a colour-array draw
  bool vertexArrayOn_ = false, texArrayOn_ = false, colorArrayOn_ = false;
  bool scissorOn_ = false;
  Box scissor_;
};

}  // namespace engine
