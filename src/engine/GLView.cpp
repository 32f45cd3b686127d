/*
 * Opens an SDL window with an OpenGL ES 1.x context, installs a GlRenderDevice for it and runs the
 * frame cycle of beginFrame, drawing and swapBuffers. create fills a GLView step by step, and on
 * failure the destructor undoes just the steps that were reached. Three sizes are kept apart: the
 * logical frame in pixels, the same frame in points for the projection, and the drawable, which
 * follows the window. windowResized joins them by passing the letterboxed viewport to the device.
 * Screenshots read the frame back, turn it top row first and encode it as PNG.
 */
#include "engine/GLView.h"

#include <GLES/gl.h>
#include <SDL.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <cstring>

#include "engine/ContentScale.h"
#include "engine/GlRenderDevice.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "platform/Log.h"
#include "platform/Paths.h"

namespace engine {
namespace {
// What a window manager adds round a window, at most, on a usual desktop.
constexpr int kDecorationWidth = 16, kDecorationHeight = 64;
// Does not own the view: create sets it on success and the destructor clears it if it still points
// to that view.
GLView* g_current = nullptr;

void* loadProc(const char* name) { return SDL_GL_GetProcAddress(name); }

// A resized window letterboxes the frame anew, whoever pumps the events.
int watchResize(void* data, SDL_Event* e) {
  // `data` is the view that create registered, and it stays valid because the destructor removes
  // this watch first.
  auto* view = static_cast<GLView*>(data);
  if (e->type == SDL_WINDOWEVENT && view->window() && e->window.windowID == SDL_GetWindowID(view->window()) &&
      (e->window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e->window.event == SDL_WINDOWEVENT_RESIZED))
    view->windowResized();
  return 0;
}

void setGLAttributes(bool rgb565) {
  // Clears what an earlier attempt asked for; otherwise the 5-6-5 sizes would still hold in the
  // second try.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  if (rgb565) {
    // What the game asks for; Mesa may hand out more, which is fine.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 6);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
  }
}
}  // namespace

GLView* GLView::current() { return g_current; }

// A driver that refuses -1 but accepts 1 gives 1. If both are refused, the code goes on to switch
// waiting off and answers 0.
int GLView::chooseSwapInterval(bool vsync, int (*setInterval)(int)) {
  if (vsync) {
    // Adaptive sync tears only when a frame is late, rather than halving the rate.
    if (setInterval(-1) == 0) return -1;
    if (setInterval(1) == 0) return 1;
    platform::logWarning("GLView: the driver offers no vertical sync; frames may tear");
  }
  setInterval(0);
  return 0;
}

std::unique_ptr<GLView> GLView::create(const Options& o) {
  std::unique_ptr<GLView> view(new GLView());
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    // The hint works only if set before SDL starts video, and a driver named in the environment
    // takes precedence.
    if (o.offscreen && !std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      platform::logError(std::string("GLView: cannot start SDL video: ") + SDL_GetError());
      return nullptr;
    }
    // Marks that this view started SDL video, so that the destructor stops it only in that case.
    view->ownsVideo_ = true;
  } else if (o.offscreen) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "offscreen") != 0)
      platform::logWarning(std::string("GLView: offscreen asked but SDL video already runs on ") +
                           (driver ? driver : "nothing") + "; set SDL_VIDEODRIVER=offscreen before SDL_Init");
  }

  const char* driver = SDL_GetCurrentVideoDriver();
  // True also when SDL already runs on the offscreen driver without the option; swapBuffers relies
  // on this.
  view->offscreen_ = o.offscreen || (driver && std::strcmp(driver, "offscreen") == 0);

  const platform::Device& dev = platform::Device::current();
  // Both sizes must be positive to count: a width given without a height means the device's frame
  // for both.
  bool deviceFrame = o.frameWidth <= 0 || o.frameHeight <= 0;
  view->frameWidth_ = deviceFrame ? dev.framePixelWidth() : o.frameWidth;
  view->frameHeight_ = deviceFrame ? dev.framePixelHeight() : o.frameHeight;
  if (o.pointsWidth > 0 && o.pointsHeight > 0) {
    view->pointsW_ = o.pointsWidth;
    view->pointsH_ = o.pointsHeight;
  } else if (deviceFrame) {
    view->pointsW_ = dev.screenWidthPoints();
    view->pointsH_ = dev.screenHeightPoints();
  } else {
    // A frame of 960x640 pixels at a scale factor of 2 is 480x320 points.
    float s = contentScaleFactor();
    view->pointsW_ = view->frameWidth_ / s;
    view->pointsH_ = view->frameHeight_ / s;
  }
  int ww = o.windowWidth > 0 ? o.windowWidth : view->frameWidth_;
  int wh = o.windowHeight > 0 ? o.windowHeight : view->frameHeight_;
  SDL_Rect usable;
  if (!o.offscreen && o.fitScreen && deviceFrame && o.windowWidth <= 0 && o.windowHeight <= 0 &&
      SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    // Room for the window's frame and title bar, which the usable area still holds.
    const int lw = static_cast<int>(view->pointsW_), lh = static_cast<int>(view->pointsH_);
    // For a 480x320 layout and a usable area of 1920x1040, 1904x976 remains. The width has room
    // for 3 layouts and the height for 3, so the window opens at 1440x960.
    const int k = platform::wholeMultipleToFit(lw, lh, usable.w - kDecorationWidth, usable.h - kDecorationHeight);
    ww = lw * k;
    wh = lh * k;
  }
  Uint32 flags = SDL_WINDOW_OPENGL | (o.resizable ? SDL_WINDOW_RESIZABLE : 0) | SDL_WINDOW_ALLOW_HIGHDPI;

  // The first try asks for a 5-6-5 colour buffer, the second leaves the colour sizes to SDL's
  // defaults. The loop ends as soon as there is a context.
  for (int attempt = 0; attempt < 2 && !view->context_; ++attempt) {
    setGLAttributes(attempt == 0);
    view->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh, flags);
    if (!view->window_) continue;
    view->context_ = SDL_GL_CreateContext(view->window_);
    if (!view->context_) {
      // The attributes take effect when a window is made, so the second try needs a new window.
      SDL_DestroyWindow(view->window_);
      view->window_ = nullptr;
    }
  }
  if (!view->context_) {
    platform::logError(std::string("GLView: no OpenGL ES 1.1 context: ") + SDL_GetError());
    return nullptr;  // the destructor gives SDL video back
  }
  // The GL calls below, and those in the GlRenderDevice constructor, need a current context.
  SDL_GL_MakeCurrent(view->window_, view->context_);
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // A driver may hand out another version than the one asked for. This text marks the ES 1.x
  // common profile, whose fixed-function calls the device uses.
  if (!version || !std::strstr(version, "ES-CM 1.")) {
    platform::logError(std::string("GLView: the context is not OpenGL ES 1.x (") + (version ? version : "none") + ")");
    return nullptr;
  }
  view->swapInterval_ = chooseSwapInterval(o.vsync && !o.offscreen, &SDL_GL_SetSwapInterval);
  // Textures cached before the view (a headless start) name nothing in this context.
  TextureCache::sharedTextureCache().removeAllTextures();
  SpriteFrameCache::sharedSpriteFrameCache().removeSpriteFrames();
  view->device_ = std::make_shared<GlRenderDevice>(&loadProc);
  // Comes after device_ is set, as windowResized would otherwise have no device to give the
  // mapping to.
  view->windowResized();
  setRenderDevice(view->device_);
  // The watch holds a raw pointer to the view, which stays the same when the unique_ptr is moved
  // to the caller.
  SDL_AddEventWatch(&watchResize, view.get());
  g_current = view.get();
  platform::logInfo("GLView: " + view->glVersion() + " on " + view->glRenderer() + ", frame " +
                    std::to_string(view->frameWidth_) + "x" + std::to_string(view->frameHeight_) + " pixels, window " +
                    std::to_string(ww) + "x" + std::to_string(wh) + ", " +
                    (view->swapInterval_ < 0   ? "adaptive vsync"
                     : view->swapInterval_ > 0 ? "vsync"
                                               : "no vsync"));
  return view;
}

// Takes things down in reverse order of need: cached textures, device, context, window, then SDL
// video. Members that create never reached are null or false and are skipped.
GLView::~GLView() {
  if (g_current == this) g_current = nullptr;
  // device_ is made after the last early return in create, so having one means that the watch was
  // added too.
  if (device_) SDL_DelEventWatch(&watchResize, this);
  if (device_) {
    // Cached textures named objects of this context: they die with it.
    TextureCache::sharedTextureCache().removeAllTextures();
    SpriteFrameCache::sharedSpriteFrameCache().removeSpriteFrames();
    // A device that something else installed in the meantime is left in place.
    if (&renderDevice() == device_.get()) setRenderDevice(nullptr);
    device_.reset();
  }
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string GLView::glRenderer() const {
  const char* s = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return s ? s : "";
}

std::string GLView::glVersion() const {
  const char* s = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return s ? s : "";
}

void GLView::windowResized() {
  if (!window_) return;
  // Asks for pixels rather than window units, as the two differ on a high-DPI display.
  SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
  viewport_ = platform::letterbox(drawableW_, drawableH_, frameWidth_, frameHeight_);
  if (device_) device_->setScreenMapping(viewport_, frameWidth_, frameHeight_);
}

// The order matters: framebuffer 0 must be bound before setViewport, because the device maps frame
// pixels to the window only for that target. resetState turns the scissor test off, so the black
// clear reaches the bars as well.
void GLView::beginFrame() {
  SDL_GL_MakeCurrent(window_, context_);
  device_->bindFramebuffer(0);
  device_->resetState();
  // The bars.
  glViewport(0, 0, drawableW_, drawableH_);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  device_->setViewport(0, 0, frameWidth_, frameHeight_);
  // Drawing code works in points whatever the window size: with 480 points across a 960 pixel
  // frame, x = 240 lands on frame pixel 480.
  device_->setProjectionOrtho(0, pointsW_, 0, pointsH_, -1024, 1024);
  device_->loadIdentity();
}

void GLView::swapBuffers() {
  SDL_GL_SwapWindow(window_);
  if (offscreen_) glFinish();
}

bool GLView::readFramePixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  if (!device_) return false;
  // A render texture may be bound at this moment; the screen is read and that target is then bound
  // again.
  FramebufferHandle was = device_->boundFramebuffer();
  if (was != 0) device_->bindFramebuffer(0);
  std::vector<uint8_t> raw;
  bool ok = device_->readPixels(0, 0, frameWidth_, frameHeight_, raw);
  if (was != 0) device_->bindFramebuffer(was);
  if (!ok) return false;
  width = frameWidth_;
  height = frameHeight_;
  size_t row = static_cast<size_t>(width) * 4;
  rgba.resize(raw.size());
  for (int y = 0; y < height; ++y)  // GL rows run bottom up
    std::memcpy(&rgba[y * row], &raw[(height - 1 - y) * row], row);
  return true;
}

bool GLView::saveScreenshotPNG(const std::string& path) {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!readFramePixels(rgba, w, h)) {
    platform::logError("GLView: cannot read the frame for " + path);
    return false;
  }
  // The screen is opaque whatever alpha the blending left behind.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return writePNG(path, rgba, w, h);
}

// Needs at least width * height * 4 bytes, so a 2x2 picture needs 16; a longer buffer passes and
// its surplus is ignored.
bool writePNG(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
    platform::logError("writePNG: no pixels for " + path);
    return false;
  }
  // Encoded in memory, then written with every step checked: the library's
  // own file writer does not notice a full disk.
  std::vector<uint8_t> png;
  // Captures nothing, so it converts to the plain function pointer stb takes; the vector travels
  // through `context`. It appends, so the data may arrive in several pieces.
  auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
  };
  if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4) || png.empty()) {
    platform::logError("writePNG: cannot encode " + path);
    return false;
  }
  std::string why;
  if (!platform::writeFileChecked(path, png.data(), png.size(), why)) {
    platform::logError("writePNG: cannot write " + path + ": " + why);
    return false;
  }
  return true;
}

}  // namespace engine
