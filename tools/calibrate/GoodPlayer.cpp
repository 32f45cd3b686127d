#include "GoodPlayer.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <vector>

#include "platform/Device.h"
#include "play/CoinManager.h"
#include "play/GameLayer.h"
#include "play/Hero.h"
#include "play/Terrain.h"

float GoodPlayer::groundAt(const Terrain& terrain, float x) {
  const auto& border = terrain.borderVertices();
  if (border.empty()) return 0;
  auto after = std::lower_bound(border.begin(), border.end(), x,
                                [](const engine::Vec2& v, float at) { return v.x < at; });
  if (after == border.begin()) return after->y;
  if (after == border.end()) return border.back().y;
  const auto before = after - 1;
  const float span = after->x - before->x;
  const float t = span > 0 ? (x - before->x) / span : 0;
  return before->y + t * (after->y - before->y);
}

bool GoodPlayer::spikeOnPath(const GameLayer& game, bool diving, int switchTick) {
  const Hero* hero = game.heroPtr().get();
  const Terrain* terrain = game.terrain().get();
  if (!hero || !hero->body() || !terrain || !game.world() || !CoinManager::hasSharedCoinManager()) return false;
  const b2Body& body = *hero->body();
  const bool pad = platform::Device::current().isPad();
  // The game's own dive force; the path ahead is followed in points.
  const float push = body.GetMass() > 0 ? (pad ? -60.0f : -30.0f) / body.GetMass() : 0;
  const float g = game.world()->GetGravity().y;
  float vx = body.GetLinearVelocity().x * Terrain::kPointsPerMeter;
  float vy = body.GetLinearVelocity().y * Terrain::kPointsPerMeter;
  engine::Vec2 p = hero->getPosition();
  const float rest = hero->radius();
  // The game's pickup reach (two 20-point circles on the pad, 10 on the phone) and some room.
  const float reach = (pad ? 40.0f : 20.0f) + (hero->flying() ? kFlyingRoom : kGroundRoom);
  // In the air the path is plain ballistics and worth following further.
  const float look = hero->flying() ? kLookSecondsFlying : kLookSeconds;
  std::vector<engine::Vec2> spikes;
  for (const auto& coin : CoinManager::sharedCoinManager().coinArray())
    if (coin->coinType() == Coin::kDead && coin->x() > p.x - reach && coin->x() < p.x + vx * look + reach)
      spikes.emplace_back(coin->x(), coin->y());
  if (spikes.empty()) return false;
  const float dt = 1.0f / 60;
  const float damping = 1.0f / (1.0f + dt * body.GetLinearDamping());
  for (int tick = 0; tick < static_cast<int>(look * 60); ++tick) {
    const bool down = tick < switchTick ? diving : !diving;
    const float ay = (g + (down ? push : 0)) * Terrain::kPointsPerMeter;
    // As the game steps it: the fall floored first, then forces, then Box2D's damping.
    vy = std::max(vy, kFastestFall * Terrain::kPointsPerMeter) + ay * dt;
    vx *= damping;
    vy *= damping;
    p.x += vx * dt;
    p.y += vy * dt;
    const float floor = groundAt(*terrain, p.x) + rest;
    if (p.y < floor) {
      p.y = floor;
      vy = std::max(vy, 0.0f);
    }
    for (const engine::Vec2& s : spikes) {
      const float ex = s.x - p.x, ey = s.y - p.y;
      if (ex * ex + ey * ey < reach * reach) return true;
    }
  }
  return false;
}

bool GoodPlayer::hold(const GameLayer& game, int tick) {
  // The latest nudge wins where two overlap.
  for (auto n = nudges.rbegin(); n != nudges.rend(); ++n)
    if (tick >= n->from && tick < n->to) return n->down;
  const Hero* hero = game.heroPtr().get();
  const Terrain* terrain = game.terrain().get();
  if (!hero || !terrain || !hero->body()) return false;
  const b2Vec2 v = hero->body()->GetLinearVelocity();
  const float x = hero->getPosition().x;
  // How far ahead to look: where the quimble will be in a fifth of a second.
  const float ahead = std::max(30.0f, v.x * Terrain::kPointsPerMeter * 0.2f);
  const float here = groundAt(*terrain, x);
  const float there = groundAt(*terrain, x + ahead);
  const bool groundFalls = there < here;
  // In the air, push down only on the way down towards falling ground.
  const bool wanted = hero->flying() ? v.y < 0 && groundFalls : groundFalls;
  // Spikes hang above the ground: try plans that start with what the hills
  // ask for, then with the other, keep it a while and switch, and take the
  // first that stays clear of them.
  for (bool first : {wanted, !wanted})
    for (int switchTick : {1000, 30, 15, 6})
      if (!spikeOnPath(game, first, switchTick)) return first;
  return wanted;
}
