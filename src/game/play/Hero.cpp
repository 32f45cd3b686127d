/*
 * Moves the player's character as a Box2D circle and draws it as a stack of sprites. The play
 * layer applies forces and speed limits before the physics step; updateNodePosition then copies
 * the body to the node, smooths the tilt, collects coins and notices take-off and landing. Pickups
 * are looked up in a table whose entries act on the hero and its listener. The body exists from
 * init until a reset replaces it or the destructor removes it, and sleeping only disables it. The
 * flags set along the way choose the pictures that draw() puts together.
 */
#include "play/Hero.h"

#include <cmath>
#include <cstdio>

#include <box2d/box2d.h>
#include <nlohmann/json.hpp>

#include "engine/Director.h"
#include "engine/Sprite.h"
#include "kit/AppSettings.h"
#include "kit/ResourceManager.h"
#include "kit/SoundManager.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "play/Coin.h"
#include "play/CoinManager.h"
#include "play/CrashDetectUtils.h"
#include "play/HeroContactListener.h"

namespace {

bool isPad() { return platform::Device::current().isPad(); }

// A result longer than 95 characters is cut off, not written past the buffer.
std::string numbered(const char* format, int n) {
  char buf[96];
  std::snprintf(buf, sizeof buf, format, n);
  return buf;
}

std::string numbered(const char* format, int a, int b) {
  char buf[96];
  std::snprintf(buf, sizeof buf, format, a, b);
  return buf;
}

// The two-frame animation counter, shared by every hero for the process.
int g_twoFrameCounter = 0;

// Items count from 0 and picture files from 1, so hat item 0 loads avatars-hat1.png.
std::shared_ptr<engine::Sprite> pieceSprite(const char* phoneFormat, const char* padFormat, int item, float scale) {
  auto sprite = engine::Sprite::create(numbered(isPad() ? padFormat : phoneFormat, item + 1));
  sprite->setScale(scale);
  return sprite;
}

}  // namespace

// Returns null when there is no scene, world or body, so the caller has to test the result before
// adding it to the tree.
std::shared_ptr<Hero> Hero::heroWithGame(HeroListener* game) {
  auto hero = std::make_shared<Hero>();
  if (!hero->initWithGame(game)) return nullptr;
  return hero;
}

Hero::~Hero() {
  // The body goes before the world, and the world never keeps a listener
  // that is about to die.
  destroyBody();
  // Clears the listener only if it is still this hero's own; another hero may have registered one
  // in the same world since.
  if (world_ && world_->GetContactManager().m_contactListener == _contactListener.get())
    world_->SetContactListener(nullptr);
}

void Hero::report(nlohmann::json& out) const {
  Node::report(out);
  out["awake"] = awake_;
  out["flying"] = _flying;
  out["tapDown"] = tapDown_;
  out["forceSleep"] = forceSleep_;
  out["eatedScore2x"] = eatedScore2x_;
  out["haveMagnet"] = _haveMagnet;
  out["usePowerItemFly"] = _usePowerItemFly;
}

bool Hero::initWithGame(HeroListener* game) {
  if (!game || !game->world()) {
    platform::logError("Hero: no play scene or physics world to live in");
    return false;
  }
  _game = game;
  world_ = game->world();
  _currentPlayer = AppSettings::getCurrentPlayer();
  radius_ = 14;

  awake_ = tapDown_ = eating_ = eatingSpeedCoin_ = _usePowerItemFly = forceSleep_ = _haveMagnet = false;
  eatingFrame_ = mHistoryPointer = mZzzCounter = 0;
  eatenInRun_.fill(0);
  _nFlyCloudCount = 0;
  // kEmptyAngle marks a slot with no angle yet, which calcAverAngle leaves out of the mean.
  mfAngleHistory = {kEmptyAngle, kEmptyAngle, kEmptyAngle};

  _contactListener = std::make_unique<HeroContactListener>(this, game);
  world_->SetContactListener(_contactListener.get());

  createBox2DBody();
  if (!_body) return false;
  updateNodePosition();
  sleep();
  // The new body has no contacts before the first step, so updateNodePosition above leaves the
  // hero marked as flying. This puts it back, so that the first real lift-off is noticed.
  _flying = false;

  useAvatarFlagCategory_ = AppSettings::getUseAvatarFlagCategory();
  useAvatarGlassCategory_ = AppSettings::getUseAvatarGlassCategory();
  useAvatarHatCategory_ = AppSettings::getUseAvatarHatCategory();
  useAvatarSuitCategory_ = AppSettings::getUseAvatarSuitCategory();
  _currentFlagItem = AppSettings::getCurrentAvatarFlagItem();
  _currentGlassItem = AppSettings::getCurrentAvatarGlassItem();
  _currentHatItem = AppSettings::getCurrentAvatarHatItem();
  _currentSuitItem = AppSettings::getCurrentAvatarSuitItem();

  // Has to be set before the four sprites below, which take it as their scale.
  m_rScale = 0.5f;
  // Made whether worn or not: the store may change them between runs.
  _avatarFlagSprite = pieceSprite("avatars-flag%d.png", "avatars-flag%d-iPad.png", _currentFlagItem, m_rScale);
  _avatarGlassSprite = pieceSprite("avatars-sunglasses%d.png", "avatars-sunglasses%d-iPad.png", _currentGlassItem,
                                   m_rScale);
  _avatarHatSprite = pieceSprite("avatars-hat%d.png", "avatars-hat%d-iPad.png", _currentHatItem, m_rScale);
  _avatarSuitSprite = pieceSprite("avatars-clothing%d.png", "avatars-clothing%d-iPad.png", _currentSuitItem, m_rScale);

  updateLevelValues();
  return true;
}

void Hero::createBox2DBody() {
  const bool pad = isPad();
  const float winH = engine::Director::sharedDirector().getWinSize().height;

  b2BodyDef def;
  def.type = b2_dynamicBody;
  if (pad) {
    // The start height comes from the window height. A window 768 high gives half = 192 and a
    // start at (192 + 49) * 2 = 482 points; on the phone branch a window 320 high gives 160 + 49 =
    // 209. Both are divided by kPointsPerMetre because Box2D works in metres.
    const int half = static_cast<int>(winH * 0.5f) / 2;
    def.position.Set(190.0f / kPointsPerMetre, static_cast<float>((half + 14 + 35) * 2) / kPointsPerMetre);
  } else {
    const int half = static_cast<int>(winH) / 2;
    def.position.Set(95.0f / kPointsPerMetre, static_cast<float>(half + 14 + 35) / kPointsPerMetre);
  }
  def.angle = 0;
  def.linearDamping = pad ? 0.1f : 0.05f;
  def.angularDamping = 0;
  def.allowSleep = true;
  def.awake = true;
  // Physics never turns the body; the tilt on screen is worked out from the velocity in
  // updateNodePosition.
  def.fixedRotation = true;
  def.bullet = false;
  def.enabled = true;
  def.gravityScale = 1;

  _body = world_->CreateBody(&def);
  if (!_body) {
    platform::logError("Hero: the physics world refused the body (stepping?)");
    return;
  }

  b2CircleShape shape;
  shape.m_radius = radius_ / kPointsPerMetre;
  b2FixtureDef fixture;
  fixture.shape = &shape;
  // Each height level takes 0.05 off the density, so level 4 on a phone gives 0.8. The same forces
  // then move the lighter body further. The level is read only when a body is made, so a change
  // counts from the next reset.
  fixture.density = static_cast<float>((pad ? 1.2 : 1.0) - 0.05 * AppSettings::heightLevel());
  // With no friction and no bounce of its own the circle slides along the hills.
  fixture.friction = 0;
  fixture.restitution = 0;
  fixture.isSensor = false;
  fixture.filter.categoryBits = 0x0001;
  fixture.filter.maskBits = 0xFFFF;
  fixture.filter.groupIndex = 0;
  _body->CreateFixture(&fixture);
}

void Hero::updateLevelValues() {
  const int speed = AppSettings::speedLevel();
  const int height = AppSettings::heightLevel();
  const int magnet = AppSettings::magnetLevel();
  // Level 0 leaves the speed factor at 1, and level 1 already doubles it: level 3 gives 4. The
  // height factor grows by halves, so level 3 gives 2.5. limitVelocity uses both for the kick of a
  // speed pickup.
  speedValue_ = speed < 1 ? 1.0f : static_cast<float>(speed + 1);
  heightValue_ = height < 1 ? 1.0f : static_cast<float>(1 + 0.5 * height);
  // The radius is 100 without an upgrade and grows by 20 a level, so level 3 gives 160.
  CoinManager::sharedCoinManager().setMagnetRaduis(magnet < 1 ? 100.0f : static_cast<float>((magnet * 0.2 + 1) * 100));
}

// Clearing the pointer lets this be called twice and makes the methods that test _body do nothing.
// Box2D does not destroy bodies during a step, so call it outside one.
void Hero::destroyBody() {
  if (_body && world_) world_->DestroyBody(_body);
  _body = nullptr;
}

// --- the run ---

void Hero::wake() {
  awake_ = true;
  if (!_body) return;
  _body->SetEnabled(true);
  const bool pad = isPad();
  setBodyVelocity(pad ? b2Vec2(4.26f, 2.4f) : b2Vec2(2, 1));
  // The impulse adds to the velocity just set, divided by the body's mass, so a lighter hero sets
  // off faster.
  _body->ApplyLinearImpulse(pad ? b2Vec2(2, 4) : b2Vec2(1, 2), _body->GetPosition(), true);
}

void Hero::sleep() {
  awake_ = false;
  // A disabled body takes no part in the simulation: no gravity, no movement, no contacts. Box2D
  // does not allow this change during a step, so a contact callback must not call it.
  if (_body) _body->SetEnabled(false);
  clearTapDown();
}

// Unlike wake, this gives no starting push: the body goes on with the velocity it had when it was
// put to sleep.
void Hero::unsleep() {
  awake_ = true;
  if (_body) _body->SetEnabled(true);
}

void Hero::applyForce(b2Vec2 force) {
  // With fixed rotation a force at the centre only moves the body.
  if (_body && _body->GetType() == b2_dynamicBody) _body->ApplyForce(force, _body->GetPosition(), true);
}

void Hero::setBodyVelocity(b2Vec2 v) {
  // Box2D leaves static bodies alone and wakes a body given a non-zero velocity.
  if (_body) _body->SetLinearVelocity(v);
}

// Box2D drops a force after the step it acted in, so the push lasts only as long as the caller
// repeats it on each frame.
void Hero::dive() { applyForce(isPad() ? b2Vec2(0, -60) : b2Vec2(0, -30)); }

// Pushes forward and up, about twice as much forward; it too has to be repeated for each step
// while the rocket burns.
void Hero::useDiveByPowerupItem() { applyForce(isPad() ? b2Vec2(33, 16) : b2Vec2(16, 8)); }

void Hero::forcedive() { applyForce(isPad() ? b2Vec2(40, 160) : b2Vec2(5, 40)); }

void Hero::limitVelocity() {
  if (!_body) return;
  const bool pad = isPad();
  b2Vec2 v = _body->GetLinearVelocity();
  // Both values are lower bounds: the hero is kept moving forward at 3 or more on a phone, and
  // falls at 40 at most. Nothing here caps the forward speed.
  float vxMin = pad ? 6.0f : 3.0f;
  float vyMin = -40.0f;
  if (eatingSpeedCoin_) {
    // The frame after a speed pickup: one kick forward, a faster fall allowed.
    eatingSpeedCoin_ = false;
    // With speed level 2 the factor is 3, so on a phone the forward speed is raised to at least 18
    // for this one frame. Later frames do not take it back, since they only raise speeds below the
    // normal minimum.
    vxMin = (pad ? 12.0f : 6.0f) * speedValue_;
    vyMin = (pad ? -80.0f : -40.0f) * heightValue_;
  }
  if (v.y < vyMin) v.y = vyMin;
  if (v.x < vxMin) v.x = vxMin;
  setBodyVelocity(v);
}

// Replaces the body instead of moving it, so position, velocity and density all start afresh. The
// new body stays disabled until wake. Call it outside the physics step.
void Hero::resetHero() {
  destroyBody();
  createBox2DBody();
  sleep();

  eatingSpeedCoin_ = eatedScore2x_ = _haveMagnet = forceSleep_ = false;
  eatenInRun_.fill(0);
  _nFlyCloudCount = 0;

  for (auto* s : {&_avatarFlagSprite, &_avatarGlassSprite, &_avatarHatSprite, &_avatarSuitSprite})
    if (*s) (*s)->setScale(m_rScale);
  _flying = false;
}

// Ends the effects of pickups only; the body, the counts of the run and forceSleep_ stay as they
// are, unlike in resetHero.
void Hero::reset() {
  eatingSpeedCoin_ = eatedScore2x_ = _haveMagnet = false;
  for (auto* s : {&_avatarFlagSprite, &_avatarGlassSprite, &_avatarHatSprite, &_avatarSuitSprite})
    if (*s) (*s)->setScale(m_rScale);
}

// Clears the tallies of one island; eatenInRun_ goes on counting over the whole run.
void Hero::resetForIsland() {
  eatenInIsland_.fill(0);
  eatedBigCoinCountInIsland_ = 0;
  perfectSlidesInIsland_ = frenzyCountInIsland_ = flyCloudCountInIsland_ = 0;
}

void Hero::startRocket() {
  _usePowerItemFly = true;
  rocketStartSecond_ = platform::Clock::shared().monotonicSeconds();
}

bool Hero::rocketHasRunOut() const {
  return platform::Clock::shared().monotonicSeconds() - rocketStartSecond_ >= kRocketSeconds;
}

// --- following the body ---

void Hero::updateNodePosition() {
  if (!_body) return;
  const bool pad = isPad();

  const b2Vec2 p = _body->GetPosition();
  setPosition(p.x * kPointsPerMetre, p.y * kPointsPerMetre);
  const engine::Vec2 position = getPosition();
  const float height = position.y;

  const b2Vec2 v = _body->GetLinearVelocity();
  // The hero leans along its direction of travel, averaged with recent frames so that a bump does
  // not make it jerk.
  const float mean = calcAverAngle(std::atan2(v.y, v.x));
  // Radians to whole degrees with the sign flipped: a climb of 0.5 radians becomes -28.
  setRotation(std::trunc(mean * -57.29578f));

  // One bonus for each trip above the clouds. The flag is cleared only below 500, so bobbing
  // around the upper limit pays once.
  if (!_isDoingYahoo && height > (pad ? 1500.0f : 1000.0f)) {
    static const char* const kYeehaa[3] = {"Yeehaa_1.mp3", "Yeehaa_2.mp3", "Yeehaa_3.mp3"};
    SoundManager::sharedSoundManager().playEffect(kYeehaa[platform::Random::shared().uniform(3)], false);
    _game->showCloudsBonus();
    _isDoingYahoo = true;
    ++_nFlyCloudCount;
    ++flyCloudCountInIsland_;
    _game->setFlyCloudCount(flyCloudCountInIsland_);
  }
  if (height < 500) _isDoingYahoo = false;

  auto& pool = CoinManager::sharedCoinManager();
  if (_haveMagnet) pool.magnetAction(position);

  const auto& coins = pool.coinArray();
  // A negative maximum would turn into a huge number as size_t, so it is raised to 0 first.
  const size_t count = std::min(coins.size(), static_cast<size_t>(std::max(0, CoinManager::maxCoinCount())));
  for (size_t i = 0; i < count; ++i) {
    Coin* coin = coins[i].get();
    if (!coin || !canEat(position, *coin)) continue;
    // The type is saved and the coin emptied before its effect runs. canEat refuses an empty coin,
    // so one coin cannot pay twice.
    const int type = coin->coinType();
    coin->setCoinType(Coin::kNone);
    eating_ = true;
    eatingFrame_ = 0;
    eat(type);
  }

  // The mouth shows on the frame of the last pickup and the nine after it.
  if (eating_ && ++eatingFrame_ >= 11) eating_ = false;

  // Box2D keeps a contact for every pair whose fat boxes overlap; the hero's
  // is the only moving body, so an empty list means it is off the ground.
  const bool noContacts = world_->GetContactList() == nullptr;
  // _flying turns a lasting state into single events: each branch runs once when the hero leaves
  // or meets the ground, not on every frame.
  if (noContacts && !_flying) tookOff();
  else if (!noContacts && _flying) landed();
}

void Hero::eat(int coinType) {
  const PickupKind* kind = PickupTable::find(coinType);
  if (!kind) return;  // an unknown kind vanishes with no effect
  // Kinds marked soundRises get no sound here; GameLayer::tookRegularCoin, for one, plays the gold
  // coin's sound itself with its rising pitch.
  if (!kind->soundRises) SoundManager::sharedSoundManager().playEffect(kind->sound, true);
  kind->effect(*this, *_game);
  const int count = countEaten(coinType);
  // counter is a pointer to a listener method and may be null. It receives the island's total with
  // this pickup included, because the count is raised first.
  if (kind->counter) (_game->*kind->counter)(count);
}

// A type outside the table gives 0; the range is tested before the cast, which would turn a
// negative type into a huge index.
int Hero::eatenInRun(int type) const {
  return type >= 0 && type < PickupTable::kTypeCount ? eatenInRun_[static_cast<size_t>(type)] : 0;
}

int Hero::eatenInIsland(int type) const {
  return type >= 0 && type < PickupTable::kTypeCount ? eatenInIsland_[static_cast<size_t>(type)] : 0;
}

int Hero::countEaten(int type) {
  if (type < 0 || type >= PickupTable::kTypeCount) return 0;
  ++eatenInRun_[static_cast<size_t>(type)];
  // Returns the island's count, not the run's, since that is the one eat passes on.
  return ++eatenInIsland_[static_cast<size_t>(type)];
}

// Averages the new angle with up to three earlier ones. The sum is taken before the new angle
// overwrites the oldest slot, so a full history gives a mean of four: 0.2, 0.4 and 0.6 with a new
// 0.8 give 0.5. The very first angle is returned unchanged.
float Hero::calcAverAngle(float angle) {
  float sum = 0;
  int n = 0;
  for (float a : mfAngleHistory) {
    if (a != kEmptyAngle) {
      sum += a;
      ++n;
    }
  }
  mfAngleHistory[static_cast<size_t>(mHistoryPointer)] = angle;
  mHistoryPointer = (mHistoryPointer + 1) % 3;
  return (angle + sum) / static_cast<float>(n + 1);
}

bool Hero::canEat(engine::Vec2 heroPosition, const Coin& coin) const {
  if (coin.coinType() == Coin::kNone) return false;
  // Hero and coin get the same radius, so their centres have to come within about 20 points of
  // each other, or 40 on iPad.
  const float r = isPad() ? 20.0f : 10.0f;
  return CrashDetectUtils::DetectCircleAndCircle(heroPosition, r, engine::Vec2(coin.x(), coin.y()), r) ==
         CrashDetectUtils::kOverlap;
}

void Hero::tookOff() {
  // Set before the speed test, so a slow lift-off also counts as flying and is not tried again on
  // the next frame.
  _flying = true;
  if (!_body) return;
  const b2Vec2 v = _body->GetLinearVelocity();
  const float s = v.Length();
  // The hero must be both fast and climbing. On a phone a velocity of (25, 13) passes with a
  // length of about 28.2, while (30, 10) is faster but climbs too slowly.
  const bool fast = isPad() ? (s > 45 && v.y > 22) : (s > 26 && v.y > 12);
  if (!fast) return;
  char line[64];
  std::snprintf(line, sizeof line, "tookOff with velocity of %f", s);
  platform::logInfo(line);
  SoundManager::sharedSoundManager().playEffect("Quimble_Take_Off.mp3", true);
  _game->tookOff();
}

void Hero::hit() {
  if (_body) _game->heroCrashed(_body->GetLinearVelocity());
}

// --- drawing ---

int Hero::twoFrameCounter() { return g_twoFrameCounter; }
// Brings any value into 0 to 5. The remainder of a negative number is negative in C++, so -1 gives
// -1 + 6 = 5.
void Hero::setTwoFrameCounter(int value) { g_twoFrameCounter = ((value % 6) + 6) % 6; }

// Only picks the picture and changes no state. Through advances, which may be null, it tells
// draw() whether the shared counter should move on.
std::string Hero::bodyImageFile(bool* advances) const {
  const int c = AppSettings::getCurrentPlayer() + 1;
  // Counts 0 to 2 show the first picture and 3 to 5 the second, so each lasts three advancing
  // draws.
  const int f = g_twoFrameCounter <= 2 ? 1 : 2;
  std::string file;
  bool advance = true;
  if (!awake_) {
    // Asleep: the mouth opens for six draws of every eighty.
    if (mZzzCounter <= 5) {
      file = numbered("avatars-quimble%d_mouth%d.png", c, f);
    } else {
      file = numbered("avatars-quimble%d.png", c);
      advance = false;
    }
  } else if (tapDown_) {
    // Held down: no animation, the mouth stays on the frame it last had.
    file = eating_ ? numbered("avatars-quimble%d_mouth%d.png", c, f) : numbered("avatars-quimble%d.png", c);
    advance = false;
  } else {
    file = eating_ ? numbered("avatars-quimble%d_mouth%d.png", c, f) : numbered("avatars-quimble%d_fly%d.png", c, f);
  }
  // Every name built above ends in .png, so the last four characters can be replaced:
  // avatars-quimble1.png becomes avatars-quimble1-iPad.png.
  if (isPad()) file.replace(file.size() - 4, 4, "-iPad.png");
  if (advances) *advances = advance;
  return file;
}

void Hero::draw(engine::RenderDevice& device) {
  // Runs from 0 to 79, one step a draw, and times both the sleeping mouth and the rocket's flame.
  mZzzCounter = (mZzzCounter + 1) % 80;
  const bool pad = isPad();

  bool advances = false;
  const std::string bodyFile = bodyImageFile(&advances);
  // Moves on after the file is chosen, so this draw still shows the picture for the old count.
  if (advances) g_twoFrameCounter = (g_twoFrameCounter + 1) % 6;

  auto& resources = ResourceManager::sharedResourceManager();
  // The magnet and the flame are drawn before the body, so they lie behind it.
  if (_haveMagnet) {
    auto magnet = resources.getTextureWithName("magnet");
    magnet->setPosition(0, 0);
    magnet->visit(device);
  }
  if (_usePowerItemFly) {
    // Five flame pictures take turns. Since 80 is a multiple of 5, the cycle does not jump when
    // the counter starts over.
    auto fire = resources.getTextureWithName(numbered("fireeffect%d", mZzzCounter % 5));
    fire->setPosition(pad ? engine::Vec2(-120, -24) : engine::Vec2(-56, -10));
    fire->visit(device);
  }

  // A new sprite per draw; the texture cache keeps the picture itself.
  auto bodySprite = engine::Sprite::create(bodyFile);
  bodySprite->setScale(m_rScale);
  bodySprite->setPosition(0, 0);
  bodySprite->setRotation(0);
  bodySprite->visit(device);

  // Each piece sits at its table offset from the character's own entry.
  auto tablePosition = [&](int row, int item) {
    return pad ? resources.returnHDItemPosition(row, item) : resources.returnItemPosition(row, item);
  };
  const engine::Vec2 base = tablePosition(0, _currentPlayer);
  struct Piece {
    bool worn;
    int row;
    int item;
    engine::Sprite* sprite;
  };
  // The order here is the drawing order: glasses first, the flag last and on top. The row numbers
  // only select the line of the position table.
  const Piece pieces[] = {
      {useAvatarGlassCategory_, 2, _currentGlassItem, _avatarGlassSprite.get()},
      {useAvatarSuitCategory_, 4, _currentSuitItem, _avatarSuitSprite.get()},
      {useAvatarHatCategory_, 3, _currentHatItem, _avatarHatSprite.get()},
      {useAvatarFlagCategory_, 1, _currentFlagItem, _avatarFlagSprite.get()},
  };
  for (const Piece& piece : pieces) {
    if (!piece.worn || !piece.sprite) continue;
    const engine::Vec2 at = tablePosition(piece.row, piece.item);
    piece.sprite->setRotation(0);
    // The offset is scaled like the sprites: a piece at (130, 90) with a base of (100, 80) lands
    // at (15, 5) when the scale is 0.5.
    piece.sprite->setPosition((at.x - base.x) * m_rScale, (at.y - base.y) * m_rScale);
    piece.sprite->visit(device);
  }
}
