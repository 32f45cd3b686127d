/*
 * Tests x first and y only if x is close enough, using the distance between absolute values on
 * each axis.
 */
#include "play/CrashDetectUtils.h"

#include <cmath>

int CrashDetectUtils::DetectCircleAndCircle(engine::Vec2 a, float ra, engine::Vec2 b, float rb) {
  const float reach = ra + rb;
  const float dx = static_cast<float>(std::fabs(static_cast<double>(std::fabs(a.x)) - std::fabs(b.x)));
  // A distance equal to the reach counts as apart, and so does a NaN.
  if (!(dx < reach)) return kApart;
  const float dy = static_cast<float>(std::fabs(static_cast<double>(std::fabs(a.y)) - std::fabs(b.y)));
  return dy < reach ? kOverlap : kApart;
}
