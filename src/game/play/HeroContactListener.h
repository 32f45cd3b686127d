#pragma once
// The crash detector: Box2D asks it before solving every touching contact,
// and a contact point that is new in this step is tested for a head-on
// landing. It also tells the play scene whether the touch hint may show.
#include <box2d/b2_world_callbacks.h>

class Hero;
class HeroListener;

class HeroContactListener : public b2ContactListener {
 public:
  // Above this gap between the ground's normal and the velocity angle a new
  // contact is a crash (radians, raw difference of the two atan2 results).
  static constexpr float kCrashAngle = 2.4f;
  // Below this velocity angle the play scene is asked to show the hint.
  static constexpr float kHintAngle = 0.2f;

  // Both are referred to, not owned; the hero owns the listener.
  HeroContactListener(Hero* hero, HeroListener* game) : _hero(hero), _game(game) {}
  ~HeroContactListener() override = default;

  void BeginContact(b2Contact*) override {}
  void EndContact(b2Contact*) override {}
  void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
  void PostSolve(b2Contact*, const b2ContactImpulse*) override {}

 private:
  Hero* _hero;
  HeroListener* _game;
};
