#pragma once
// The one random source of the game. Seeded from --seed, so a run with the
// same seed and script is the same.
#include <cstdint>
#include <random>

namespace platform {

class Random {
 public:
  static Random& shared();
  void seed(uint64_t s);
  uint64_t seedValue() const { return seed_; }
  // Like the phone's arc4random(): a uniformly distributed 32-bit value.
  uint32_t next();
  // Uniform integer in [0, n) (0 when n == 0).
  uint32_t uniform(uint32_t n);
  // Uniform float in [0, 1).
  float unit();
  // Uniform float in [lo, hi).
  float range(float lo, float hi);

 private:
  std::mt19937_64 engine_{1};
  uint64_t seed_ = 1;
};

}  // namespace platform
