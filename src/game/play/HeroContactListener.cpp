#include "play/HeroContactListener.h"

#include <cmath>

#include <box2d/box2d.h>

#include "play/Hero.h"

void HeroContactListener::PreSolve(b2Contact* contact, const b2Manifold* oldManifold) {
  const b2Manifold* manifold = contact->GetManifold();
  b2Fixture* fixtureA = contact->GetFixtureA();
  b2Fixture* fixtureB = contact->GetFixtureB();

  b2WorldManifold worldManifold;
  worldManifold.Initialize(manifold, fixtureA->GetBody()->GetTransform(), fixtureA->GetShape()->m_radius,
                           fixtureB->GetBody()->GetTransform(), fixtureB->GetShape()->m_radius);
  b2PointState state1[b2_maxManifoldPoints];
  b2PointState state2[b2_maxManifoldPoints];
  b2GetPointStates(state1, state2, oldManifold, manifold);

  // Only a point that touches for the first time is a landing; one that
  // persists is the quimble sliding along.
  if (state2[0] != b2_addState) return;

  // The ground's loop is always fixture A against a circle, so B is the hero.
  const b2Vec2 v = fixtureB->GetBody()->GetLinearVelocity();
  const float va = std::atan2(v.y, v.x);
  const float na = std::atan2(worldManifold.normal.y, worldManifold.normal.x);

  if (na - va > kCrashAngle) {
    if (_hero) _hero->hit();
    if (_game) _game->setHelpTouch(false);
  } else if (_game) {
    _game->setHelpTouch(va < kHintAngle);
  }
}
