// The hero on a real Box2D world: its body, upgrades, forces and velocity
// floor, eating by pickup kind, the clouds bonus, take-off and landing, the
// crash test, the dive flag, the rocket's clock and teardown order.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/AudioEngine.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "fresh_state.h"
#include "kit/AppSettings.h"
#include "kit/ResourceManager.h"
#include "kit/SoundManager.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "platform/UserDefaults.h"
#include "play/CoinManager.h"
#include "play/Hero.h"
#include "play/HeroContactListener.h"
#include "play/PickupTable.h"
#include "play/Terrain.h"
#include "testsupport/TempFolder.h"

namespace {

using platform::DeviceProfile;
// Fixed step of 60 frames a second, so 600 frames are ten seconds of play. The force test also
// divides by it to turn a change of velocity back into a force.
constexpr float kDt = 1.0f / 60.0f;

// The play scene as the hero sees it: a world, and every report written down.
class FakeGame : public HeroListener {
 public:
  // Gravity of 9.8 pulls down along y. With sleeping disallowed the solver won't put a resting
  // body to sleep by itself, so a hero at rest is still simulated. A test can still put a body to
  // sleep by hand, as the force test does.
  FakeGame() : world_(std::make_shared<b2World>(b2Vec2(0, -9.8f))) { world_->SetAllowSleeping(false); }
  // Hands out shared ownership, so a hero can hold the world longer than the game does. The
  // teardown test depends on this.
  std::shared_ptr<b2World> world() const override { return world_; }
  // Recorded in both lists: the velocity for checking the impact, the name for checking its order
  // among the other reports.
  void heroCrashed(b2Vec2 v) override {
    crashes.push_back(v);
    calls.push_back("heroCrashed");
  }
  // Arguments become part of the recorded text, so one list of strings shows which reports came,
  // with what values and in what order.
  void setHelpTouch(bool show) override { calls.push_back(show ? "setHelpTouch YES" : "setHelpTouch NO"); }
  void tookOff() override { calls.push_back("tookOff"); }
  void showCloudsBonus() override { calls.push_back("showCloudsBonus"); }
  void setFlyCloudCount(int n) override { calls.push_back("setFlyCloudCount " + std::to_string(n)); }
  void tookRegularCoin() override { calls.push_back("tookRegularCoin"); }
  void showTookSpeed() override { calls.push_back("showTookSpeed"); }
  void setEattedSpeedCoinCount(int n) override { calls.push_back("setEattedSpeedCoinCount " + std::to_string(n)); }
  void tookExtraTime() override { calls.push_back("tookExtraTime"); }
  void showTookExtraTime() override { calls.push_back("showTookExtraTime"); }
  void setEattedTimeCoinCount(int n) override { calls.push_back("setEattedTimeCoinCount " + std::to_string(n)); }
  void showTookDoublePoints() override { calls.push_back("showTookDoublePoints"); }
  void setEattedScore2xCoinCount(int n) override { calls.push_back("setEattedScore2xCoinCount " + std::to_string(n)); }
  void showTookMagnet() override { calls.push_back("showTookMagnet"); }
  void setEattedMagnetCoinCount(int n) override { calls.push_back("setEattedMagnetCoinCount " + std::to_string(n)); }
  void showTookBooster() override { calls.push_back("showTookBooster"); }

  // Matches the whole text, so a report with an argument must be asked for with it, as in
  // "setFlyCloudCount 1".
  int count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }

  std::shared_ptr<b2World> world_;
  std::vector<std::string> calls;
  std::vector<b2Vec2> crashes;
};

// Ground as the hills make it: one static closed loop under a top line given
// left to right (metres). Wound counter-clockwise so that its outside, the
// side a one-sided edge collides on, faces up along the top line.
b2Body* addGround(b2World& world, const std::vector<b2Vec2>& top) {
  // A default definition gives a static body at the origin, so the chain's points are also world
  // coordinates.
  b2BodyDef def;
  b2Body* ground = world.CreateBody(&def);
  // Bottom left, bottom right, then the top line from right to left. For a top of (-10,0), (400,0)
  // the loop is (-10,-20), (400,-20), (400,0), (-10,0), which is counter-clockwise. Pushing the
  // top in its given order would cross the loop over itself.
  std::vector<b2Vec2> loop{{top.front().x, -20}, {top.back().x, -20}};
  for (auto it = top.rbegin(); it != top.rend(); ++it) loop.push_back(*it);
  b2ChainShape chain;
  // CreateLoop copies the points and joins the last to the first, so the first point isn't
  // repeated and the local vector may go out of scope.
  chain.CreateLoop(loop.data(), static_cast<int32>(loop.size()));
  ground->CreateFixture(&chain, 0);
  return ground;
}

// Box2D works the mass out from the circle's area and density, so it varies with device and height
// level. Tests that turn impulses or forces into velocities read it here instead of fixing a
// number.
float mass(const Hero& hero) { return hero.body()->GetMass(); }

// Gives each test a temporary data folder, a fixed random seed and newly released shared managers.
// Tests use either the fixture's game or a local one. A hero kept in the fixture's member lives
// until TearDown unless the test drops it sooner.
class HeroTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data_.enter(dir_);
    // With a fixed seed, draws from the shared generator repeat from run to run.
    platform::Random::shared().seed(7);
    // These managers are shared across the process, so pickups or sound state from an earlier test
    // would otherwise carry over.
    CoinManager::releaseCoinManager();
    SoundManager::releaseSoundManager();
    engine::AudioEngine::shared().clearRequests();
  }
  void TearDown() override {
    // The hero goes before the managers are released. Where the test used a local game, that game
    // is already gone by now, and the hero's body can be removed only because the hero holds the
    // world itself.
    hero.reset();
    CoinManager::releaseCoinManager();
    SoundManager::releaseSoundManager();
    // Drops the manual clock that the rocket test installs, so it doesn't reach the next test.
    platform::Clock::setShared(nullptr);
    data_.restore();
  }

  // Creating a hero can already report to the game, so the calls are cleared and a test sees only
  // what its own steps cause. Sound requests are not cleared here; tests that check sounds clear
  // them after this call.
  std::shared_ptr<Hero> makeHero(FakeGame& g) {
    auto h = Hero::heroWithGame(&g);
    g.calls.clear();
    return h;
  }
  // One frame of the play scene's loop from the velocity floor on.
  void frame(FakeGame& g, Hero& h) {
    // The order matters: the floor sets the velocity that the step then integrates, and the node
    // update comes last so that eating and the flying state are judged at the body's new place.
    h.limitVelocity();
    g.world_->Step(kDt, 8, 3);
    h.updateNodePosition();
  }
  // Lists effect files in the order requested since the last clearRequests, leaving out requests
  // of other kinds.
  std::vector<std::string> effectsPlayed() const {
    std::vector<std::string> out;
    for (const auto& r : engine::AudioEngine::shared().requestsOf(engine::AudioRequest::Kind::PlayEffect))
      out.push_back(r.file);
    return out;
  }
  // Pickup `index` of the pool, placed as it is (no height rule).
  Coin& placeCoin(int index, int type, engine::Vec2 at) {
    // A reference into the pool, not a copy, so a test can watch the pickup change. Eating sets
    // its kind back to 0, after which the same slot can be filled again.
    Coin& c = *CoinManager::sharedCoinManager().coinArray()[static_cast<size_t>(index)];
    c.setCoinType(type);
    c.setPulledPosition(at.x, at.y);
    return c;
  }

  // Members are destroyed in reverse order, so the folder outlasts the data scope that entered it,
  // and the hero goes before the fixture's game.
  testsupport::TempFolder dir_;
  PhoneDataScope data_;
  FakeGame game;
  std::shared_ptr<Hero> hero;
};

TEST_F(HeroTest, BodyAtTheStartByDeviceAndHeightLevel) {
  struct Case {
    DeviceProfile profile;
    int heightLevel;
    b2Vec2 position;
    float damping;
    float density;
  };
  // Positions are in metres at 32 points each: 2.96875 and 6.53125 are 95 and 209 points, and the
  // iPad's are 190 and 482. Each height level takes 0.05 off the density, so level 6 gives 1.0 -
  // 0.3 = 0.7 on a phone and 1.2 - 0.3 = 0.9 on an iPad.
  const Case cases[] = {
      {DeviceProfile::IPhone, 0, {2.96875f, 6.53125f}, 0.05f, 1.0f},
      {DeviceProfile::IPhone, 6, {2.96875f, 6.53125f}, 0.05f, 0.7f},
      {DeviceProfile::IPhoneRetina, 3, {2.96875f, 6.53125f}, 0.05f, 0.85f},
      {DeviceProfile::IPad, 0, {5.9375f, 15.0625f}, 0.1f, 1.2f},
      {DeviceProfile::IPad, 6, {5.9375f, 15.0625f}, 0.1f, 0.9f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "profile " << static_cast<int>(c.profile) << " height " << c.heightLevel);
    // The profile and level must be set before the hero is made, because the body gets its damping
    // and density at creation.
    platform::Device::current().setProfile(c.profile);
    AppSettings::setHeightLevel(c.heightLevel);
    FakeGame g;
    auto h = makeHero(g);
    ASSERT_TRUE(h);
    b2Body* b = h->body();
    EXPECT_EQ(b->GetType(), b2_dynamicBody);
    EXPECT_FLOAT_EQ(b->GetPosition().x, c.position.x);
    EXPECT_FLOAT_EQ(b->GetPosition().y, c.position.y);
    EXPECT_FLOAT_EQ(b->GetLinearDamping(), c.damping);
    EXPECT_TRUE(b->IsFixedRotation());
    EXPECT_FALSE(b->IsEnabled());  // asleep until the first touch
    EXPECT_FALSE(h->awake());
    EXPECT_FALSE(h->flying());
    const b2Fixture* f = b->GetFixtureList();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetShape()->GetType(), b2Shape::e_circle);
    // 14 points at 32 points to the metre, the same on both kinds of device.
    EXPECT_FLOAT_EQ(f->GetShape()->m_radius, 0.4375f);
    EXPECT_FLOAT_EQ(f->GetDensity(), c.density);
    EXPECT_EQ(f->GetFriction(), 0.0f);
    EXPECT_EQ(f->GetRestitution(), 0.0f);
    // The node already stands where the body is.
    EXPECT_FLOAT_EQ(h->getPosition().x, c.position.x * 32);
    EXPECT_FLOAT_EQ(h->getPosition().y, c.position.y * 32);
  }
}

TEST_F(HeroTest, UpgradeLevelsGiveSpeedHeightAndMagnetValues) {
  struct Case {
    int level;
    float speed, height, magnet;
  };
  // Speed is level + 1, height is 1 + level / 2 and the magnet radius is 100 + 20 * level. Level 3
  // gives 4, 2.5 and 160. A negative level counts as level 0.
  const Case cases[] = {{0, 1, 1, 100}, {1, 2, 1.5f, 120}, {2, 3, 2, 140}, {3, 4, 2.5f, 160},
                        {4, 5, 3, 180}, {5, 6, 3.5f, 200}, {6, 7, 4, 220}, {-4, 1, 1, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    AppSettings::setSpeedLevel(c.level);
    AppSettings::setHeightLevel(c.level);
    AppSettings::setMagnetLevel(c.level);
    FakeGame g;
    auto h = makeHero(g);
    EXPECT_FLOAT_EQ(h->speedValue(), c.speed);
    EXPECT_FLOAT_EQ(h->heightValue(), c.height);
    // The coin manager isn't released inside this loop, so its radius has to follow each new level
    // without a new manager.
    EXPECT_FLOAT_EQ(CoinManager::sharedCoinManager().magnetRaduis(), c.magnet);
  }
}

TEST_F(HeroTest, WakeSetsTheFirstVelocityThenThePush) {
  struct Case {
    DeviceProfile profile;
    b2Vec2 velocity, impulse;
  };
  const Case cases[] = {{DeviceProfile::IPhone, {2, 1}, {1, 2}}, {DeviceProfile::IPad, {4.26f, 2.4f}, {2, 4}}};
  for (const Case& c : cases) {
    platform::Device::current().setProfile(c.profile);
    FakeGame g;
    auto h = makeHero(g);
    // Before the first touch the loop still applies the floor; the sleeping
    // body takes it but does not move.
    const b2Vec2 start = h->body()->GetPosition();
    const float floorX = c.profile == DeviceProfile::IPad ? 6.0f : 3.0f;
    // Leaves the floor's speed on the disabled body, so the checks after wake also show that wake
    // replaces this velocity and doesn't add to it.
    frame(g, *h);
    EXPECT_FLOAT_EQ(h->body()->GetLinearVelocity().x, floorX);
    EXPECT_FLOAT_EQ(h->body()->GetLinearVelocity().y, 0.0f);
    EXPECT_EQ(h->body()->GetPosition(), start);

    h->wake();
    EXPECT_TRUE(h->awake());
    EXPECT_TRUE(h->body()->IsEnabled());
    const float m = mass(*h);
    // An impulse changes velocity by impulse / mass. On a phone at height level 0 the mass is
    // about 0.601, so x becomes 2 + 1 / 0.601, about 3.66, and y about 4.33. If the push came
    // before the velocity was set, setting it would wipe the push out.
    EXPECT_NEAR(h->body()->GetLinearVelocity().x, c.velocity.x + c.impulse.x / m, 1e-4);
    EXPECT_NEAR(h->body()->GetLinearVelocity().y, c.velocity.y + c.impulse.y / m, 1e-4);
    g.world_->Step(kDt, 8, 3);
    EXPECT_GT(h->body()->GetPosition().x, start.x);
  }
}

TEST_F(HeroTest, VelocityFloorAndTheBoostAfterASpeedPickup) {
  struct Case {
    DeviceProfile profile;
    int speedLevel, heightLevel;
    bool boosted;
    b2Vec2 before, after;
  };
  // Without a boost x is raised to at least 3 (iPad 6) and y to at least -40. With it the x floor
  // is 6 (iPad 12) times the speed value, and the fall limit is 40 (iPad 80) times the height
  // value. Level 6 has speed value 7 and height value 4, hence 42 and -160 on a phone, 84 and -320
  // on an iPad.
  const Case cases[] = {
      {DeviceProfile::IPhone, 0, 0, false, {1, 5}, {3, 5}},
      {DeviceProfile::IPhone, 0, 0, false, {10, -100}, {10, -40}},  // a fall is cut to 40 m/s
      {DeviceProfile::IPhone, 0, 0, false, {50, 20}, {50, 20}},     // no upper bound
      {DeviceProfile::IPhone, 0, 0, true, {1, 0}, {6, 0}},
      {DeviceProfile::IPhone, 6, 0, true, {1, 0}, {42, 0}},
      {DeviceProfile::IPhone, 0, 6, true, {10, -200}, {10, -160}},
      {DeviceProfile::IPad, 0, 0, false, {1, -50}, {6, -40}},
      {DeviceProfile::IPad, 6, 6, true, {1, -400}, {84, -320}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speedLevel << " height " << c.heightLevel << " boosted "
                                    << c.boosted);
    platform::Device::current().setProfile(c.profile);
    AppSettings::setSpeedLevel(c.speedLevel);
    AppSettings::setHeightLevel(c.heightLevel);
    FakeGame g;
    auto h = makeHero(g);
    h->wake();
    // Raises the flag directly instead of eating a pickup, so only limitVelocity is under test.
    h->setEatingSpeedCoin(c.boosted);
    h->body()->SetLinearVelocity(c.before);
    h->limitVelocity();
    EXPECT_FLOAT_EQ(h->body()->GetLinearVelocity().x, c.after.x);
    EXPECT_FLOAT_EQ(h->body()->GetLinearVelocity().y, c.after.y);
    // The boost lasts one frame.
    EXPECT_FALSE(h->eatingSpeedCoin());
    // The second call must fall back to the plain bounds whatever the upgrade levels are, since
    // the first call used the boost up.
    h->body()->SetLinearVelocity({1, -500});
    h->limitVelocity();
    EXPECT_FLOAT_EQ(h->body()->GetLinearVelocity().x, c.profile == DeviceProfile::IPad ? 6.0f : 3.0f);
    EXPECT_FLOAT_EQ(h->body()->GetLinearVelocity().y, -40.0f);
  }
}

TEST_F(HeroTest, ForcesMoveTheBodyAndWakeIt) {
  struct Case {
    DeviceProfile profile;
    void (Hero::*apply)();
    b2Vec2 force;
  };
  // Forces are in newtons with y upwards, so dive pushes down while both other methods push up and
  // to the right.
  const Case cases[] = {
      {DeviceProfile::IPhone, &Hero::dive, {0, -30}},
      {DeviceProfile::IPad, &Hero::dive, {0, -60}},
      {DeviceProfile::IPhone, &Hero::useDiveByPowerupItem, {16, 8}},
      {DeviceProfile::IPad, &Hero::useDiveByPowerupItem, {33, 16}},
      {DeviceProfile::IPhone, &Hero::forcedive, {5, 40}},
      {DeviceProfile::IPad, &Hero::forcedive, {40, 160}},
  };
  for (const Case& c : cases) {
    platform::Device::current().setProfile(c.profile);
    // The same frame with and without the force: the difference is the force's.
    auto velocityAfterStep = [&](bool withForce, float* m, float* damping) {
      // Each run has its own world and hero, so nothing from the free run reaches the pushed one.
      FakeGame g;
      auto h = makeHero(g);
      h->unsleep();
      h->body()->SetLinearVelocity({0, 0});
      // Asleep before the push, so the push must wake it to count.
      h->body()->SetAwake(!withForce);
      // The free run stays awake so that gravity acts on it as well. Putting a body to sleep
      // zeroes its velocity, which is already zero in both runs, so the two still start alike.
      if (withForce) {
        (h.get()->*c.apply)();
        EXPECT_TRUE(h->body()->IsAwake());
      }
      *m = mass(*h);
      *damping = h->body()->GetLinearDamping();
      g.world_->Step(kDt, 8, 3);
      EXPECT_EQ(h->body()->GetAngularVelocity(), 0.0f);
      return h->body()->GetLinearVelocity();
    };
    float m = 0, d = 0;
    const b2Vec2 free = velocityAfterStep(false, &m, &d);
    const b2Vec2 pushed = velocityAfterStep(true, &m, &d);
    // Box2D's step gives v' = (v + dt * (g + F / m)) / (1 + dt * d). Subtracting the free run
    // cancels gravity, and solving for F gives this line. A push of -30 on a 0.601 kg phone hero
    // at damping 0.05 changes the velocity by about -0.83 in one step, which turns back into -30.
    const b2Vec2 force = m * (1 + kDt * d) / kDt * (pushed - free);
    EXPECT_NEAR(force.x, c.force.x, 1e-2);
    EXPECT_NEAR(force.y, c.force.y, 1e-2);
  }
}

TEST_F(HeroTest, EatingByPickupKind) {
  struct Case {
    int type;
    std::vector<std::string> calls;
    std::vector<std::string> sounds;
    bool eaten;
  };
  // Kind 0 is an empty slot, so nothing is eaten. Kind 4 tells the game nothing: besides its
  // sound, its effect is the forceSleep flag checked below.
  const Case cases[] = {
      {0, {}, {}, false},
      {1, {"tookRegularCoin"}, {}, true},
      {2, {"showTookSpeed", "setEattedSpeedCoinCount 1"}, {"Pickup_Extra_Speed.mp3"}, true},
      {3, {"tookExtraTime", "showTookExtraTime", "setEattedTimeCoinCount 1"}, {"Pickup_Extra_Time.mp3"}, true},
      {4, {}, {"Do_Not_Touch.mp3"}, true},
      {5, {"showTookDoublePoints", "setEattedScore2xCoinCount 1"}, {"Pickup_Coin_Booster.mp3"}, true},
      {6, {"showTookMagnet", "setEattedMagnetCoinCount 1"}, {"Pickup_Magnet.mp3"}, true},
      {7, {"showTookBooster"}, {"Pickup_Coin_Booster.mp3"}, true},
      {9, {}, {}, true},  // an unknown kind vanishes with no effect
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    CoinManager::releaseCoinManager();
    FakeGame g;
    auto h = makeHero(g);
    engine::AudioEngine::shared().clearRequests();
    const engine::Vec2 at = h->getPosition();
    // Both offsets are 19, which is about 26.9 points in a straight line. The bite succeeds
    // because the reach is tested on each axis and not as a circle.
    Coin& coin = placeCoin(0, c.type, {at.x + 19, at.y - 19});  // just inside the 20-point reach
    h->updateNodePosition();
    EXPECT_EQ(g.calls, c.calls);
    EXPECT_EQ(effectsPlayed(), c.sounds);
    EXPECT_EQ(coin.coinType(), 0);
    EXPECT_EQ(h->eating(), c.eaten);
    EXPECT_EQ(h->eatingSpeedCoin(), c.type == 2);
    EXPECT_EQ(h->forceSleep(), c.type == 4);
    EXPECT_EQ(h->eatedScore2x(), c.type == 5);
    EXPECT_EQ(h->haveMagnet(), c.type == 6);
    EXPECT_EQ(h->eatedGoldCoinCountInIsland(), c.type == 1 ? 1 : 0);

    // Run pickups last until the next reset; the island counters until resetForIsland.
    h->resetHero();
    EXPECT_FALSE(h->forceSleep() || h->eatedScore2x() || h->haveMagnet() || h->eatingSpeedCoin());
    h->resetForIsland();
    EXPECT_EQ(h->eatedGoldCoinCountInIsland() + h->eatedSpeedCoinCountInIsland() + h->eatedTimeCoinCountInIsland() +
                  h->eatedScore2xCoinCountInIsland() + h->eatedMagnetCoinCountInIsland(),
              0);
  }
}

// Walks the pickup table: eating a row's kind plays the row's sound (the gold
// coin's is the layer's, with its pitch) and feeds the row's counter, if any,
// with the island's count, as the last report of the bite.
TEST_F(HeroTest, EveryPickupRowPlaysItsSoundAndFeedsItsCounter) {
  // Goes through the table itself, so a row added there is tested without a change here.
  for (const PickupKind& row : PickupTable::rows()) {
    SCOPED_TRACE(row.name);
    CoinManager::releaseCoinManager();
    FakeGame g;
    auto h = makeHero(g);
    const engine::Vec2 at = h->getPosition();
    // Two bites without a reset between them show that the count adds up and isn't just set to 1.
    for (int bite = 1; bite <= 2; ++bite) {
      engine::AudioEngine::shared().clearRequests();
      g.calls.clear();
      placeCoin(0, row.type, at);
      h->updateNodePosition();
      EXPECT_EQ(effectsPlayed(), row.soundRises ? std::vector<std::string>{} : std::vector<std::string>{row.sound});
      EXPECT_EQ(h->eatenInIsland(row.type), bite);
      if (row.counter) {
        // The row holds a pointer to one of the listener's methods. Calling it on a second fake
        // gives the expected text, such as "setEattedTimeCoinCount 2", without spelling out each
        // name here.
        FakeGame expected;
        (expected.*row.counter)(bite);
        ASSERT_FALSE(g.calls.empty());
        EXPECT_EQ(g.calls.back(), expected.calls.back());
      }
    }
    h->resetForIsland();
    EXPECT_EQ(h->eatenInIsland(row.type), 0);
    // The island reset leaves the run's own count alone; resetHero is what clears it.
    EXPECT_EQ(h->eatenInRun(row.type), 2);
    h->resetHero();
    EXPECT_EQ(h->eatenInRun(row.type), 0);
  }
}

TEST_F(HeroTest, ReachOfTheBiteByDevice) {
  struct Case {
    DeviceProfile profile;
    float gap;
    bool eaten;
  };
  // The reach is a strict limit: 20 points on a phone and 40 on an iPad are already too far, and
  // half a point less is eaten.
  const Case cases[] = {{DeviceProfile::IPhone, 19.5f, true},
                        {DeviceProfile::IPhone, 20, false},
                        {DeviceProfile::IPad, 39.5f, true},
                        {DeviceProfile::IPad, 40, false}};
  for (const Case& c : cases) {
    platform::Device::current().setProfile(c.profile);
    CoinManager::releaseCoinManager();
    FakeGame g;
    auto h = makeHero(g);
    const engine::Vec2 at = h->getPosition();
    // canEat only answers the question and eats nothing, so the same pickup can be asked about
    // again after its kind is changed.
    Coin& coin = placeCoin(3, 7, {at.x, at.y + c.gap});
    EXPECT_EQ(h->canEat(at, coin), c.eaten) << c.gap;
    coin.setCoinType(0);
    EXPECT_FALSE(h->canEat(at, coin));
  }
}

TEST_F(HeroTest, GoldCoinCountsTwiceByChanceOfTheCoinsLevel) {
  struct Case {
    int level;
    int coins, minCalls, maxCalls;
  };
  // Level 0 always once; level 6 doubles about 6 in 10 (expected 320 of 200).
  const Case cases[] = {{0, 200, 200, 200}, {6, 200, 290, 350}};
  for (const Case& c : cases) {
    // The level is set before the manager is released and the hero made, so both start out under
    // it.
    AppSettings::setCoinsLevel(c.level);
    CoinManager::releaseCoinManager();
    FakeGame g;
    auto h = makeHero(g);
    const engine::Vec2 at = h->getPosition();
    for (int i = 0; i < c.coins; ++i) {
      placeCoin(0, 1, at);
      h->updateNodePosition();
    }
    const int calls = g.count("tookRegularCoin");
    // At a chance of 0.6, 200 coins give 200 + 120 = 320 calls on average with a standard
    // deviation of about 7. The bounds lie some four deviations out on either side.
    EXPECT_GE(calls, c.minCalls) << c.level;
    EXPECT_LE(calls, c.maxCalls) << c.level;
    // The island count follows the reports and not the coins, so a doubled coin adds two.
    EXPECT_EQ(h->eatedGoldCoinCountInIsland(), calls);
  }
}

TEST_F(HeroTest, TwoPickupsInOneFrameAndTheMouthTimer) {
  hero = makeHero(game);
  const engine::Vec2 at = hero->getPosition();
  // The higher slot is filled first, so the expected order can't come from the order of placing.
  placeCoin(4, 3, at);
  placeCoin(2, 6, {at.x + 5, at.y});
  hero->updateNodePosition();
  // Index order: the magnet (index 2) before the extra time (index 4).
  EXPECT_EQ(game.calls, (std::vector<std::string>{"showTookMagnet", "setEattedMagnetCoinCount 1", "tookExtraTime",
                                                  "showTookExtraTime", "setEattedTimeCoinCount 1"}));
  // The mouth shows on this frame and the nine after it.
  for (int i = 0; i < 9; ++i) {
    hero->updateNodePosition();
    EXPECT_TRUE(hero->eating()) << i;
  }
  // This is the eleventh update counted from the bite, the first one with the mouth closed.
  hero->updateNodePosition();
  EXPECT_FALSE(hero->eating());

  // A new pickup restarts the timer.
  placeCoin(5, 7, at);
  hero->updateNodePosition();
  EXPECT_TRUE(hero->eating());
  // The count restarts at 1 on the frame of the bite itself.
  EXPECT_EQ(hero->eatingFrame(), 1);
}

TEST_F(HeroTest, MagnetPullsAPickupIntoReachInTheSameFrame) {
  for (bool magnet : {false, true}) {
    CoinManager::releaseCoinManager();
    FakeGame g;
    auto h = makeHero(g);
    h->setHaveMagnet(magnet);
    const engine::Vec2 at = h->getPosition();
    // 25 points away: out of the bite; a quarter pull brings it to 18.75.
    Coin& coin = placeCoin(0, 7, {at.x + 25, at.y});
    // A dead pickup is never pulled.
    Coin& spike = placeCoin(1, 4, {at.x + 60, at.y});
    // The pull has to come before the bite test, or the pickup would be eaten a frame later. At
    // magnet level 0 the radius is 100 points, so the spike at 60 stays put because of its kind
    // and not its distance.
    h->updateNodePosition();
    EXPECT_EQ(coin.coinType(), magnet ? 0 : 7);
    EXPECT_EQ(g.count("showTookBooster"), magnet ? 1 : 0);
    EXPECT_FLOAT_EQ(spike.x(), at.x + 60);
  }
}

TEST_F(HeroTest, CloudsBonusAboveTheCloudsAndReArmingBelow500) {
  struct Case {
    DeviceProfile profile;
    float clouds;
  };
  for (const Case& c : {Case{DeviceProfile::IPhone, 1000}, Case{DeviceProfile::IPad, 1500}}) {
    platform::Device::current().setProfile(c.profile);
    FakeGame g;
    auto h = makeHero(g);
    // Puts the body at a height given in points and runs one update without stepping the world, so
    // gravity can't shift it. The heights used here are exact in binary, such as 1000 / 32 =
    // 31.25, which makes the test at the boundary exact.
    auto at = [&](float heightPoints) {
      h->body()->SetTransform({h->body()->GetPosition().x, heightPoints / 32}, 0);
      h->updateNodePosition();
    };
    engine::AudioEngine::shared().clearRequests();
    at(c.clouds);  // exactly at the clouds: nothing
    EXPECT_EQ(g.count("showCloudsBonus"), 0);
    at(c.clouds + 8);
    EXPECT_EQ(g.count("showCloudsBonus"), 1);
    EXPECT_EQ(g.count("setFlyCloudCount 1"), 1);
    const auto sounds = effectsPlayed();
    ASSERT_EQ(sounds.size(), 1u);
    // Checks only that the name begins with this prefix, leaving the rest of the name open.
    EXPECT_EQ(sounds[0].rfind("Yeehaa_", 0), 0u);
    at(c.clouds + 400);
    // One bonus blocks the next until the hero has been below 500 points. Coming down to 600
    // doesn't count, so the climb after it gives nothing, while the later drop to 496 re-arms it.
    at(600);  // not low enough to re-arm
    at(c.clouds + 8);
    EXPECT_EQ(g.count("showCloudsBonus"), 1);
    at(496);
    at(c.clouds + 8);
    EXPECT_EQ(g.count("showCloudsBonus"), 2);
    EXPECT_EQ(g.count("setFlyCloudCount 2"), 1);
    EXPECT_EQ(h->flyCloudCountInIsland(), 2);
  }
}

TEST_F(HeroTest, RotationFollowsTheMeanOfTheLastVelocityAngles) {
  hero = makeHero(game);
  hero->unsleep();
  // The creation's update already stored the resting angle 0.
  const float a = 0.5f, b = -0.25f, c = 1.0f;
  struct Step {
    float angle, mean;
  };
  // The mean covers at most four angles, so the fourth step drops the resting 0. The means are
  // 0.25, 0.0833, 0.3125 and 0.4375 radians; changed to degrees with the sign turned and cut
  // towards zero, they give -14, -4, -17 and -25.
  const Step steps[] = {{a, (a + 0) / 2}, {b, (b + a + 0) / 3}, {c, (c + b + a + 0) / 4}, {a, (a + c + b + a) / 4}};
  for (const Step& s : steps) {
    // Only the direction matters here. The world isn't stepped, so the velocity reaches the update
    // exactly as set.
    hero->body()->SetLinearVelocity({std::cos(s.angle) * 10, std::sin(s.angle) * 10});
    hero->updateNodePosition();
    EXPECT_EQ(hero->getRotation(), std::trunc(s.mean * -57.29578f)) << s.angle;
  }
}

TEST_F(HeroTest, TakeOffReportsTheLaunchOnlyWhenFast) {
  struct Case {
    DeviceProfile profile;
    b2Vec2 velocity;
    bool bonus;
  };
  // Both the total speed and the upward speed must be high enough. (20, 15) rises fast, but its
  // total is exactly 25 and falls short; (27.3, 12) has the total, but not the climb.
  const Case cases[] = {
      {DeviceProfile::IPhone, {27.3f, 12.0f}, false},  // s about 30 but vy must exceed 12
      {DeviceProfile::IPhone, {24.0f, 12.5f}, true},   // s 27.06
      {DeviceProfile::IPhone, {20.0f, 15.0f}, false},  // s 25
      {DeviceProfile::IPad, {40.0f, 23.0f}, true},     // s 46.1
      {DeviceProfile::IPad, {40.0f, 22.0f}, false},
  };
  for (const Case& c : cases) {
    platform::Device::current().setProfile(c.profile);
    FakeGame g;
    auto h = makeHero(g);
    engine::AudioEngine::shared().clearRequests();
    // Emptied so that the log line looked for below can only come from this launch.
    platform::clearLog();
    h->unsleep();
    h->body()->SetLinearVelocity(c.velocity);
    h->tookOff();
    // Every take-off sets the flying state; only the report, the sound and the log line depend on
    // the launch being fast.
    EXPECT_TRUE(h->flying());
    EXPECT_EQ(g.count("tookOff"), c.bonus ? 1 : 0) << c.velocity.x << "," << c.velocity.y;
    EXPECT_EQ(effectsPlayed(), c.bonus ? std::vector<std::string>{"Quimble_Take_Off.mp3"} : std::vector<std::string>{});
    const auto lines = platform::logLines();
    EXPECT_EQ(std::any_of(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("tookOff with velocity of") != std::string::npos; }),
              c.bonus);
  }
}

TEST_F(HeroTest, TakeOffFromARampAndLandingOnTheFlat) {
  // Flat run-up, a 45-degree ramp to 10 m, a drop, then a long flat.
  FakeGame g;
  addGround(*g.world_, {{-10, 0}, {20, 0}, {30, 10}, {31, -5}, {400, -5}});
  hero = makeHero(g);
  hero->unsleep();
  // The centre stands just over the 0.4375 m radius above the ground, so the hero starts in
  // contact and not in the air.
  hero->body()->SetTransform({5, 0.44f}, 0);
  // At 60 m/s the hero covers about a metre a frame and still has speed to spare at the top of the
  // ramp.
  hero->body()->SetLinearVelocity({60, 0});
  frame(g, *hero);
  ASSERT_FALSE(hero->flying()) << "on the run-up";

  int tookOffFrame = -1, landedFrame = -1;
  for (int i = 0; i < 600 && landedFrame < 0; ++i) {
    // Comparing the state before and after each frame catches the change itself. Only the first
    // take-off is kept, and a landing counts only after it.
    const bool wasFlying = hero->flying();
    frame(g, *hero);
    if (!wasFlying && hero->flying() && tookOffFrame < 0) tookOffFrame = i;
    if (wasFlying && !hero->flying() && tookOffFrame >= 0) landedFrame = i;
  }
  ASSERT_GE(tookOffFrame, 0);
  ASSERT_GT(landedFrame, tookOffFrame);
  EXPECT_EQ(g.count("tookOff"), 1);  // fast and rising off the ramp's top
  // The drop ends at x = 31 m and the lower flat lies at -5 m, so being past that point and below
  // 0 means the hero came down on the long flat and not back on the ramp.
  EXPECT_GT(hero->getPosition().x, 31 * 32);
  EXPECT_LT(hero->body()->GetPosition().y, 0);
  // Down on the flat the world holds the hero's contact again.
  EXPECT_NE(g.world_->GetContactList(), nullptr);
}

// The hills as the play scene builds them: a random tournament course.
class TournamentHills : public Terrain::Game {
 public:
  int getCurrentLevel() const override { return 1; }
  void StartNewIsland(int) override {}
  engine::Node* hero() const override { return hero_; }
  bool isInMultiplayer() const override { return true; }
  // Not owned. It is null while the terrain is being built and is filled in once the hero exists.
  engine::Node* hero_ = nullptr;
};

TEST_F(HeroTest, RidesTheHillsOfATournamentCourse) {
  FakeGame g;
  TournamentHills layer;
  // The hills are made before the hero and take a plain pointer to the world, so the local game
  // must outlive them. Locals are destroyed in reverse order, which sees to that.
  auto hills = Terrain::terrainWithWorld(g.world_.get(), &layer);
  ASSERT_TRUE(hills);
  hero = makeHero(g);
  layer.hero_ = hero.get();
  hills->addChild(hero);
  hero->wake();

  // About 20 s of play without a finger: the floor keeps it going right.
  int takeOffs = 0, landings = 0;
  float lowest = 1e9f;
  for (int i = 0; i < 1200; ++i) {
    const bool wasFlying = hero->flying();
    frame(g, *hero);
    takeOffs += !wasFlying && hero->flying();
    landings += wasFlying && !hero->flying();
    lowest = std::min(lowest, hero->getPosition().y);
  }
  // Rides on top of the hills (0..399 points high), never through them.
  EXPECT_GT(lowest, 0.0f);
  // The start is at 95 points, and 20 s at the floor of 3 m/s is 60 m or 1920 points. Nine tenths
  // of that is asked for, since contact with slopes can slow the hero within a step, so the bound
  // is 1823.
  EXPECT_GT(hero->getPosition().x, 95 + 20 * 3.0f * 32 * 0.9f);
  EXPECT_GE(takeOffs, 1);
  EXPECT_GE(landings, 1);
  // The fall after the first touch lands as a plain crash.
  ASSERT_FALSE(g.crashes.empty());
  EXPECT_LT(g.crashes[0].Length(), 40.0f);
  // Gives up the fixture's reference while the local game and hills still exist, not in TearDown
  // after they are gone.
  hero.reset();
}

TEST_F(HeroTest, TheFirstFallAfterWakingLandsAsASlowCrash) {
  FakeGame g;
  addGround(*g.world_, {{-10, 0}, {400, 0}});
  hero = makeHero(g);
  hero->wake();
  // Stops at the first crash. The hero rises a little and lands after roughly 1.6 s, well inside
  // the five seconds allowed.
  for (int i = 0; i < 300 && g.crashes.empty(); ++i) frame(g, *hero);
  ASSERT_EQ(g.crashes.size(), 1u);
  EXPECT_LT(g.crashes[0].Length(), 40.0f);  // the play scene's plain crash
  // A downward velocity shows that the report carries the speed of the approach, not what is left
  // once the ground has stopped the fall.
  EXPECT_LT(g.crashes[0].y, 0.0f);
  const auto heroCrashed = std::find(g.calls.begin(), g.calls.end(), "heroCrashed");
  ASSERT_NE(heroCrashed, g.calls.end());
  ASSERT_NE(heroCrashed + 1, g.calls.end());
  EXPECT_EQ(*(heroCrashed + 1), "setHelpTouch NO");
}

TEST_F(HeroTest, CrashTestAngleRuleAtItsBoundaries) {
  // Flat ground: the normal points straight up, na = atan2(1, 0).
  const float na = std::atan2(1.0f, 0.0f);
  struct Case {
    float va;
    std::vector<std::string> calls;
  };
  // What counts is na - va, with na about 1.571: more than 2.4 is a crash, which puts the limit at
  // va = -0.829. At -1.5 the difference is 3.07, a crash. At 0.1 it is 1.47 and the help shows; at
  // 0.2 it is 1.37 and the help is hidden.
  const Case cases[] = {
      {na - 2.4f + 0.001f, {"setHelpTouch YES"}},  // just within: a hard landing, no crash
      {na - 2.4f - 0.001f, {"heroCrashed", "setHelpTouch NO"}},
      {-1.5f, {"heroCrashed", "setHelpTouch NO"}},
      {0.1f, {"setHelpTouch YES"}},
      {0.2f, {"setHelpTouch NO"}},
      {0.6f, {"setHelpTouch NO"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.va);
    FakeGame g;
    addGround(*g.world_, {{-10, 0}, {40, 0}});
    auto h = makeHero(g);
    h->unsleep();
    // Touching the ground (within the edge's skin), moving at angle va.
    h->body()->SetTransform({5, 0.4375f + 0.004f}, 0);
    const b2Vec2 v(std::cos(c.va) * 10, std::sin(c.va) * 10);
    h->body()->SetLinearVelocity(v);
    g.world_->Step(kDt, 8, 3);
    EXPECT_EQ(g.calls, c.calls);
    if (!g.crashes.empty()) {
      // The reported velocity equals the one set because Box2D finds new contacts before it
      // applies gravity and solves them within a step.
      EXPECT_FLOAT_EQ(g.crashes[0].x, v.x);
      EXPECT_FLOAT_EQ(g.crashes[0].y, v.y);
    }
  }
}

TEST_F(HeroTest, APointThatPersistsIsNotTestedAgain) {
  FakeGame g;
  addGround(*g.world_, {{-10, 0}, {400, 0}});
  hero = makeHero(g);
  hero->unsleep();
  // A gap of 0.004 m lies inside Box2D's 0.01 m skin around an edge, so the first step already
  // finds a touching point.
  hero->body()->SetTransform({5, 0.4375f + 0.004f}, 0);
  hero->body()->SetLinearVelocity({10, 0});
  g.world_->Step(kDt, 8, 3);
  EXPECT_EQ(g.calls, std::vector<std::string>{"setHelpTouch YES"});
  // Sliding on, then driven steeply into the ground it already touches.
  for (int i = 0; i < 10; ++i) g.world_->Step(kDt, 8, 3);
  // Aimed at about -1.42 radians, which is 2.99 from the normal and would be a crash for a new
  // point. The unchanged list of calls shows that this contact was not judged again.
  hero->body()->SetLinearVelocity({3, -20});
  g.world_->Step(kDt, 8, 3);
  EXPECT_EQ(g.calls, std::vector<std::string>{"setHelpTouch YES"});
}

TEST_F(HeroTest, TheDiveFlagEndsWithTheRunAndTheReset) {
  hero = makeHero(game);
  hero->wake();
  // The flag is raised again before each way of ending it, since the one before has already
  // cleared it.
  hero->setTapDown(true);
  hero->clearTapDown();  // a cancelled touch
  EXPECT_FALSE(hero->tapDown());

  hero->setTapDown(true);
  hero->sleep();  // the run ends with the finger still down
  EXPECT_FALSE(hero->tapDown());

  hero->setTapDown(true);
  hero->resetHero();
  EXPECT_FALSE(hero->tapDown());
}

TEST_F(HeroTest, ResetMakesANewBodyAsleepAtTheStart) {
  FakeGame g;
  addGround(*g.world_, {{-10, 0}, {400, 0}});
  hero = makeHero(g);
  hero->wake();
  // Two seconds are enough for the hero to fall and land, so the reset has a body with live
  // contacts to replace.
  for (int i = 0; i < 120; ++i) frame(g, *hero);
  hero->setEatedScore2x(true);
  hero->setHaveMagnet(true);
  hero->setForceSleep(true);
  const int bodies = g.world_->GetBodyCount();

  hero->resetHero();
  // The count covers the ground and one hero. It stays the same only if the old body is destroyed
  // when the new one is made; the loop below confirms that a single dynamic body is left.
  EXPECT_EQ(g.world_->GetBodyCount(), bodies);
  int dynamicBodies = 0;
  for (const b2Body* b = g.world_->GetBodyList(); b; b = b->GetNext()) dynamicBodies += b->GetType() == b2_dynamicBody;
  EXPECT_EQ(dynamicBodies, 1);
  EXPECT_FLOAT_EQ(hero->body()->GetPosition().x, 2.96875f);
  EXPECT_FLOAT_EQ(hero->body()->GetPosition().y, 6.53125f);
  EXPECT_FALSE(hero->awake());
  EXPECT_FALSE(hero->body()->IsEnabled());
  EXPECT_FALSE(hero->flying());
  EXPECT_FALSE(hero->eatedScore2x() || hero->haveMagnet() || hero->forceSleep());
  EXPECT_FLOAT_EQ(hero->avatarHatSprite()->getScale(), 0.5f);

  // The sleeping body has no contacts: the first update counts as a take-off,
  // without a launch bonus since it is at rest.
  g.calls.clear();
  hero->updateNodePosition();
  EXPECT_TRUE(hero->flying());
  EXPECT_EQ(g.count("tookOff"), 0);
}

TEST_F(HeroTest, RocketTimeIsCountedOnTheMonotonicClock) {
  auto clock = std::make_shared<platform::ManualClock>();
  // Installed before startRocket, so the start time is read from this clock as well.
  platform::Clock::setShared(clock);
  hero = makeHero(game);
  hero->startRocket();
  EXPECT_TRUE(hero->usePowerItemFly());
  EXPECT_FALSE(hero->rocketHasRunOut());
  // Moves only the wall time. The rocket's time goes on only through advance.
  clock->jumpWall(std::chrono::hours(-3));  // the user sets the clock back
  clock->advance(std::chrono::milliseconds(500));
  EXPECT_FALSE(hero->rocketHasRunOut());
  clock->jumpWall(std::chrono::hours(24));  // or forward
  EXPECT_FALSE(hero->rocketHasRunOut());
  // Brings the total to 500 + 1500 = 2000 ms, by which time the rocket has run out.
  clock->advance(std::chrono::milliseconds(1500));
  EXPECT_TRUE(hero->rocketHasRunOut());
}

TEST_F(HeroTest, TeardownLeavesTheWorldSafe) {
  {
    // The hero goes first: its body and its listener leave the world.
    FakeGame g;
    addGround(*g.world_, {{-10, 0}, {400, 0}});
    auto h = makeHero(g);
    h->wake();
    for (int i = 0; i < 60; ++i) frame(g, *h);
    h.reset();
    // The one body left is the ground.
    EXPECT_EQ(g.world_->GetBodyCount(), 1);
    // The world keeps a plain pointer to its listener, so the hero must take it back before it
    // goes; the step after this would otherwise call into a destroyed object.
    EXPECT_EQ(g.world_->GetContactManager().m_contactListener, nullptr);
    g.world_->Step(kDt, 8, 3);
  }
  {
    // The play scene lets its world go first: the hero keeps it alive until
    // its body is gone.
    auto g = std::make_unique<FakeGame>();
    // Watches the world without keeping it alive, so expired() tells whether the hero was its last
    // owner.
    std::weak_ptr<b2World> world = g->world_;
    addGround(*g->world_, {{-10, 0}, {400, 0}});
    auto h = makeHero(*g);
    h->wake();
    // Drops the game's share, leaving the hero's as the one that keeps the world.
    g->world_.reset();
    EXPECT_FALSE(world.expired());
    h->limitVelocity();
    // lock() holds the world just for this call, so it doesn't affect the expiry check after the
    // hero is gone.
    world.lock()->Step(kDt, 8, 3);
    h.reset();
    EXPECT_TRUE(world.expired());
  }
  {
    // A second hero's listener survives the first hero's teardown.
    FakeGame g;
    auto first = makeHero(g);
    auto second = makeHero(g);
    // A world has room for one listener, and the second hero's has replaced the first's. The first
    // hero may therefore clear the slot only if its own listener is still in it.
    first.reset();
    EXPECT_NE(g.world_->GetContactManager().m_contactListener, nullptr);
  }
}

TEST_F(HeroTest, NoWorldIsALoggedRefusalNotACrash) {
  FakeGame g;
  g.world_.reset();
  // Called directly and not through makeHero, which takes a reference and so can't pass a null
  // game. A game without a world and no game at all both give a null hero.
  EXPECT_EQ(Hero::heroWithGame(&g), nullptr);
  EXPECT_EQ(Hero::heroWithGame(nullptr), nullptr);
  const auto lines = platform::logLines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("Hero:") != std::string::npos; }));
}

}  // namespace
