#pragma once
// Joins the platform's loop to the engine: each tick and draw goes to the
// director, typed keys to the text field of an alert on screen, and
// screenshots are drawn from the current state. Touches go through the
// engine's adapter (touchSink()). While the intro film plays (the director's
// animation stopped) the film's screen takes the ticks, the drawing and the
// touches instead.
#include <string>

#include "engine/TouchAdapter.h"
#include "platform/FrameDriver.h"
#include "platform/KeySink.h"

namespace engine {
class GLView;
}

class EngineBridge : public platform::FrameDriver, public platform::KeySink {
 public:
  explicit EngineBridge(engine::GLView* view);

  void tick() override;
  void draw() override;
  bool isAnimating() const override;

  // Where the platform sends the pointers.
  engine::TouchAdapter& touchSink() { return touches_; }

  void keyPressed(const std::string& name) override;
  void textInput(const std::string& text) override;

  // Draws the current state again and writes it as a PNG (nothing changes
  // state while drawing, so this is the frame just shown).
  bool screenshot(const std::string& path);

  void setView(engine::GLView* view) { view_ = view; }

 private:
  engine::GLView* view_;
  engine::TouchAdapter touches_;
};
