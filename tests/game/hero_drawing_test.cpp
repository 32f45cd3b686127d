// What the hero draws: the body image for each state with its two-frame
// animation, the overlays, the worn pieces in order at their offsets; and the
// particle preset of the play folder.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/NullRenderDevice.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "fresh_state.h"
#include "kit/AppSettings.h"
#include "kit/ResourceManager.h"
#include "kit/SoundManager.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "play/CoinManager.h"
#include "play/Hero.h"
#include "play/ParticleEmitter.h"
#include "quiet_game.h"
#include "testsupport/TempFolder.h"

namespace {

using platform::DeviceProfile;

// Writes down the texture of every quad drawn.
class RecordingDevice : public engine::NullRenderDevice {
 public:
  void bindTexture(engine::TextureHandle t) override { bound_ = t; }
  // The base class still gets the call; after that the texture bound last is noted, giving one
  // entry per draw call in drawing order.
  void drawArrays(engine::Primitive p, const engine::VertexArrays& a, int first, int count) override {
    NullRenderDevice::drawArrays(p, a, first, count);
    drawn.push_back(bound_);
  }
  std::vector<engine::TextureHandle> drawn;

 private:
  engine::TextureHandle bound_ = 0;
};

std::string fmt(const char* format, int n) {
  char buf[80];
  std::snprintf(buf, sizeof buf, format, n);
  return buf;
}

class HeroDrawingTest : public ::testing::Test {
 protected:
  // The data folder is entered first, then old managers and textures are dropped, so nothing
  // loaded earlier is reused. The frame counter is static and would otherwise carry over from the
  // test before.
  void SetUp() override {
    data_.enter(dir_);
    CoinManager::releaseCoinManager();
    ResourceManager::releaseResourceManager();
    engine::TextureCache::purgeSharedTextureCache();
    Hero::setTwoFrameCounter(0);
    // A texture of its own under every name the hero may draw, so each quad
    // tells which picture it shows.
    for (const char* suffix : {".png", "-iPad.png"}) {
      // The picture names count from 1 while the stored player and piece numbers count from 0, so
      // player 2 wears the pictures of quimble3.
      for (int c = 1; c <= 8; ++c) {
        const std::string base = "avatars-quimble" + std::to_string(c);
        for (const char* state : {"", "_mouth1", "_mouth2", "_fly1", "_fly2"}) provide(base + state + suffix);
      }
      for (int i = 1; i <= 34; ++i) provide(fmt("avatars-flag%d", i) + suffix);
      for (int i = 1; i <= 5; ++i) provide(fmt("avatars-sunglasses%d", i) + suffix);
      for (int i = 1; i <= 13; ++i) provide(fmt("avatars-hat%d", i) + suffix);
      for (int i = 1; i <= 7; ++i) provide(fmt("avatars-clothing%d", i) + suffix);
    }
    // The magnet and fire pictures use -hd on the iPad, whereas the avatar pictures above use
    // -iPad.
    for (const char* suffix : {".png", "-hd.png"}) {
      provide(std::string("magnet") + suffix);
      for (int i = 0; i < 5; ++i) provide(fmt("fireeffect%d", i) + suffix);
    }
    provide("feverParticle.png");
  }
  void TearDown() override {
    // The hero goes first, while the managers and textures it was built with are still there.
    hero.reset();
    CoinManager::releaseCoinManager();
    SoundManager::releaseSoundManager();
    ResourceManager::releaseResourceManager();
    engine::TextureCache::purgeSharedTextureCache();
    data_.restore();
  }

  void provide(const std::string& name) {
    // Four pixels of four bytes each make the 16. Their content does not matter, as pictures are
    // told apart by texture name.
    const uint8_t pixels[16] = {};
    auto tex = engine::Texture2D::createWithData(pixels, engine::PixelFormat::RGBA8888, 2, 2);
    engine::TextureCache::sharedTextureCache().addTexture(name, tex);
    names_[tex->getName()] = name;
  }
  // The pictures of one draw of the hero, back to front.
  std::vector<std::string> drawOnce() {
    RecordingDevice device;
    hero->draw(device);
    std::vector<std::string> out;
    // A texture that was not provided shows as "?", so an unexpected draw fails the comparison and
    // does not vanish from it.
    for (auto h : device.drawn) out.push_back(names_.count(h) ? names_[h] : "?");
    return out;
  }
  std::string bodyOfOneDraw() {
    const auto drawn = drawOnce();
    // The first picture is the body only while no magnet or fire is drawn, since those lie behind
    // it.
    return drawn.empty() ? "" : drawn.front();
  }
  void eatABooster() {
    // An existing coin is turned into a booster and put on the hero's own position, so the next
    // node update picks it up. The assert only leaves this helper; the calling test goes on.
    Coin& c = *CoinManager::sharedCoinManager().coinArray()[0];
    c.setCoinType(Coin::kBooster);
    c.setPulledPosition(hero->getPosition().x, hero->getPosition().y);
    hero->updateNodePosition();
    ASSERT_TRUE(hero->eating());
  }

  testsupport::TempFolder dir_;
  PhoneDataScope data_;
  std::map<engine::TextureHandle, std::string> names_;
  QuietGame game;
  std::shared_ptr<Hero> hero;
};

TEST_F(HeroDrawingTest, AsleepTheMouthOpensForSixDrawsOfEighty) {
  AppSettings::setCurrentPlayer(0);
  hero = Hero::heroWithGame(&game);
  std::vector<std::string> bodies;
  for (int i = 0; i < 80; ++i) bodies.push_back(bodyOfOneDraw());
  const std::vector<std::string> first(bodies.begin(), bodies.begin() + 7);
  EXPECT_EQ(first,
            (std::vector<std::string>{"avatars-quimble1_mouth1.png", "avatars-quimble1_mouth1.png",
                                      "avatars-quimble1_mouth1.png", "avatars-quimble1_mouth2.png",
                                      "avatars-quimble1_mouth2.png", "avatars-quimble1.png", "avatars-quimble1.png"}));
  // The six are the five mouth draws at the start and the 80th, where the counter is back at 0 and
  // a new cycle begins.
  int mouths = 0;
  for (const auto& b : bodies) mouths += b.find("_mouth") != std::string::npos;
  EXPECT_EQ(mouths, 6);
  EXPECT_EQ(bodies.back(), "avatars-quimble1_mouth2.png");  // the counter wraps to 0 on the 80th draw
  EXPECT_EQ(bodyOfOneDraw(), "avatars-quimble1_mouth1.png");
}

TEST_F(HeroDrawingTest, AwakeTheFingerAndTheMouthPickTheImage) {
  AppSettings::setCurrentPlayer(2);
  hero = Hero::heroWithGame(&game);
  hero->wake();
  struct Step {
    bool tapDown;
    std::vector<std::string> bodies;
  };
  auto q = [](const char* state) { return std::string("avatars-quimble3") + state + ".png"; };
  // Flying frames alternate every three draws; a held finger shows the plain
  // image and holds the counter.
  for (const Step& s : {Step{false, {q("_fly1"), q("_fly1"), q("_fly1"), q("_fly2")}}, Step{true, {q(""), q("")}}}) {
    // The list leaves the finger held after its second step, and the eating check below depends on
    // that.
    hero->setTapDown(s.tapDown);
    for (const auto& expected : s.bodies) EXPECT_EQ(bodyOfOneDraw(), expected);
  }
  // The fourth flying draw began the second frame's run of three, and held draws do not advance
  // it. That is why _mouth2 appears here and for two more draws after letting go, before _mouth1
  // follows.
  eatABooster();
  // Held while eating: the mouth frame the counter last chose, frozen.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(bodyOfOneDraw(), q("_mouth2"));
  // Let go: the mouth frames run on from there.
  hero->setTapDown(false);
  for (const auto& expected : {q("_mouth2"), q("_mouth2"), q("_mouth1"), q("_mouth1")})
    EXPECT_EQ(bodyOfOneDraw(), expected);
}

TEST_F(HeroDrawingTest, OverlaysBodyAndPiecesInOrderAtTheirOffsets) {
  struct Case {
    DeviceProfile profile;
    std::vector<std::string> pictures;  // fire frame left out: it follows the draw counter
  };
  const Case cases[] = {
      {DeviceProfile::IPhone,
       {"magnet.png", "fire", "avatars-quimble2_fly1.png", "avatars-sunglasses4.png", "avatars-clothing3.png",
        "avatars-hat7.png", "avatars-flag21.png"}},
      {DeviceProfile::IPad,
       {"magnet-hd.png", "fire", "avatars-quimble2_fly1-iPad.png", "avatars-sunglasses4-iPad.png",
        "avatars-clothing3-iPad.png", "avatars-hat7-iPad.png", "avatars-flag21-iPad.png"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.profile));
    platform::Device::current().setProfile(c.profile);
    // Resets the shared frame counter, so that the first draw of each case shows _fly1.
    Hero::setTwoFrameCounter(0);
    AppSettings::setCurrentPlayer(1);
    AppSettings::setUseAvatarFlagCategory(true);
    AppSettings::setUseAvatarGlassCategory(true);
    AppSettings::setUseAvatarHatCategory(true);
    AppSettings::setUseAvatarSuitCategory(true);
    // Stored items count from 0 and pictures from 1: item 20 is drawn as flag21, 3 as sunglasses4,
    // 6 as hat7 and 2 as clothing3.
    AppSettings::setCurrentAvatarFlagItem(20);
    AppSettings::setCurrentAvatarGlassItem(3);
    AppSettings::setCurrentAvatarHatItem(6);
    AppSettings::setCurrentAvatarSuitItem(2);
    // Made after the profile switch, and the hero is given its address. The reset at the end of
    // the loop body therefore lets the hero go before this game is destroyed.
    QuietGame g;
    hero = Hero::heroWithGame(&g);
    hero->wake();
    hero->setHaveMagnet(true);
    hero->startRocket();
    auto drawn = drawOnce();
    ASSERT_EQ(drawn.size(), 7u);
    // One of the five fire frames is chosen by the counter modulo 5. It is checked here, then
    // replaced by a fixed word so the whole list can be compared.
    EXPECT_EQ(drawn[1], fmt(c.profile == DeviceProfile::IPad ? "fireeffect%d-hd.png" : "fireeffect%d.png",
                            hero->zzzCounter() % 5));
    drawn[1] = "fire";
    EXPECT_EQ(drawn, c.pictures);

    auto& rm = ResourceManager::sharedResourceManager();
    // The iPad has its own position table, so the expected offsets must come from the one that
    // fits the profile.
    auto table = [&](int row, int item) {
      return c.profile == DeviceProfile::IPad ? rm.returnHDItemPosition(row, item) : rm.returnItemPosition(row, item);
    };
    // Row 0 holds the body positions by player; item 1 matches the current player set above.
    const engine::Vec2 base = table(0, 1);
    struct Piece {
      engine::Sprite* sprite;
      int row, item;
    };
    // The rows are 1 for flags, 2 for glasses, 3 for hats and 4 for suits, and the items are the
    // stored numbers counted from 0.
    for (const Piece& p : {Piece{hero->avatarGlassSprite().get(), 2, 3}, Piece{hero->avatarSuitSprite().get(), 4, 2},
                           Piece{hero->avatarHatSprite().get(), 3, 6}, Piece{hero->avatarFlagSprite().get(), 1, 20}}) {
      const engine::Vec2 at = table(p.row, p.item);
      // A piece sits at its distance from the body's table entry, halved to match its scale of
      // 0.5: a table distance of 40 becomes 20.
      EXPECT_FLOAT_EQ(p.sprite->getPosition().x, (at.x - base.x) * 0.5f) << p.row;
      EXPECT_FLOAT_EQ(p.sprite->getPosition().y, (at.y - base.y) * 0.5f) << p.row;
      EXPECT_FLOAT_EQ(p.sprite->getScale(), 0.5f);
    }
    hero.reset();
  }
}

TEST_F(HeroDrawingTest, NothingWornDrawsOnlyTheBody) {
  hero = Hero::heroWithGame(&game);
  hero->wake();
  EXPECT_EQ(drawOnce(), std::vector<std::string>{"avatars-quimble1_fly1.png"});
}

TEST_F(HeroDrawingTest, OutOfRangeStoredPiecesAreClampedNotIndexedPast) {
  auto& store = platform::UserDefaults::standardUserDefaults();
  // The numbers are written straight to the stored defaults, so the check falls on what happens
  // when they are read back to build a hero.
  store.setInteger("currentplayer", 40);
  store.setInteger("avatarHatItem", 99);
  store.setInteger("avatarFlagItem", -5);
  AppSettings::setUseAvatarHatCategory(true);
  AppSettings::setUseAvatarFlagCategory(true);
  hero = Hero::heroWithGame(&game);
  ASSERT_TRUE(hero);
  // Eight players give a highest index of 7, so 40 becomes 7 and shows quimble8. In the same way
  // hat 99 becomes 12 and shows hat13, and flag -5 becomes 0 and shows flag1.
  EXPECT_EQ(hero->currentPlayer(), 7);
  EXPECT_EQ(drawOnce(),
            (std::vector<std::string>{"avatars-quimble8_mouth1.png", "avatars-hat13.png", "avatars-flag1.png"}));
  auto& rm = ResourceManager::sharedResourceManager();
  // Both table lookups use the clamped numbers, hat 12 and player 7, so the offset agrees with the
  // pictures drawn.
  EXPECT_FLOAT_EQ(hero->avatarHatSprite()->getPosition().x,
                  (rm.returnItemPosition(3, 12).x - rm.returnItemPosition(0, 7).x) * 0.5f);
}

TEST_F(HeroDrawingTest, ParticleEmitterBlowsGreySparksLeftFromTheMiddle) {
  platform::Device::current().setProfile(DeviceProfile::IPad);
  auto emitter = ParticleEmitter::create();
  EXPECT_EQ(emitter->getTotalParticles(), 150);
  // The emitter sits at the middle of the iPad's 1024 x 768 points.
  EXPECT_EQ(emitter->getPosition(), engine::Vec2(512, 384));
  EXPECT_EQ(emitter->getTexture(), engine::TextureCache::sharedTextureCache().textureForKey("feverParticle.png"));
  emitter->update(1.0f);
  // 150 over a life of 3.5 s: about 43 a second.
  EXPECT_NEAR(emitter->getParticleCount(), 43, 1);
  // Three more seconds bring the total to 4 s, longer than the 3.5 s life, so the emitter is
  // checked after its first sparks have died.
  for (int i = 0; i < 30; ++i) emitter->update(0.1f);
  EXPECT_TRUE(emitter->isActive());  // endless
  float meanX = 0;
  for (const auto& p : emitter->particles()) meanX += p.pos.x;
  // The sparks' positions are measured from the emitter, so a clearly negative mean x shows that
  // they drift left.
  EXPECT_LT(meanX / emitter->getParticleCount(), -100);

  auto small = ParticleEmitter::create(35);
  small->update(1.0f);
  // The rate follows the particle count: 35 over the same 3.5 s life is 10 a second.
  EXPECT_NEAR(small->getParticleCount(), 10, 1);
}

}  // namespace
