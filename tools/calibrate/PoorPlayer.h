#pragma once
// A naive rhythm that ignores the hills: hold for a while, let go for a while.
#include "Player.h"

class PoorPlayer : public Player {
 public:
  explicit PoorPlayer(int holdTicks = 60, int releaseTicks = 60) : hold_(holdTicks), release_(releaseTicks) {}
  const char* name() const override { return "poor"; }
  bool hold(const GameLayer& game, int tick) override { return tick % (hold_ + release_) < hold_; }

 private:
  int hold_, release_;
};
