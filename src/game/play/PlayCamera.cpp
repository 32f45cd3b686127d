/*
 * Turns the hero's position into zoom and offsets; the sky takes its offset back from the terrain,
 * so the terrain is set first.
 */
#include "play/PlayCamera.h"

#include <algorithm>

#include "play/Sky.h"
#include "play/Terrain.h"

void PlayCamera::follow(engine::Vec2 hero, Terrain& terrain, Sky* sky) {
  const int base = (screenH_ * 4) / 5;
  // With a screen height of 320 the base is 256: a hero at 512 gives 0.5, and one at or below 256
  // gives 1.
  scale_ = static_cast<float>(base) / std::max(hero.y, static_cast<float>(base));
  terrain.setOffsetY(0);
  terrain.setScale(scale_);
  terrain.setOffsetX(hero.x);
  if (sky) {
    sky->setOffsetX(terrain.offsetX() * 0.2f);
    sky->setScale(1 - 0.75f * (1 - scale_));
  }
}
