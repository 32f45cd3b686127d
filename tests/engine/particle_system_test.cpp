/*
 * Checks particle emission, ageing, repeatability and scheduling. Most tests call update by hand
 * with quarter-second steps, which makes particle counts exact without a director or scene. Tests
 * that compare or inspect particles seed the shared random generator first. The last test instead
 * lets director ticks drive the emitter through a running scene.
 */
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/NullRenderDevice.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "platform/Random.h"

using namespace engine;

namespace {

// A quarter-second step at 4 particles a second: exactly one per step.
std::shared_ptr<ParticleSystemQuad> steadyEmitter(int total, float duration) {
  auto ps = ParticleSystemQuad::create(total);
  ps->duration = duration;
  ps->emissionRate = 4;
  // Far longer than the longest run of fixed steps (2.5 seconds), so no particle dies and the
  // count equals the number emitted.
  ps->life = 100;
  ps->startSize = 10;
  return ps;
}

TEST(ParticleSystemTest, EmissionCountsAtFixedSteps) {
  struct Case {
    const char* what;
    int total;
    float duration;
    int steps;
    int expected;
  } cases[] = {
      {"one per step", 150, kParticleDurationInfinity, 10, 10},
      {"capped by the total", 5, kParticleDurationInfinity, 10, 5},
      // Emits on the step that passes the duration, then stops.
      {"stops after its duration", 150, 1.0f, 10, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto ps = steadyEmitter(c.total, c.duration);
    // 0.25 adds up exactly in binary. With duration 1, four steps reach 1.0 without passing it;
    // the fifth reaches 1.25, still emits, and ends emission at 5.
    for (int i = 0; i < c.steps; ++i) ps->update(0.25f);
    EXPECT_EQ(ps->getParticleCount(), c.expected);
  }
}

TEST(ParticleSystemTest, ParticlesAgeMoveAndDie) {
  platform::Random::shared().seed(7);
  auto ps = steadyEmitter(150, kParticleDurationInfinity);
  ps->life = 1;
  ps->gravity = Vec2(-1400, 0);
  ps->speed = 0;
  ps->endSize = kParticleStartSizeEqualToEndSize;
  ps->startColor = Color4F{1, 1, 1, 1};
  ps->endColor = Color4F{0, 0, 0, 0};
  ps->update(0.25f);
  ASSERT_EQ(ps->getParticleCount(), 1);
  const auto& p = ps->particles()[0];
  EXPECT_LT(p.pos.x, 0);                // gravity pulls it left
  EXPECT_FLOAT_EQ(p.size, 10);          // end size "same as start"
  // A new particle already ages in the update that emits it: 0.25 of a 1 second life takes red
  // from 1 to 0.75.
  EXPECT_NEAR(p.color.r, 0.75f, 1e-5);  // a quarter of its life toward black

  // Emission must stop first, or new particles would replace the dying one. It has 0.75 seconds
  // left, and the four steps cover 1 second.
  ps->stopSystem();
  for (int i = 0; i < 4; ++i) ps->update(0.25f);
  EXPECT_EQ(ps->getParticleCount(), 0);
  EXPECT_FALSE(ps->isActive());
  ps->resetSystem();
  ps->update(0.25f);
  EXPECT_EQ(ps->getParticleCount(), 1);
}

TEST(ParticleSystemTest, SameSeedSameParticlesAndColoursStayInRange) {
  auto run = [](uint64_t seed) {
    platform::Random::shared().seed(seed);
    auto ps = steadyEmitter(150, kParticleDurationInfinity);
    ps->speed = 100;
    ps->speedVar = 50;
    ps->angle = 90;
    ps->angleVar = 20;
    ps->startColor = Color4F{0.5f, 0.5f, 0.5f, 1};
    // The spread is as wide as the base colour, and alpha starts at its maximum, so values could
    // leave 0 to 1 unless they are limited.
    ps->startColorVar = Color4F{0.5f, 0.5f, 0.5f, 1};
    for (int i = 0; i < 8; ++i) ps->update(0.25f);
    return ps;
  };
  auto a = run(3), b = run(3);
  ASSERT_EQ(a->getParticleCount(), b->getParticleCount());
  for (int i = 0; i < a->getParticleCount(); ++i) {
    EXPECT_EQ(a->particles()[i].pos, b->particles()[i].pos);
    const Color4F& c = a->particles()[i].color;
    for (float v : {c.r, c.g, c.b, c.a}) {
      EXPECT_GE(v, 0);
      EXPECT_LE(v, 1);
    }
  }
  NullRenderDevice device;
  a->draw(device);
  EXPECT_EQ(device.drawCalls(), 1u);  // all particles in one draw
}

}  // namespace

TEST(ParticleSystemTest, RunsFromTheSchedulerWhileOnTheRunningScene) {
  // The director is shared by the whole process, so it is reset here and again at the end to keep
  // this scene out of other tests.
  Director::resetSharedDirector();
  auto& director = Director::sharedDirector();
  auto scene = Scene::create();
  director.runWithScene(scene);
  // Makes the scene the running one before the emitter joins it; the count of 10 relies on all ten
  // ticks reaching the emitter.
  director.applyPendingSceneChanges();
  auto ps = steadyEmitter(150, kParticleDurationInfinity);
  ps->emissionRate = 60;  // one a tick
  scene->addChild(ps);
  for (int i = 0; i < 10; ++i) director.tick();
  EXPECT_EQ(ps->getParticleCount(), 10);
  ps->removeFromParentAndCleanup(true);
  for (int i = 0; i < 10; ++i) director.tick();
  EXPECT_EQ(ps->getParticleCount(), 10);  // off the scene: no more updates
  Director::resetSharedDirector();
}
