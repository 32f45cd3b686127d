#pragma once
// What the application loop drives each frame; the game's delegate installs
// the engine director behind it.

namespace platform {

class FrameDriver {
 public:
  virtual ~FrameDriver() = default;
  // One fixed step of 1/60 s.
  virtual void tick() = 0;
  // Draws the current state once (no state changes here).
  virtual void draw() = 0;
  // False while the director's animation is stopped: no ticks, no draws.
  virtual bool isAnimating() const = 0;
};

}  // namespace platform
