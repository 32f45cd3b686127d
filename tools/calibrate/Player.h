#pragma once
// Someone at the screen: asked once per tick of a run whether a finger
// should be down.
class GameLayer;

class Player {
 public:
  virtual ~Player() = default;
  virtual const char* name() const = 0;
  // `tick` counts from the waking touch.
  virtual bool hold(const GameLayer& game, int tick) = 0;
};
