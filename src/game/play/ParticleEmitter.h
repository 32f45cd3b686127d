#pragma once
// A ready-made particle effect: grey sparks blown to the left from the
// middle of the screen, endlessly.
#include <memory>

#include "engine/ParticleSystem.h"

class ParticleEmitter : public engine::ParticleSystemQuad {
 public:
  static constexpr int kDefaultTotalParticles = 150;

  static std::shared_ptr<ParticleEmitter> create() { return create(kDefaultTotalParticles); }
  static std::shared_ptr<ParticleEmitter> create(int totalParticles);

  explicit ParticleEmitter(int totalParticles);
  std::string className() const override { return "ParticleEmitter"; }
};
