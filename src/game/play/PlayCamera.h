#pragma once
// The camera of the play scene: the hills follow the quimble, and zoom out
// once it flies above four fifths of the screen so it never leaves the top;
// the sky scrolls and zooms by a fraction of that, for depth.
#include "engine/Types.h"

class Sky;
class Terrain;

class PlayCamera {
 public:
  explicit PlayCamera(int screenH = 0) : screenH_(screenH) {}
  // Places the hills and the sky (if any) for the quimble at `hero`.
  void follow(engine::Vec2 hero, Terrain& terrain, Sky* sky);
  // The hills' zoom the last follow chose (1: none).
  float scale() const { return scale_; }

 private:
  int screenH_;
  float scale_ = 1;
};
