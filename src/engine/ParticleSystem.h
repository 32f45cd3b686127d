#pragma once
// Particles in gravity mode: emitted at a rate from the position (with
// variance), moving by speed and angle under gravity and radial/tangential
// acceleration, colour and size blending from start to end over their life.
// update(dt) runs from the scheduler while the system is on a running scene.
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Texture2D.h"

namespace engine {

inline constexpr float kParticleDurationInfinity = -1;
inline constexpr float kParticleStartSizeEqualToEndSize = -1;

class ParticleSystem : public Node {
 public:
  enum class EmitterMode { Gravity, Radius };
  enum class PositionType { Free, Relative, Grouped };

  struct Particle {
    Vec2 pos, startPos;
    Color4F color, deltaColor;
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0;
    float timeToLive = 0;
    Vec2 dir;
    float radialAccel = 0, tangentialAccel = 0;
  };

  explicit ParticleSystem(int totalParticles);
  std::string className() const override { return "ParticleSystem"; }
  void report(nlohmann::json& out) const override;

  void onEnter() override;
  void onExit() override;
  void update(float dt) override;

  // Emission.
  void stopSystem();   // no more particles; the live ones finish
  void resetSystem();  // starts again with no live particles
  bool isActive() const { return active_; }
  bool isFull() const { return static_cast<int>(particles_.size()) >= totalParticles_; }
  int getParticleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  int getTotalParticles() const { return totalParticles_; }
  void setTotalParticles(int n);
  // Removes itself from its parent once it has stopped and emptied.
  void setAutoRemoveOnFinish(bool v) { autoRemoveOnFinish_ = v; }

  // Settings (the engine's names).
  float duration = kParticleDurationInfinity;  // seconds, -1 = endless
  EmitterMode emitterMode = EmitterMode::Gravity;
  PositionType positionType = PositionType::Free;
  Vec2 sourcePosition;  // emission centre in node space
  Vec2 posVar;
  Vec2 gravity;
  float speed = 0, speedVar = 0;
  float angle = 0, angleVar = 0;  // degrees
  float radialAccel = 0, radialAccelVar = 0;
  float tangentialAccel = 0, tangentialAccelVar = 0;
  float life = 0, lifeVar = 0;
  float emissionRate = 0;  // particles per second
  Color4F startColor, startColorVar{0, 0, 0, 0}, endColor, endColorVar{0, 0, 0, 0};
  float startSize = 0, startSizeVar = 0;
  float endSize = kParticleStartSizeEqualToEndSize, endSizeVar = 0;
  float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;

  void setTexture(TexturePtr t) { texture_ = std::move(t); }
  const TexturePtr& getTexture() const { return texture_; }
  void setBlendFunc(BlendFunc f) { blendFunc_ = f; }
  BlendFunc getBlendFunc() const { return blendFunc_; }
  // Additive: (SRC_ALPHA, ONE); off: the premultiplied default.
  void setBlendAdditive(bool additive);
  bool isBlendAdditive() const { return blendFunc_ == kBlendAdditive; }

 protected:
  bool addParticle();
  void initParticle(Particle& p);

  int totalParticles_;
  std::vector<Particle> particles_;
  float emitCounter_ = 0;
  float elapsed_ = 0;
  bool active_ = true;
  bool autoRemoveOnFinish_ = false;
  TexturePtr texture_;
  BlendFunc blendFunc_ = kBlendPremultiplied;
};

// Draws each particle as a textured quad of its size, turned by its rotation.
class ParticleSystemQuad : public ParticleSystem {
 public:
  static std::shared_ptr<ParticleSystemQuad> create(int totalParticles);
  explicit ParticleSystemQuad(int totalParticles) : ParticleSystem(totalParticles) {}
  std::string className() const override { return "ParticleSystemQuad"; }
  void draw(RenderDevice& device) override;

 private:
  std::vector<float> positions_, texCoords_;
  std::vector<uint8_t> colors_;
};

}  // namespace engine
