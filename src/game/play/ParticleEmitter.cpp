/*
 * Sets up an endless gravity-mode particle system entirely in the constructor; the engine's base
 * class then does the emitting from these fields.
 */
#include "play/ParticleEmitter.h"

#include "engine/Director.h"
#include "engine/TextureCache.h"

std::shared_ptr<ParticleEmitter> ParticleEmitter::create(int totalParticles) {
  return std::make_shared<ParticleEmitter>(totalParticles);
}

ParticleEmitter::ParticleEmitter(int totalParticles) : engine::ParticleSystemQuad(totalParticles) {
  duration = engine::kParticleDurationInfinity;
  emitterMode = EmitterMode::Gravity;
  // The pull is along negative x, so particles launched upwards at 90 degrees, give or take 20,
  // are swept to the left.
  gravity = engine::Vec2(-1400, 0);
  radialAccel = 0;
  radialAccelVar = 0;
  speed = 100;
  speedVar = 50;

  const engine::Size win = engine::Director::sharedDirector().getWinSize();
  setPosition(win.width / 2, win.height / 2);

  angle = 90;
  angleVar = 20;
  // Must be set before the emission rate, which divides by it: 150 particles over 3.5 seconds make
  // about 43 births a second.
  life = 3.5f;
  lifeVar = 1;
  // As many born per second as keep the pool full over one life.
  emissionRate = static_cast<float>(getTotalParticles()) / life;

  startColor = {0.5f, 0.5f, 0.5f, 1.0f};
  startColorVar = {0.5f, 0.5f, 0.5f, 1.0f};
  endColor = {0.1f, 0.1f, 0.1f, 0.2f};
  endColorVar = {0.1f, 0.1f, 0.1f, 0.2f};
  startSize = 15;
  startSizeVar = 5;
  endSize = engine::kParticleStartSizeEqualToEndSize;

  setTexture(engine::TextureCache::sharedTextureCache().addImage("feverParticle.png"));
}
