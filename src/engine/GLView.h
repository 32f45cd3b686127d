#pragma once
// The game's window: an SDL2 window with an OpenGL ES 1.1 context, the fixed
// logical frame letterboxed into a window of any size. Creating it installs
// a GlRenderDevice as engine::renderDevice(); destroying it puts the null
// device back. With `offscreen` it runs on SDL's offscreen driver (EGL
// pbuffer), so frames are produced with no display.
#include <memory>
#include <string>
#include <vector>

#include "platform/Device.h"

struct SDL_Window;

namespace engine {

class GlRenderDevice;

class GLView {
 public:
  struct Options {
    std::string title = "quimble";
    int frameWidth = 0, frameHeight = 0;    // logical frame in pixels; 0 = the device profile's
    int windowWidth = 0, windowHeight = 0;  // 0 = the frame size
    // The frame in engine points; 0 = the device's screen points when the
    // frame is the device's, else frame pixels / content scale factor.
    float pointsWidth = 0, pointsHeight = 0;
    bool offscreen = false;
    bool resizable = true;
    // With no window size given, a window on a display showing the device's
    // frame opens at the largest whole multiple of the layout in points that
    // fits the screen.
    bool fitScreen = true;
    // A window waits for the display's vertical sync (adaptive where the
    // driver offers it); offscreen frames never wait.
    bool vsync = true;
  };

  // Asks `setInterval` (SDL_GL_SetSwapInterval's shape: 0 on success) for
  // adaptive sync, then plain sync, then none, and answers the interval it
  // got: -1 adaptive, 1 plain, 0 none.
  static int chooseSwapInterval(bool vsync, int (*setInterval)(int));
  // The swap interval in use.
  int swapInterval() const { return swapInterval_; }

  // nullptr (logged) when no window or GL ES 1.1 context can be made.
  static std::unique_ptr<GLView> create(const Options& options);
  // The view made last and still alive, or nullptr.
  static GLView* current();
  ~GLView();
  GLView(const GLView&) = delete;
  GLView& operator=(const GLView&) = delete;

  SDL_Window* window() const { return window_; }
  const std::shared_ptr<GlRenderDevice>& device() const { return device_; }
  std::string glRenderer() const;
  std::string glVersion() const;

  int frameWidth() const { return frameWidth_; }
  int frameHeight() const { return frameHeight_; }
  float pointsWidth() const { return pointsW_; }
  float pointsHeight() const { return pointsH_; }
  // The window's drawable size in pixels and the letterboxed frame in it.
  int drawableWidth() const { return drawableW_; }
  int drawableHeight() const { return drawableH_; }
  platform::Viewport viewport() const { return viewport_; }
  // Re-reads the drawable size; window resize events call it by themselves.
  void windowResized();

  // Starts a frame: the bars black, the frame's viewport and the projection
  // in points (frame pixels / content scale factor), model-view identity.
  void beginFrame();
  // Shows the frame. Offscreen, nothing waits for a display, so the frame is
  // also finished here: unfinished frames would queue up without bound.
  void swapBuffers();

  // The frame's pixels, RGBA, top row first, at the frame's size. Read
  // after drawing and before swapBuffers.
  bool readFramePixels(std::vector<uint8_t>& rgba, int& width, int& height);
  bool saveScreenshotPNG(const std::string& path);

 private:
  GLView() = default;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool ownsVideo_ = false;
  bool offscreen_ = false;
  std::shared_ptr<GlRenderDevice> device_;
  int frameWidth_ = 0, frameHeight_ = 0;
  int swapInterval_ = 0;
  float pointsW_ = 0, pointsH_ = 0;
  int drawableW_ = 0, drawableH_ = 0;
  platform::Viewport viewport_;
};

// Writes RGBA pixels (top row first) as a PNG; false (logged) on failure.
bool writePNG(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height);

}  // namespace engine
