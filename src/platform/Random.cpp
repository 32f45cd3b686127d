/*
 * Draws all its numbers from one 64-bit Mersenne Twister through next(), so each draw moves the
 * sequence on for later callers.
 */
#include "platform/Random.h"

namespace platform {

Random& Random::shared() {
  static Random r;
  return r;
}

void Random::seed(uint64_t s) {
  seed_ = s;
  engine_.seed(s);
}

uint32_t Random::next() { return static_cast<uint32_t>(engine_() >> 32); }

uint32_t Random::uniform(uint32_t n) {
  if (n == 0) return 0;
  // Scales by multiplying and shifting: a draw of 0x80000000 with n = 6 gives 3.
  return static_cast<uint32_t>((static_cast<uint64_t>(next()) * n) >> 32);
}

float Random::unit() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }

float Random::range(float lo, float hi) { return lo + (hi - lo) * unit(); }

}  // namespace platform
