#include "engine/GlRenderDevice.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cmath>

#include "platform/Log.h"

namespace engine {
namespace {
GLenum glPrimitive(Primitive p) {
  switch (p) {
    case Primitive::Points: return GL_POINTS;
    case Primitive::Lines: return GL_LINES;
    case Primitive::LineStrip: return GL_LINE_STRIP;
    case Primitive::LineLoop: return GL_LINE_LOOP;
    case Primitive::Triangles: return GL_TRIANGLES;
    case Primitive::TriangleStrip: return GL_TRIANGLE_STRIP;
    case Primitive::TriangleFan: return GL_TRIANGLE_FAN;
  }
  return GL_TRIANGLES;
}

// Gives the pair that describes both the storage and the caller's pixel data; a format not handled
// by the first two cases is treated as RGBA bytes.
void glFormat(PixelFormat f, GLenum& format, GLenum& type) {
  switch (f) {
    case PixelFormat::RGB565:
      format = GL_RGB;
      type = GL_UNSIGNED_SHORT_5_6_5;
      return;
    case PixelFormat::A8:
      format = GL_ALPHA;
      type = GL_UNSIGNED_BYTE;
      return;
    case PixelFormat::RGBA8888: break;
  }
  format = GL_RGBA;
  type = GL_UNSIGNED_BYTE;
}
}  // namespace

// Needs a current GL context, because resetState issues GL calls at once. The framebuffer
// functions belong to an extension and are therefore looked up at run time.
GlRenderDevice::GlRenderDevice(ProcLoader getProc) {
  if (getProc) {
    genFramebuffers_ = reinterpret_cast<GenFn>(getProc("glGenFramebuffersOES"));
    deleteFramebuffers_ = reinterpret_cast<DelFn>(getProc("glDeleteFramebuffersOES"));
    bindFramebuffer_ = reinterpret_cast<BindFn>(getProc("glBindFramebufferOES"));
    framebufferTexture2D_ = reinterpret_cast<AttachFn>(getProc("glFramebufferTexture2DOES"));
    checkFramebufferStatus_ = reinterpret_cast<StatusFn>(getProc("glCheckFramebufferStatusOES"));
    generateMipmap_ = reinterpret_cast<MipmapFn>(getProc("glGenerateMipmapOES"));
  }
  if (!genFramebuffers_ || !deleteFramebuffers_ || !bindFramebuffer_ || !framebufferTexture2D_ ||
      !checkFramebufferStatus_) {
    // Clearing this one pointer is enough to switch render textures off: createFramebuffer tests
    // it and returns 0.
    genFramebuffers_ = nullptr;
    platform::logWarning("GlRenderDevice: no GL_OES_framebuffer_object; render textures stay empty");
  }
  resetState();
}

// Only stores the numbers; GL sees them at the next setViewport, setScissor, clear or readPixels.
void GlRenderDevice::setScreenMapping(platform::Viewport vp, int frameW, int frameH) {
  screen_ = vp;
  frameW_ = frameW;
  frameH_ = frameH;
}

// Sets GL and the remembered copies together. A state added to the cache has to be reset here too,
// or a later call may be skipped as already done. The bound framebuffer, the matrices and the
// viewport are not touched.
void GlRenderDevice::resetState() {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_DITHER);
  // Rows are packed without padding. An A8 texture 5 pixels wide has rows of 5 bytes, where GL's
  // default alignment of 4 would step 8.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glDisable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, 0);
  texturing_ = false;
  boundTexture_ = 0;
  glEnable(GL_BLEND);
  blendOn_ = true;
  blend_ = kBlendPremultiplied;
  // Matches no real pair of blend factors, so applyBlend cannot return early and GL is certain to
  // be told.
  appliedBlend_ = BlendFunc{0xFFFF, 0xFFFF};
  applyBlend();
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  vertexArrayOn_ = texArrayOn_ = colorArrayOn_ = false;
  color_ = Color4F{};
  glColor4f(1, 1, 1, 1);
  colorKnown_ = true;
  glLineWidth(1);
  glPointSize(1);
  glDisable(GL_SCISSOR_TEST);
  scissorOn_ = false;
  // The matrix calls below act on the current matrix mode, which is meant to be model-view between
  // calls.
  glMatrixMode(GL_MODELVIEW);
}

// Rounds both edges and subtracts, rather than rounding the width, so neighbouring boxes meet
// without gap or overlap. At a scale of 1.5 and no offset, x 0 to 1 becomes 0 to 2 and x 1 to 2
// becomes 2 to 3.
GlRenderDevice::Box GlRenderDevice::toWindow(Box b) const {
  // Sizes inside a render texture are already its own pixels, and without a usable mapping the box
  // passes through unchanged.
  if (framebuffer_ != 0 || frameW_ <= 0 || frameH_ <= 0 || screen_.width <= 0 || screen_.height <= 0) return b;
  double sx = static_cast<double>(screen_.width) / frameW_, sy = static_cast<double>(screen_.height) / frameH_;
  int x0 = screen_.x + static_cast<int>(std::lround(b.x * sx));
  int y0 = screen_.y + static_cast<int>(std::lround(b.y * sy));
  int x1 = screen_.x + static_cast<int>(std::lround((b.x + b.w) * sx));
  int y1 = screen_.y + static_cast<int>(std::lround((b.y + b.h) * sy));
  return Box{x0, y0, x1 - x0, y1 - y0};
}

void GlRenderDevice::setViewport(int x, int y, int w, int h) {
  // Kept in frame pixels, not window pixels, so popTarget can send it through setViewport and have
  // it mapped again.
  viewport_ = Box{x, y, w, h};
  Box b = toWindow(viewport_);
  glViewport(b.x, b.y, b.w, b.h);
}

// glClear ignores the viewport but obeys the scissor box, so the scissor test is borrowed for the
// clear. A scissor the caller has set stays in force and limits the clear instead.
void GlRenderDevice::clear(Color4F c) {
  // On the screen only the frame is cleared, never the letterbox bars.
  bool confine = framebuffer_ == 0 && frameW_ > 0 && !scissorOn_;
  if (confine) {
    Box b = toWindow(Box{0, 0, frameW_, frameH_});
    glEnable(GL_SCISSOR_TEST);
    glScissor(b.x, b.y, b.w, b.h);
  }
  glClearColor(c.r, c.g, c.b, c.a);
  glClear(GL_COLOR_BUFFER_BIT);
  // The scissor box need not be restored, because setScissor sends its box each time it enables
  // the test.
  if (confine) glDisable(GL_SCISSOR_TEST);
}

void GlRenderDevice::setProjectionOrtho(float left, float right, float bottom, float top, float nearZ, float farZ) {
  // Remembered because pushTarget saves the projection from here instead of asking GL for it.
  float p[6] = {left, right, bottom, top, nearZ, farZ};
  std::copy(p, p + 6, projection_);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrthof(left, right, bottom, top, nearZ, farZ);
  glMatrixMode(GL_MODELVIEW);
}

void GlRenderDevice::loadIdentity() { glLoadIdentity(); }
void GlRenderDevice::pushMatrix() { glPushMatrix(); }
void GlRenderDevice::popMatrix() { glPopMatrix(); }
void GlRenderDevice::translate(float x, float y, float z) { glTranslatef(x, y, z); }
void GlRenderDevice::rotate(float degrees, float x, float y, float z) { glRotatef(degrees, x, y, z); }
void GlRenderDevice::scale(float x, float y, float z) { glScalef(x, y, z); }
void GlRenderDevice::multMatrix(const float m[16]) { glMultMatrixf(m); }

// Leaves boundTexture_ alone on purpose: callers finish by binding boundTexture_ again, so GL and
// the cache agree after the upload.
void GlRenderDevice::bindForUpload(unsigned tex) { glBindTexture(GL_TEXTURE_2D, tex); }

// Starts with linear filtering and clamped edges, which setTexParameters can change later. Null
// pixels reserve storage with undefined content. A failed upload is logged and the name is still
// returned.
TextureHandle GlRenderDevice::createTexture(int width, int height, PixelFormat format, const void* pixels) {
  GLuint tex = 0;
  glGenTextures(1, &tex);
  bindForUpload(tex);
  GLenum f, t;
  glFormat(format, f, t);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // OpenGL ES wants the internal format to equal the pixel format, hence `f` twice.
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(f), width, height, 0, f, t, pixels);
  GLenum err = glGetError();
  if (err != GL_NO_ERROR)
    platform::logError("GlRenderDevice: texture upload of " + std::to_string(width) + "x" + std::to_string(height) +
                       " failed (GL error " + std::to_string(err) + ")");
  bindForUpload(boundTexture_);
  return tex;
}

void GlRenderDevice::updateTexture(TextureHandle tex, int x, int y, int width, int height, PixelFormat format,
                                   const void* pixels) {
  bindForUpload(tex);
  GLenum f, t;
  glFormat(format, f, t);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, f, t, pixels);
  bindForUpload(boundTexture_);
}

void GlRenderDevice::deleteTexture(TextureHandle tex) {
  if (tex == 0) return;
  GLuint t = tex;
  glDeleteTextures(1, &t);
  // GL unbinds a deleted texture and may hand out its number again. With the old number still
  // cached, bindTexture would skip the bind for the new texture.
  if (boundTexture_ == tex) boundTexture_ = 0;
}

void GlRenderDevice::setTexParameters(TextureHandle tex, const TexParams& p) {
  if (tex == 0) return;
  bindForUpload(tex);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(p.minFilter));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(p.magFilter));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(p.wrapS));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(p.wrapT));
  bindForUpload(boundTexture_);
}

void GlRenderDevice::generateMipmap(TextureHandle tex) {
  if (tex == 0) return;
  bindForUpload(tex);
  if (generateMipmap_) generateMipmap_(GL_TEXTURE_2D);
  else glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
  bindForUpload(boundTexture_);
}

// Handle 0 switches texturing off but keeps the binding and boundTexture_. Drawing with texture 5,
// then with none, then with 5 again only toggles GL_TEXTURE_2D and binds once.
void GlRenderDevice::bindTexture(TextureHandle tex) {
  if (tex == 0) {
    if (texturing_) glDisable(GL_TEXTURE_2D);
    texturing_ = false;
    return;
  }
  if (!texturing_) glEnable(GL_TEXTURE_2D);
  texturing_ = true;
  if (boundTexture_ != tex) glBindTexture(GL_TEXTURE_2D, tex);
  boundTexture_ = tex;
}

void GlRenderDevice::setBlendEnabled(bool on) {
  if (on == blendOn_) return;
  if (on) glEnable(GL_BLEND);
  else glDisable(GL_BLEND);
  blendOn_ = on;
}

void GlRenderDevice::applyBlend() {
  if (appliedBlend_ == blend_) return;
  glBlendFunc(blend_.src, blend_.dst);
  appliedBlend_ = blend_;
}

void GlRenderDevice::setBlendFunc(BlendFunc func) {
  blend_ = func;
  applyBlend();
}

void GlRenderDevice::setColor(Color4F c) {
  // An equal colour may be skipped only while colorKnown_ holds; after a draw with a colour array
  // GL's value is undefined and must be sent again.
  if (colorKnown_ && c == color_) return;
  color_ = c;
  glColor4f(c.r, c.g, c.b, c.a);
  colorKnown_ = true;
}

void GlRenderDevice::setLineWidth(float w) { glLineWidth(w); }
void GlRenderDevice::setPointSize(float s) { glPointSize(s); }

void GlRenderDevice::setScissor(bool enabled, int x, int y, int w, int h) {
  scissorOn_ = enabled;
  if (!enabled) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  // Stored in frame pixels for pushTarget; negative sizes become 0, since glScissor rejects them.
  scissor_ = Box{x, y, std::max(0, w), std::max(0, h)};
  Box b = toWindow(scissor_);
  glEnable(GL_SCISSOR_TEST);
  glScissor(b.x, b.y, std::max(0, b.w), std::max(0, b.h));
}

// Turns on just the client arrays that this call supplies and turns off those left from the
// previous one. The arrays are in client memory and GL reads them during the call, so the caller
// may free them afterwards. Without positions or with no vertices nothing is drawn or counted.
void GlRenderDevice::drawArrays(Primitive mode, const VertexArrays& a, int first, int count) {
  if (!a.positions || count <= 0) return;
  if (!vertexArrayOn_) glEnableClientState(GL_VERTEX_ARRAY);
  vertexArrayOn_ = true;
  glVertexPointer(a.positionComponents, GL_FLOAT, a.positionStride, a.positions);

  bool tex = a.texCoords != nullptr;
  if (tex != texArrayOn_) {
    if (tex) glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    else glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    texArrayOn_ = tex;
  }
  if (tex) glTexCoordPointer(2, GL_FLOAT, a.texCoordStride, a.texCoords);

  bool colors = a.colorsUB != nullptr || a.colorsF != nullptr;
  if (colors != colorArrayOn_) {
    if (colors) glEnableClientState(GL_COLOR_ARRAY);
    else glDisableClientState(GL_COLOR_ARRAY);
    colorArrayOn_ = colors;
  }
  // Byte colours win if both kinds are given. With neither, the remembered colour is sent again if
  // an earlier colour array spoiled it.
  if (a.colorsUB) glColorPointer(4, GL_UNSIGNED_BYTE, a.colorUBStride, a.colorsUB);
  else if (a.colorsF) glColorPointer(4, GL_FLOAT, a.colorFStride, a.colorsF);
  else if (!colorKnown_) setColor(color_);

  applyBlend();
  glDrawArrays(glPrimitive(mode), first, count);
  ++drawCalls_;
  if (colors) colorKnown_ = false;  // GL leaves the current colour undefined after a colour array
}

// Makes a framebuffer that draws into the texture, or returns 0 when that is impossible. Since 0
// is also the screen's handle, callers must check the result before binding it.
FramebufferHandle GlRenderDevice::createFramebuffer(TextureHandle colorTexture) {
  if (!genFramebuffers_ || colorTexture == 0) return 0;
  GLuint fb = 0;
  genFramebuffers_(1, &fb);
  bindFramebuffer_(GL_FRAMEBUFFER_OES, fb);
  framebufferTexture2D_(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, colorTexture, 0);
  GLenum status = checkFramebufferStatus_(GL_FRAMEBUFFER_OES);
  // The new framebuffer was bound only to attach and check the texture, so the target in use, as
  // framebuffer_ records it, comes back.
  bindFramebuffer_(GL_FRAMEBUFFER_OES, framebuffer_);
  if (status != GL_FRAMEBUFFER_COMPLETE_OES) {
    platform::logError("GlRenderDevice: render texture framebuffer incomplete (status " + std::to_string(status) + ")");
    deleteFramebuffers_(1, &fb);
    return 0;
  }
  return fb;
}

void GlRenderDevice::bindFramebuffer(FramebufferHandle fb) {
  if (!bindFramebuffer_) return;
  bindFramebuffer_(GL_FRAMEBUFFER_OES, fb);
  // toWindow reads this to decide whether boxes are scaled, so set the viewport and scissor after
  // binding, not before.
  framebuffer_ = fb;
}

void GlRenderDevice::deleteFramebuffer(FramebufferHandle fb) {
  if (!deleteFramebuffers_ || fb == 0) return;
  // Returns to the screen first, so framebuffer_ never goes on naming a deleted object.
  if (framebuffer_ == fb) bindFramebuffer(0);
  GLuint f = fb;
  deleteFramebuffers_(1, &f);
}

// Saves the target, viewport, projection and scissor, and leaves binding the new target to the
// caller. The model-view matrix is not part of it. Calls can be nested, as the saved states form a
// stack.
void GlRenderDevice::pushTarget() {
  Target t;
  t.fb = framebuffer_;
  t.viewport = viewport_;
  std::copy(projection_, projection_ + 6, t.projection);
  t.scissorOn = scissorOn_;
  t.scissor = scissor_;
  targets_.push_back(t);
  // A scissor box of the screen means nothing inside a texture.
  if (scissorOn_) {
    glDisable(GL_SCISSOR_TEST);
    scissorOn_ = false;
  }
}

void GlRenderDevice::popTarget() {
  if (targets_.empty()) return;
  Target t = targets_.back();
  targets_.pop_back();
  // Has to come first: the viewport and scissor below are mapped according to the target now
  // bound.
  bindFramebuffer(t.fb);
  setViewport(t.viewport.x, t.viewport.y, t.viewport.w, t.viewport.h);
  setProjectionOrtho(t.projection[0], t.projection[1], t.projection[2], t.projection[3], t.projection[4],
                     t.projection[5]);
  if (t.scissorOn) setScissor(true, t.scissor.x, t.scissor.y, t.scissor.w, t.scissor.h);
}

void GlRenderDevice::finish() { glFinish(); }

// Answers w by h RGBA pixels, bottom row first as GL gives them, whatever size the window shows
// the frame at. An empty box or a GL error returns false and leaves `rgba` untouched.
bool GlRenderDevice::readPixels(int x, int y, int w, int h, std::vector<uint8_t>& rgba) {
  if (w <= 0 || h <= 0) return false;
  Box b = toWindow(Box{x, y, w, h});
  if (b.w <= 0 || b.h <= 0) return false;
  std::vector<uint8_t> raw(static_cast<size_t>(b.w) * b.h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(b.x, b.y, b.w, b.h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  if (glGetError() != GL_NO_ERROR) return false;
  // At a scale of 1 the pixels are passed on without resampling.
  if (b.w == w && b.h == h) {
    rgba = std::move(raw);
    return true;
  }
  // The window shows the frame scaled: sample it back to frame pixels.
  rgba.assign(static_cast<size_t>(w) * h * 4, 0);
  for (int yy = 0; yy < h; ++yy) {
    // Takes the window pixel under the centre of each frame pixel. For 720 window pixels and 480
    // frame pixels, index 0 gives 0.75 and reads 0, and index 1 gives 2.25 and reads 2. The min
    // keeps the index within the last row.
    int sy = std::min(b.h - 1, static_cast<int>((yy + 0.5) * b.h / h));
    for (int xx = 0; xx < w; ++xx) {
      int sx = std::min(b.w - 1, static_cast<int>((xx + 0.5) * b.w / w));
      std::copy_n(&raw[(static_cast<size_t>(sy) * b.w + sx) * 4], 4, &rgba[(static_cast<size_t>(yy) * w + xx) * 4]);
    }
  }
  return true;
}

}  // namespace engine
