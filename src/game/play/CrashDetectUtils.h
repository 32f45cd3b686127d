#pragma once
// The overlap test of pickups: the magnet's reach and the hero's bite.
#include "engine/Types.h"

class CrashDetectUtils {
 public:
  CrashDetectUtils() = delete;
  static constexpr int kOverlap = 4;
  static constexpr int kApart = -1;

  // 4 when the two overlap, else -1. Despite the name it is a square test on
  // the absolute values of the coordinates (| |a.x| - |b.x| | and the same for
  // y, each below ra + rb), which is what play has always been tuned to.
  static int DetectCircleAndCircle(engine::Vec2 a, float ra, engine::Vec2 b, float rb);
};
