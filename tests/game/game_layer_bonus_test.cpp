// What the quimble's events earn on the play scene: coins with their sound
// chain, the bonuses and where they count, crashes by speed and world, and
// the floating texts that come and go.
#include "game_layer_fixture.h"

#include <cmath>
#include <functional>

#include "engine/AudioEngine.h"
#include "engine/LabelTTF.h"

namespace {

// Builds a play layer through the fixture, calls the layer's event methods directly instead of
// waiting for the physics to raise them, and reads back score, chaser position, sounds and
// floating texts. Sounds come from the audio engine's shared request list, so a test that counts
// them clears it just before the event it measures. Frames pass with tick(), 60 to the second,
// while the coin test also moves the clock by hand between coins. Tests that loop over devices
// drop the director and data manager before each new layer.
class GameLayerBonusTest : public GameLayerFixture {
 protected:
  // Other kinds of audio request are left out, so the size checks count sound effects alone.
  std::vector<engine::AudioRequest> effects() {
    return engine::AudioEngine::shared().requestsOf(engine::AudioRequest::Kind::PlayEffect);
  }
};

TEST_F(GameLayerBonusTest, CrashesBySpeedAndWorld) {
  struct Case {
    platform::DeviceProfile device;
    int world;
    float speed;
    const char* sound;
    int bonus;
  };
  // The limit depends on the device: 40 is an ordinary crash and 41 a boom on the phone, 59 and 61
  // on the iPad. An ordinary crash takes its world's sound, while the boom has the same file in
  // worlds 2 and 3.
  const Case cases[] = {
      {platform::DeviceProfile::IPhone, 1, 40, "Impact_Snow.mp3", 0},  // the test is strictly greater
      {platform::DeviceProfile::IPhone, 3, 41, "boomcrash.mp3", 3000},
      {platform::DeviceProfile::IPhone, 3, 20, "Impact_City.mp3", 0},
      {platform::DeviceProfile::IPad, 5, 59, "Impact_Mars.mp3", 0},
      {platform::DeviceProfile::IPad, 2, 61, "boomcrash.mp3", 3000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sound) + " in world " + std::to_string(c.world));
    platform::Device::current().setProfile(c.device);
    engine::Director::resetSharedDirector();
    DataManager::releaseDataManager();
    GameLayer& g = play(c.world, 1);
    // Drops whatever building the layer asked for, so the single request found below is the
    // crash's own.
    engine::AudioEngine::shared().clearRequests();
    const engine::Vec2 at = g.getPosition();
    // The factors 0.6 and 0.8 make the vector exactly c.speed long: 41 gives (24.6, -32.8).
    // Neither part passes the limit by itself, so the boom cases fail if only one axis is
    // measured.
    g.heroCrashed(b2Vec2(c.speed * 0.6f, -c.speed * 0.8f));
    const auto played = effects();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].file, c.sound);
    EXPECT_EQ(g.getMScore(), c.bonus);
    EXPECT_EQ(g.scoreInIsland(), 0) << "the crash bonus is not counted for the hills";
    const bool boom = c.bonus > 0;
    EXPECT_EQ(g.floatingTexts().size(), boom ? 1u : 0u);
    if (boom) {
      EXPECT_EQ(g.floatingTexts()[0]->getString(), "BOOM BONUS!");
      tick(10);
      EXPECT_NE(g.getPosition(), at) << "the layer shakes";
      tick(30);
      EXPECT_EQ(g.getPosition(), at) << "and comes back to its place";
    }
    layer.reset();
  }
}

TEST_F(GameLayerBonusTest, CoinsChainTheirPitchWithinOneWallSecond) {
  AppSettings::setMyQC(7);
  GameLayer& g = play();
  tap();
  tick();
  clock->advance(std::chrono::seconds(1));  // not in the second the layer was made
  engine::AudioEngine::shared().clearRequests();
  // One point behind the quimble, so the three coins together push the chaser 15 back, to 16
  // behind.
  g.setChaserPos(g.heroPtr()->getPosition().x - 1);
  const float chaser = g.getChaserPos();
  // The tap and the tick may have scored already, so the coins are measured as a difference from
  // here.
  const int score = g.getMScore(), islandScore = g.scoreInIsland();
  g.tookRegularCoin();
  // The clock has not moved since the first coin, so this one falls in the same second and is
  // pitched a thirtieth higher.
  g.tookRegularCoin();
  clock->advance(std::chrono::seconds(1));
  g.tookRegularCoin();
  EXPECT_EQ(g.getMScore(), score + 600) << "each coin adds 200 to the run's score, not only to the wallet";
  EXPECT_EQ(g.scoreInIsland(), islandScore + 600);
  const auto played = effects();
  ASSERT_EQ(played.size(), 3u);
  for (const auto& e : played) EXPECT_EQ(e.file, "Coin.mp3");
  EXPECT_FLOAT_EQ(played[0].pitch, 1.0f);
  EXPECT_NEAR(played[1].pitch, 1 + 1 / 30.0, 1e-5);
  EXPECT_FLOAT_EQ(played[2].pitch, 1.0f) << "a later second starts the chain again";
  EXPECT_FLOAT_EQ(g.getChaserPos(), chaser - 15);
  EXPECT_EQ(g.coinsTakenInLevel(), 3);
  EXPECT_EQ(g.goldCoinCount(), 10);
  EXPECT_EQ(g.qcFont()->getString(), "10");
  EXPECT_EQ(AppSettings::getMyQC(), 7) << "the wallet is written only at pause and at the end";
}

TEST_F(GameLayerBonusTest, BonusesAndWhereTheyCount) {
  GameLayer& g = play();
  g.showCloudsBonus();
  EXPECT_EQ(g.getMScore(), 2000);
  EXPECT_EQ(g.scoreInIsland(), 2000);
  g.tookOff();
  EXPECT_EQ(g.getMScore(), 3000);
  EXPECT_EQ(g.scoreInIsland(), 2000) << "the launch bonus is not counted for the hills";
  g.tookExtraTime();
  EXPECT_FLOAT_EQ(g.getChaserPos(), GameLayer::kChaserStart - 200);

  const auto texts = g.floatingTexts();
  // Two texts for three events: tookExtraTime moves the chaser but raises no text itself.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]->getString(), "YEE HAA Bonus!");
  EXPECT_EQ(texts[0]->getPosition(), engine::Vec2(512, 624));
  EXPECT_EQ(texts[1]->getString(), "LAUNCH BONUS!");
  EXPECT_EQ(texts[1]->getPosition(), engine::Vec2(512, 432));
  tick(90);  // 1.5 s: the launch text (1.4 s) has gone, the clouds text (2 s) not yet
  ASSERT_EQ(g.floatingTexts().size(), 1u);
  EXPECT_EQ(g.floatingTexts()[0]->getString(), "YEE HAA Bonus!");
  // At 1.5 of its 2 seconds the text has grown three quarters of the way to 1.4, to about 1.3.
  EXPECT_GT(g.floatingTexts()[0]->getScale(), 1.2f);
  tick(40);
  EXPECT_TRUE(g.floatingTexts().empty());
}

// Each floating text by its place, how long it lasts and how far it grows.
TEST_F(GameLayerBonusTest, FloatingTextsLastTheirOwnTime) {
  GameLayer& g = play();
  const struct {
    const char* text;
    std::function<void()> show;
    float y;        // iPad
    float seconds;  // fade and growth
    float scale;    // reached at the end
  } cases[] = {
      {"YEE HAA Bonus!", [&] { g.showCloudsBonus(); }, 624, 2.0f, 1.4f},
      {"SUPER MAGNET!", [&] { g.showTookMagnet(); }, 432, 1.2f, 1.4f},
      {"DOUBLE POINTS!", [&] { g.showTookDoublePoints(); }, 432, 1.2f, 1.4f},
      {"EXTRA TIME!", [&] { g.showTookExtraTime(); }, 432, 1.2f, 1.4f},
      {"EXTRA SPEED!", [&] { g.showTookSpeed(); }, 432, 1.2f, 1.4f},
      {"COIN BOOSTER!", [&] { g.showTookBooster(); }, 432, 1.2f, 1.4f},
      {"BOOM BONUS!", [&] { g.showBoomBonus(); }, 432, 1.4f, 1.4f},
      {"LAUNCH BONUS!", [&] { g.showLaunchBonus(); }, 432, 1.4f, 1.4f},
      {"SUPER SIZE!", [&] { g.showTookEnlarge(); }, 432, 1.2f, 1.4f},
      {"", [&] { g.showHit(); }, 720, 1.0f, 1.2f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // One layer serves all the cases, so a text left over from the previous one would spoil the
    // count.
    ASSERT_TRUE(g.floatingTexts().empty());
    c.show();
    ASSERT_EQ(g.floatingTexts().size(), 1u);
    engine::LabelTTF* label = g.floatingTexts()[0];
    EXPECT_EQ(label->getString(), c.text);
    EXPECT_EQ(label->getPosition(), engine::Vec2(512, c.y));
    // Rounded, because 1.4f is slightly below 1.4 and cutting the product could lose a frame.
    const int ticks = static_cast<int>(std::lround(c.seconds * 60));
    tick(ticks - 6);  // 0.1 s before the end
    ASSERT_EQ(g.floatingTexts().size(), 1u) << "gone too early";
    // For a 1.4 s text this is 78 of 84 ticks: t is about 0.93 and the expected scale about 1.37.
    const float t = (c.seconds - 0.1f) / c.seconds;
    EXPECT_NEAR(g.floatingTexts()[0]->getScale(), 1 + (c.scale - 1) * t, 0.02);
    tick(12);
    EXPECT_TRUE(g.floatingTexts().empty()) << "still there 0.1 s after the end";
  }
}

}  // namespace
