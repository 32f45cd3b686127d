/*
 * Simulates and draws short-lived particles. On a tick, update() first emits at the set rate, then
 * ages and moves the live particles and drops the dead ones. initParticle() rolls the random start
 * values and turns the end values into per-second changes, so a tick only has to add them.
 * ParticleSystemQuad::draw() rebuilds its vertex arrays from the same particle list on each call.
 */
#include "engine/ParticleSystem.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/RenderDevice.h"
#include "platform/Random.h"

namespace engine {
namespace {
float rnd() { return platform::Random::shared().range(-1.f, 1.f); }
float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
// Each channel gets its own roll: base 0.9 with variance 0.3 lands between 0.6 and 1.2, and the
// part above 1 is cut.
Color4F varied(Color4F c, Color4F var) {
  return Color4F{clamp01(c.r + var.r * rnd()), clamp01(c.g + var.g * rnd()), clamp01(c.b + var.b * rnd()),
                 clamp01(c.a + var.a * rnd())};
}
}  // namespace

// A negative count becomes 0 before the cast to size_t, which would otherwise wrap to a huge
// reserve. With 0 the system counts as full and emits nothing.
ParticleSystem::ParticleSystem(int totalParticles) : totalParticles_(std::max(0, totalParticles)) {
  particles_.reserve(static_cast<size_t>(totalParticles_));
}

void ParticleSystem::setTotalParticles(int n) {
  totalParticles_ = std::max(0, n);
  // Shrinking drops particles from the end of the list at once. Those need not be the newest,
  // because update() fills gaps from the end.
  if (static_cast<int>(particles_.size()) > totalParticles_) particles_.resize(static_cast<size_t>(totalParticles_));
}

void ParticleSystem::setBlendAdditive(bool additive) { blendFunc_ = additive ? kBlendAdditive : kBlendPremultiplied; }

void ParticleSystem::onEnter() {
  Node::onEnter();
  scheduleUpdate();
}

void ParticleSystem::onExit() {
  unscheduleUpdate();
  Node::onExit();
}

void ParticleSystem::stopSystem() {
  active_ = false;
  elapsed_ = duration;
  emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
  active_ = true;
  elapsed_ = 0;
  emitCounter_ = 0;
  particles_.clear();
}

bool ParticleSystem::addParticle() {
  if (isFull()) return false;
  Particle p;
  initParticle(p);
  particles_.push_back(p);
  return true;
}

void ParticleSystem::initParticle(Particle& p) {
  p.timeToLive = std::max(0.f, life + lifeVar * rnd());
  p.pos = Vec2(posVar.x * rnd(), posVar.y * rnd());  // from the emission centre
  p.startPos = position_;
  Color4F start = varied(startColor, startColorVar), end = varied(endColor, endColorVar);
  p.color = start;
  // Divisor for the per-second changes; a zero life uses 1 to avoid dividing by zero. Size 10 to
  // 30 over 2 seconds gives a deltaSize of 10.
  float t = p.timeToLive > 0 ? p.timeToLive : 1;
  p.deltaColor = Color4F{(end.r - start.r) / t, (end.g - start.g) / t, (end.b - start.b) / t, (end.a - start.a) / t};
  float startS = std::max(0.f, startSize + startSizeVar * rnd());
  p.size = startS;
  if (endSize == kParticleStartSizeEqualToEndSize) {
    p.deltaSize = 0;
  } else {
    float endS = std::max(0.f, endSize + endSizeVar * rnd());
    p.deltaSize = (endS - startS) / t;
  }
  float spinA = startSpin + startSpinVar * rnd(), spinB = endSpin + endSpinVar * rnd();
  p.rotation = spinA;
  p.deltaRotation = (spinB - spinA) / t;
  float a = degreesToRadians(angle + angleVar * rnd());
  float s = speed + speedVar * rnd();
  p.dir = Vec2(std::cos(a) * s, std::sin(a) * s);
  p.radialAccel = radialAccel + radialAccelVar * rnd();
  p.tangentialAccel = tangentialAccel + tangentialAccelVar * rnd();
}

void ParticleSystem::update(float dt) {
  if (active_ && emissionRate > 0) {
    float rate = 1.0f / emissionRate;
    // Ticks that start full bank no time for a later burst. At 20 particles per second the
    // interval is 0.05, so a tick of 0.12 on an empty counter emits two and carries 0.02 over.
    if (!isFull()) emitCounter_ += dt;
    while (!isFull() && emitCounter_ >= rate) {
      addParticle();
      emitCounter_ -= rate;
    }
    elapsed_ += dt;
    if (duration != kParticleDurationInfinity && duration < elapsed_) stopSystem();
  }
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.timeToLive -= dt;
    if (p.timeToLive <= 0) {
      // The last particle takes the dead one's slot, so i must not advance: the moved particle
      // still needs its own step.
      particles_[i] = particles_.back();  // order of drawing does not matter for particles
      particles_.pop_back();
      continue;
    }
    if (emitterMode == EmitterMode::Gravity) {
      // pos is relative to the emission centre, so its direction points outward; the tangential
      // push is that direction turned 90 degrees counter-clockwise.
      Vec2 radial = p.pos.normalized();
      Vec2 tangential(-radial.y * p.tangentialAccel, radial.x * p.tangentialAccel);
      Vec2 acc = radial * p.radialAccel + tangential + gravity;
      p.dir += acc * dt;
      p.pos += p.dir * dt;
    }
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
    ++i;
  }
  // Kept as the final statement, since the parent gives up its reference here.
  if (!active_ && particles_.empty() && autoRemoveOnFinish_ && parent_) removeFromParentAndCleanup(true);
}

void ParticleSystem::report(nlohmann::json& out) const {
  Node::report(out);
  out["particles"] = particles_.size();
  out["active"] = active_;
}

std::shared_ptr<ParticleSystemQuad> ParticleSystemQuad::create(int totalParticles) {
  return std::make_shared<ParticleSystemQuad>(totalParticles);
}

void ParticleSystemQuad::draw(RenderDevice& device) {
  if (particles_.empty()) return;
  positions_.clear();
  texCoords_.clear();
  colors_.clear();
  float ms = texture_ ? texture_->getMaxS() : 1, mt = texture_ ? texture_->getMaxT() : 1;
  bool premultiplied = !texture_ || texture_->hasPremultipliedAlpha();
  for (const Particle& p : particles_) {
    Vec2 c = sourcePosition + p.pos;
    // An emitter that moved from x 100 to 130 gives an offset of -30, which cancels the move;
    // Grouped particles skip this and travel with it.
    if (positionType == PositionType::Free || positionType == PositionType::Relative)
      c += p.startPos - position_;  // particles stay where they were emitted when the emitter moves
    float h = p.size / 2;
    float r = -degreesToRadians(p.rotation);  // clockwise, as node rotation
    float cr = std::cos(r), sr = std::sin(r);
    auto corner = [&](float x, float y) {
      positions_.push_back(c.x + x * cr - y * sr);
      positions_.push_back(c.y + x * sr + y * cr);
    };
    // Two triangles: bl, br, tl / br, tr, tl; texture top row at the top.
    corner(-h, -h), corner(h, -h), corner(-h, h), corner(h, -h), corner(h, h), corner(-h, h);
    const float t[12] = {0, mt, ms, mt, 0, 0, ms, mt, ms, 0, 0, 0};
    texCoords_.insert(texCoords_.end(), t, t + 12);
    float a = clamp01(p.color.a);
    // Premultiplied blending expects colour already scaled by alpha: red 1 at alpha 0.5 is stored
    // as 127, otherwise as 255.
    float k = premultiplied ? a : 1;
    uint8_t col[4] = {static_cast<uint8_t>(clamp01(p.color.r) * k * 255),
                      static_cast<uint8_t>(clamp01(p.color.g) * k * 255),
                      static_cast<uint8_t>(clamp01(p.color.b) * k * 255), static_cast<uint8_t>(a * 255)};
    for (int v = 0; v < 6; ++v) colors_.insert(colors_.end(), col, col + 4);
  }
  drawBlendedTriangles(device, texture_ ? texture_->getName() : 0, blendFunc_, positions_, texCoords_, colors_);
}

}  // namespace engine
