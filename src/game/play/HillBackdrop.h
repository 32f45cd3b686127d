#pragma once
// The sky as the hills see it: the sky sprite's picture drawn in the hills'
// space and only where the hills' opaque body leaves it uncovered, so no
// sky pixel is filled under the hills. Its lower edge runs through the very
// vertices of the body's top edge, so the two meet with no gap and no
// pixel drawn by both.
#include <vector>

#include "engine/Sprite.h"
#include "engine/Types.h"

class HillBackdrop {
 public:
  // One step of the hills' band: the top of the band, the top of its opaque
  // body (`cutMid` is where the body's top crosses the step's diagonal) and
  // the bottom of the band, at the step's start (P) and end (Q).
  struct Step {
    engine::Vec2 topP, topQ, cutP, cutMid, cutQ, bottomP, bottomQ;
  };

  // The parts of the rectangle [x0, x1] x [y0, y1] outside the bodies of
  // `steps` (left to right), as triangles of x, y pairs. Where a step starts
  // right of the one before ends (the strip skips a span too short for a
  // step), the gap gets the whole height: more sky than needed is hidden by
  // the band drawn over it, too little would leave a hole.
  static void uncovered(const std::vector<Step>& steps, float x0, float x1, float y0, float y1,
                        std::vector<engine::Vec2>& triangles);

  // Draws `sky` (its picture, colour and opacity) in the space where
  // `spriteToHere` maps the sprite's own space, where `steps` leave it
  // uncovered. False when the sprite cannot be drawn this way (turned or
  // sheared, no texture); nothing is drawn then.
  static bool draw(engine::RenderDevice& device, const engine::Sprite& sky, const engine::AffineTransform& spriteToHere,
                   const std::vector<Step>& steps);
};
