// The hills headless: key points, the eased border, the ground body on a
// real Box2D world, pickup placement along the border, and the camera's
// strip of the visible stretch.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/RenderDevice.h"
#include "fresh_state.h"
#include "kit/AppSettings.h"
#include "kit/ResourceManager.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "platform/UserDefaults.h"
#include "play/CoinManager.h"
#include "play/DataManager.h"
#include "play/Sky.h"
#include "play/Terrain.h"
#include "testsupport/TempFolder.h"

namespace {

struct FakeGame : Terrain::Game {
  int level = 1;
  bool multiplayer = false;
  std::vector<int> islands;
  engine::NodePtr heroNode;
  int getCurrentLevel() const override { return level; }
  void StartNewIsland(int n) override { islands.push_back(n); }
  engine::Node* hero() const override { return heroNode.get(); }
  bool isInMultiplayer() const override { return multiplayer; }
};

// Twenty levels; level L has `points(L)` hill points with heights `y(k)`.
std::string worldText(int (*points)(int), float (*y)(int)) {
  std::string s = "<world><background image=\"backTxt_snow.jpg\"/>";
  for (int l = 1; l <= 20; ++l) {
    s += "<Level number=\"" + std::to_string(l) + "\"><Hills>";
    for (int k = 0; k < points(l); ++k) s += "<Hill y=\"" + std::to_string(y(k)) + "\"/>";
    s += "</Hills></Level>";
  }
  return s + "</world>";
}

class TerrainTest : public ::testing::Test {
 protected:
  void SetUp() override { setUpDevice(platform::DeviceProfile::IPhone); }
  void setUpDevice(platform::DeviceProfile profile) {
    useFreshDeviceAndData(profile, dir_);
    CoinManager::releaseCoinManager();
    DataManager::releaseDataManager();
    platform::Random::shared().seed(11);
    Terrain::setTerrainColorIndex(0);
    AppSettings::setStage(1);
  }
  void TearDown() override {
    terrain_.reset();
    world_.reset();
    DataManager::releaseDataManager();
    CoinManager::releaseCoinManager();
    platform::UserDefaults::resetStandard();
    platform::setResourceDirectoryOverride("");
    platform::Device::current().setProfile(platform::DeviceProfile::IPad);
    engine::Director::resetSharedDirector();
  }
  // Levels from a text of our own.
  void loadWorld(const std::string& text) { DataManager::sharedManager().loadWorldText(text, "fixture.xml"); }
  Terrain& build() {
    terrain_.reset();  // the old hills take the pickup pool with them
    world_ = std::make_unique<b2World>(b2Vec2(0, -9.8f));
    terrain_ = Terrain::terrainWithWorld(world_.get(), &game_);
    EXPECT_NE(terrain_, nullptr);
    return *terrain_;
  }

  testsupport::TempFolder dir_;
  FakeGame game_;
  std::unique_ptr<b2World> world_;
  std::shared_ptr<Terrain> terrain_;
};

int forty(int) { return 40; }
int thirty(int) { return 30; }
float zigzag(int k) { return k % 2 ? 200.f : 100.f; }

// Only the play layer makes the hills, passing itself: without it is a bug.
TEST(TerrainWithoutPlayLayer, AssertsInDebugBuildsAndIsRefusedOtherwise) {
#ifndef NDEBUG
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(Terrain::terrainWithWorld(nullptr, nullptr), "without a play layer");
#else
  platform::setLogQuiet(true);
  EXPECT_EQ(Terrain::terrainWithWorld(nullptr, nullptr), nullptr);
  platform::setLogQuiet(false);
#endif
}

TEST_F(TerrainTest, TournamentCourseIsRandomAfterFourFlatPoints) {
  game_.multiplayer = true;
  Terrain& t = build();
  ASSERT_EQ(t.nHillKeyPoints(), 100);
  const float xs[4] = {-300, -100, 100, 300};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(t.getHillKeyPoint(i), PathPoint(xs[i], 157)) << i;
  bool varied = false;
  for (int i = 4; i < 100; ++i) {
    EXPECT_EQ(t.getHillKeyPoint(i).x, 200.f * i - 300);
    EXPECT_GE(t.getHillKeyPoint(i).y, 0);
    EXPECT_LT(t.getHillKeyPoint(i).y, 400);
    varied |= t.getHillKeyPoint(i).y != t.getHillKeyPoint(4).y;
  }
  EXPECT_TRUE(varied);
  EXPECT_EQ(t.nBorderVertices(), 100 + 99 * 13);
  // The level end: the sixth key point from the end, by either name.
  EXPECT_EQ(t.continentStartIslandEndPos(), t.getHillKeyPoint(94));
  EXPECT_EQ(t.continentFeverDivePos(), t.getHillKeyPoint(94));
}

TEST_F(TerrainTest, BorderEasesEachSpanWithACosineOnEveryDevice) {
  struct Case {
    platform::DeviceProfile profile;
    int steps;  // per 300-point span of the level file
    float sx, sy;
  };
  for (const Case& c : std::vector<Case>{{platform::DeviceProfile::IPhone, 20, 1, 1},
                                         {platform::DeviceProfile::IPhoneRetina, 20, 1, 1},
                                         {platform::DeviceProfile::IPad, 42, 2.13f, 2.4f}}) {
    SCOPED_TRACE(static_cast<int>(c.profile));
    TearDown();
    setUpDevice(c.profile);
    loadWorld(worldText(forty, zigzag));
    Terrain& t = build();
    ASSERT_EQ(t.nHillKeyPoints(), 40);
    EXPECT_FLOAT_EQ(t.getHillKeyPoint(1).x, -200 * c.sx);
    EXPECT_FLOAT_EQ(t.getHillKeyPoint(1).y, 200 * c.sy);
    const auto& b = t.borderVertices();
    ASSERT_EQ(t.nBorderVertices(), 40 + 39 * c.steps);
    // Key point 0 twice, then the first span; every inner key point twice.
    const engine::Vec2 k0(t.getHillKeyPoint(0).x, t.getHillKeyPoint(0).y);
    const engine::Vec2 k1(t.getHillKeyPoint(1).x, t.getHillKeyPoint(1).y);
    EXPECT_EQ(b[0], k0);
    EXPECT_EQ(b[1], k0);
    const size_t endOfSpan = 1 + static_cast<size_t>(c.steps);
    EXPECT_NEAR(b[endOfSpan].x, k1.x, 1e-3);
    EXPECT_NEAR(b[endOfSpan].y, k1.y, 1e-3);
    EXPECT_EQ(b[endOfSpan + 1], k1);
    // Samples of the ease: a quarter, half and three quarters along.
    for (int j : {c.steps / 4, c.steps / 2, 3 * c.steps / 4}) {
      const double frac = static_cast<double>(j) / c.steps;
      const double y = (k0.y + k1.y) / 2 + (k0.y - k1.y) / 2 * std::cos(M_PI * frac);
      EXPECT_NEAR(b[1 + static_cast<size_t>(j)].x, k0.x + (k1.x - k0.x) * frac, 1e-2);
      EXPECT_NEAR(b[1 + static_cast<size_t>(j)].y, y, 1e-2);
    }
    EXPECT_EQ(b.back(), engine::Vec2(t.getHillKeyPoint(39).x, t.getHillKeyPoint(39).y));
    EXPECT_EQ(t.continentStartIslandEndPos(), t.getHillKeyPoint(34));
  }
}

TEST_F(TerrainTest, GroundLoopFollowsTheBorderWithoutRepeatsAndClosesBelow) {
  loadWorld(worldText(forty, zigzag));
  Terrain& t = build();
  const auto& loop = t.groundLoop();
  // The border and its two closing points, less the repeats of key points 0..38.
  ASSERT_EQ(loop.size(), static_cast<size_t>(t.nBorderVertices() + 2 - 39));
  EXPECT_EQ(loop[loop.size() - 2], engine::Vec2(t.borderVertices().back().x / 32, -10));
  EXPECT_EQ(loop.back(), engine::Vec2(-120, -10));
  EXPECT_FLOAT_EQ(loop[1].x, t.borderVertices()[2].x / 32);

  ASSERT_EQ(world_->GetBodyCount(), 1);
  b2Body* ground = t.body();
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->GetType(), b2_staticBody);
  const b2Fixture* f = ground->GetFixtureList();
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->GetType(), b2Shape::e_chain);
  const auto* chain = static_cast<const b2ChainShape*>(f->GetShape());
  EXPECT_EQ(chain->m_count, static_cast<int32>(loop.size()) + 1);  // Box2D repeats the first to close it
  EXPECT_EQ(f->GetDensity(), 0);
}

// Height of the border at x (points), by linear interpolation.
float borderHeightAt(const Terrain& t, float x) {
  const auto& b = t.borderVertices();
  for (size_t i = 1; i < b.size(); ++i)
    if (b[i].x >= x && b[i].x > b[i - 1].x) {
      const float f = (x - b[i - 1].x) / (b[i].x - b[i - 1].x);
      return b[i - 1].y + (b[i].y - b[i - 1].y) * f;
    }
  return b.back().y;
}

TEST_F(TerrainTest, ABallDroppedOnTheRealGroundComesToRestOnTheHills) {
  DataManager::sharedManager().loadWorldData(1);
  for (bool tournament : {false, true}) {
    SCOPED_TRACE(tournament ? "tournament course" : "world 1 level 1");
    game_.multiplayer = tournament;
    Terrain& t = build();
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(0, 400 / 32.f);
    b2Body* ball = world_->CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    ball->CreateFixture(&circle, 1.0f)->SetFriction(1.0f);
    ball->SetAngularDamping(5);
    ball->SetLinearDamping(2);
    for (int i = 0; i < 240; ++i) world_->Step(1 / 60.f, 8, 3);
    const b2Vec2 p = ball->GetPosition();
    const float surface = borderHeightAt(t, p.x * 32) / 32;
    EXPECT_GT(p.y, surface) << "fell through the hills";
    EXPECT_NEAR(p.y - circle.m_radius, surface, 0.15f) << "not resting on the surface";
    bool touching = false;
    for (b2ContactEdge* e = ball->GetContactList(); e; e = e->next) touching |= e->contact->IsTouching();
    EXPECT_TRUE(touching);
  }
}

TEST_F(TerrainTest, ResetTerrainReplacesTheGroundAndStartsAnIsland) {
  loadWorld(worldText(forty, zigzag));
  Terrain& t = build();
  b2Body* before = t.body();
  game_.level = 2;
  t.resetTerrain();
  EXPECT_EQ(world_->GetBodyCount(), 1);
  EXPECT_NE(t.body(), nullptr);
  bool oldStillThere = false;
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) oldStillThere |= b == before && b != t.body();
  EXPECT_FALSE(oldStillThere);
  EXPECT_EQ(t.level(), 2);
  EXPECT_EQ(game_.islands, std::vector<int>{1});
  EXPECT_EQ(t.islandCount(), 1);
}

// For each pickup, the border vertex it sits on (-1: none).
std::vector<int> placedVertices(const Terrain& t) {
  std::map<float, int> byX;
  for (int i = 0; i < t.nBorderVertices(); ++i) byX.emplace(t.borderVertices()[static_cast<size_t>(i)].x, i);
  std::vector<int> v;
  for (auto& c : CoinManager::sharedCoinManager().coinArray()) {
    auto it = byX.find(c->x());
    v.push_back(c->coinType() != Coin::kNone && it != byX.end() ? it->second : -1);
  }
  return v;
}

TEST_F(TerrainTest, PickupsLieInGroupsAlongTheBorderWithTheirLift) {
  DataManager::sharedManager().loadWorldData(1);  // long paths: every pickup fits
  CoinManager::sharedCoinManager().setSpikesNum(8);
  for (uint64_t seed : {1u, 2u, 3u}) {
    platform::Random::shared().seed(seed);
    Terrain& t = build();
    const auto v = placedVertices(t);
    const auto& coins = CoinManager::sharedCoinManager().coinArray();
    // Each group starts 10 + r pickup steps (r in 0..79) after the previous
    // group's start; the first one 60 + 3r vertices in.
    int previousStart = 60 - 3 * 10;
    for (int g = 0; g < 10; ++g) {
      const int first = v[static_cast<size_t>(10 * g)];
      ASSERT_GE(first, 0) << "group " << g;
      EXPECT_EQ((first - 60) % 3, 0);
      EXPECT_GE(first, previousStart + 3 * 10);
      EXPECT_LE(first, previousStart + 3 * (10 + 79));
      for (int k = 0; k < 10; ++k) {
        const size_t i = static_cast<size_t>(10 * g + k);
        ASSERT_EQ(v[i], first + 3 * k);
        const float lift = coins[i]->y() - t.borderVertices()[static_cast<size_t>(v[i])].y - 20;
        if (coins[i]->coinType() == Coin::kDead) {
          EXPECT_GE(lift, 50);
          EXPECT_LE(lift, 189);
        } else if (coins[i]->coinType() == Coin::kGold) {
          EXPECT_TRUE(std::fabs(lift) < 1e-3 || std::fabs(lift - 250) < 1e-3) << lift;
        } else {
          EXPECT_NEAR(lift, 0, 1e-3);
        }
      }
      previousStart = first;
    }
  }
}

TEST_F(TerrainTest, PickupsPastTheEndOfShortHillsStayUnplaced) {
  loadWorld(worldText(thirty, zigzag));  // 610 border vertices: the last groups cannot fit
  int unplaced = 0;
  for (uint64_t seed = 1; seed <= 5; ++seed) {
    platform::Random::shared().seed(seed);
    Terrain& t = build();
    const auto v = placedVertices(t);
    const auto& coins = CoinManager::sharedCoinManager().coinArray();
    for (size_t i = 0; i < v.size(); ++i) {
      if (coins[i]->coinType() == Coin::kNone) {
        ++unplaced;
        EXPECT_GE(i, 10u) << "the first group always fits";
      } else {
        EXPECT_GE(v[i], 0) << "pickup " << i << " placed off the border";
        EXPECT_LT(v[i], t.nBorderVertices());
      }
    }
    // Nothing unplaced is drawn.
    auto& dev = engine::renderDevice();
    dev.resetCounters();
    game_.heroNode = engine::Node::create();
    t.setOffsetX(0);
    const uint64_t before = dev.drawCalls();
    t.draw(dev);
    // The band's opaque body and its translucent top edge, then one draw per
    // run of shown pickups of one picture (fresh gold coins all show frame 1).
    int runs = 0, last = Coin::kNone;
    for (auto& c : coins) {
      if (c->coinType() == Coin::kNone || !c->m_fFlag()) continue;
      runs += c->coinType() != last;
      last = c->coinType();
    }
    EXPECT_EQ(dev.drawCalls() - before, static_cast<uint64_t>(runs) + (t.nHillVertices() > 0 ? 2 : 0));
  }
  EXPECT_GT(unplaced, 0);
}

TEST_F(TerrainTest, CameraPlacesTheNodeAndBuildsTheVisibleStrip) {
  loadWorld(worldText(forty, zigzag));
  Terrain& t = build();
  t.setOffsetX(1000);
  EXPECT_EQ(t.getPosition(), engine::Vec2(-940, 0));
  // Key points stand every 300 from -500: left edge 940 → from key point 4 (700),
  // right edge 1420 → to key point 7 (1600).
  EXPECT_EQ(t.fromKeyPointI(), 4);
  EXPECT_EQ(t.toKeyPointI(), 7);
  EXPECT_EQ(t.nHillVertices(), 3 * 80);  // 20 steps of 4 vertices per span
  const auto& v = t.hillVertices();
  const auto& tc = t.hillTexCoords();
  const float T = 512;
  EXPECT_EQ(v[0], engine::Vec2(700, 100));  // key point 4: top of the first step
  EXPECT_EQ(v[2], engine::Vec2(700, 100 - T));
  EXPECT_EQ(tc[0], engine::Vec2(700 / T, 0));
  EXPECT_EQ(tc[2], engine::Vec2(700 / T, 1));
  EXPECT_FLOAT_EQ(v[1].x, 715);
  EXPECT_FLOAT_EQ(v[3].y, v[1].y - T);

  // Zoomed out to 0.5 the visible range is offset - 120 .. offset + 840.
  t.setScale(0.5f);
  t.setOffsetX(2000);
  EXPECT_EQ(t.getPosition(), engine::Vec2(60 - 1000, 0));
  EXPECT_LT(t.getHillKeyPoint(t.fromKeyPointI()).x, 2000 - 120);
  EXPECT_GE(t.getHillKeyPoint(t.fromKeyPointI() + 1).x, 2000 - 120);
  EXPECT_GE(t.getHillKeyPoint(t.toKeyPointI()).x, 2000 + 840);
  EXPECT_LT(t.getHillKeyPoint(t.toKeyPointI() - 1).x, 2000 + 840);

  // The same x again does nothing (the node stays where the old scale put it) ...
  t.setScale(1);
  t.setOffsetX(2000);
  EXPECT_EQ(t.getPosition().x, 60 - 1000);
  // ... until the hills are rebuilt.
  t.resetTerrain();
  t.setOffsetX(2000);
  EXPECT_EQ(t.getPosition().x, 60 - 2000);
  EXPECT_EQ(t.fromKeyPointI(), 8);  // 1900, the last key point left of 1940

  // So far out that the spans need more than the strip holds.
  t.setScale(0.02f);
  t.setOffsetX(3000);
  EXPECT_EQ(t.nHillVertices(), Terrain::kMaxHillVertices - 1);
}

TEST_F(TerrainTest, OnePointHillsAndMissingLevelsStayHarmless) {
  // Hills of one point.
  std::string s = "<world>";
  for (int l = 1; l <= 20; ++l)
    s += "<Level number=\"" + std::to_string(l) + "\"><Hills><Hill y=\"5\"/></Hills></Level>";
  loadWorld(s + "</world>");
  Terrain& t = build();
  EXPECT_EQ(t.nBorderVertices(), 1);
  t.setOffsetX(100);
  EXPECT_EQ(t.nHillVertices(), 0);
  EXPECT_EQ(t.continentStartIslandEndPos(), t.getHillKeyPoint(0)) << "the last point when there are fewer than six";

  // A level the reader does not have: no hills, no ground, and an end that is never reached.
  game_.level = 25;
  t.resetTerrain();
  EXPECT_EQ(t.nHillKeyPoints(), 0);
  EXPECT_EQ(world_->GetBodyCount(), 0);
  EXPECT_TRUE(logged("level 25 gives no ground"));
  EXPECT_GT(t.continentStartIslandEndPos().x, 1e30f);
  for (auto& c : CoinManager::sharedCoinManager().coinArray()) EXPECT_EQ(c->coinType(), Coin::kNone);
  t.setOffsetX(50);
  t.draw(engine::renderDevice());
}

TEST_F(TerrainTest, PickupsAreShownWithin2048PointsOfTheHero) {
  loadWorld(worldText(forty, zigzag));
  Terrain& t = build();
  game_.heroNode = engine::Node::create();
  game_.heroNode->setPosition(1000, 0);
  auto& coins = CoinManager::sharedCoinManager().coinArray();
  struct Case {
    float x;
    bool shown;
  };
  const std::vector<Case> cases{{3048, true}, {3048.5f, false}, {-1048, true}, {-1048.5f, false}, {1000, true}};
  for (size_t i = 0; i < cases.size(); ++i) {
    coins[i]->setCoinType(Coin::kGold);
    coins[i]->setPulledPosition(cases[i].x, 0);
  }
  t.draw(engine::renderDevice());
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(coins[i]->m_fFlag(), cases[i].shown) << cases[i].x;
}

TEST_F(TerrainTest, HillColourByWorldAndPictureOfTheStoredWorld) {
  struct Case {
    int index;
    engine::Color4F color;
  };
  for (const Case& c : std::vector<Case>{{0, {1, 1, 1, 1}},
                                         {1, {238 / 255.f, 207 / 255.f, 161 / 255.f, 1}},
                                         {2, {250 / 255.f, 250 / 255.f, 250 / 255.f, 1}},
                                         {5, {1, 1, 1, 1}}}) {
    Terrain::setTerrainColorIndex(c.index);
    EXPECT_EQ(Terrain().generateColor(), c.color) << c.index;
  }
  // Out of the table: white, and said so.
  Terrain::setTerrainColorIndex(-1);
  EXPECT_EQ(Terrain().generateColor(), (engine::Color4F{1, 1, 1, 1}));
  EXPECT_TRUE(logged("no hill colour for index -1"));

  // A stored world outside 1..6 falls back to the world being played, and
  // to the first world when that is out of range too.
  loadWorld(worldText(forty, zigzag));
  const struct {
    int stored, colorIndex, picture;
  } worlds[] = {{2, 3, 2}, {6, 0, 6}, {0, 3, 4}, {7, 5, 6}, {0, 9, 1}, {-1, -1, 1}};
  for (const auto& w : worlds) {
    SCOPED_TRACE("stored " + std::to_string(w.stored) + ", colour index " + std::to_string(w.colorIndex));
    Terrain::setTerrainColorIndex(w.colorIndex);
    AppSettings::setStage(w.stored);
    platform::clearLog();
    EXPECT_EQ(build().pictureWorld(), w.picture);
    const bool outside = w.stored < 1 || w.stored > 6;
    EXPECT_EQ(logged("using world " + std::to_string(w.picture) + "'s hill picture"), outside);
  }
}

}  // namespace

namespace {

float area(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c) {
  return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
}

// Triangles of interleaved x, y, u, v as points.
std::vector<engine::Vec2> corners(const std::vector<float>& xyuv) {
  std::vector<engine::Vec2> out;
  for (size_t i = 0; i + 3 < xyuv.size(); i += 4) out.push_back({xyuv[i], xyuv[i + 1]});
  return out;
}

float totalArea(const std::vector<engine::Vec2>& tri) {
  float sum = 0;
  for (size_t i = 0; i + 2 < tri.size(); i += 3) sum += area(tri[i], tri[i + 1], tri[i + 2]);
  return sum;
}

double side(engine::Vec2 a, engine::Vec2 b, engine::Vec2 p) {
  return (static_cast<double>(b.x) - a.x) * (static_cast<double>(p.y) - a.y) -
         (static_cast<double>(p.x) - a.x) * (static_cast<double>(b.y) - a.y);
}

// How many of the triangles hold p strictly inside.
int containing(const std::vector<engine::Vec2>& tri, engine::Vec2 p) {
  int n = 0;
  for (size_t i = 0; i + 2 < tri.size(); i += 3) {
    const double s0 = side(tri[i], tri[i + 1], p), s1 = side(tri[i + 1], tri[i + 2], p),
                 s2 = side(tri[i + 2], tri[i], p);
    n += (s0 > 0 && s1 > 0 && s2 > 0) || (s0 < 0 && s1 < 0 && s2 < 0);
  }
  return n;
}

}  // namespace

TEST_F(TerrainTest, TheBandsBodyIsDrawnInWidePiecesUnderItsTopLineBlendedTwice) {
  loadWorld(worldText(forty, zigzag));
  Terrain& t = build();
  t.setOffsetX(1000);
  ASSERT_EQ(t.nHillVertices(), 240);
  const float T = 512, d = Terrain::kEdgeDepth;
  const float width = t.hillVertices()[237].x - t.hillVertices()[0].x;
  // Above the line twice, as the strip always drew it, but for the first and the last half step.
  EXPECT_NEAR(totalArea(corners(t.edgeTriangles())), (2 * width - Terrain::kBorderStep) * d, width * d * 1e-3);
  const auto& body = t.bodyTriangles();
  const auto& edge = t.edgeTriangles();
  for (size_t i = 3; i < body.size(); i += 4) EXPECT_GE(body[i], d / T - 1e-6f);
  for (size_t i = 3; i < edge.size(); i += 4) EXPECT_LE(edge[i], d / T + 1e-6f);

  // The hill line, step by step.
  const auto& steps = t.backdropSteps();
  ASSERT_EQ(steps.size(), 60u);
  auto line = [&](float x) {
    for (const auto& s : steps)
      if (x >= s.topP.x && x <= s.topQ.x)
        return s.topP.y + (s.topQ.y - s.topP.y) * (x - s.topP.x) / (s.topQ.x - s.topP.x);
    return NAN;
  };
  // The picture in the body strays from the line's shape by the tolerance at most.
  for (size_t i = 0; i + 3 < body.size(); i += 4) {
    const float x = body[i], y = body[i + 1], v = body[i + 3];
    EXPECT_NEAR(v * T, line(x) - y, Terrain::kBodyTolerance + 1e-2f) << "at " << x << ", " << y;
  }
  // Every point under the top edge is in the body, none above it.
  const auto tri = corners(body);
  int checked = 0;
  for (float x = steps.front().topP.x + 0.37f; x < steps.back().topQ.x; x += 3.1f) {
    const float top = line(x);
    for (float depth : {d - 0.2f, d + 0.2f, d + 0.7f, d + 1.3f, d + 3.f, 50.f, T / 2, T - 2, T - 0.2f}) {
      const bool inBody = containing(tri, {x, top - depth}) > 0;
      ASSERT_EQ(inBody, depth > d) << x << ", depth " << depth;
      ++checked;
    }
  }
  EXPECT_GT(checked, 1000);
  // Where the line runs straight the pieces span many steps: fewer pieces than steps.
  int tall = 0;
  for (size_t i = 0; i + 2 < tri.size(); i += 3)
    tall += std::max({tri[i].y, tri[i + 1].y, tri[i + 2].y}) - std::min({tri[i].y, tri[i + 1].y, tri[i + 2].y}) > T / 2;
  EXPECT_LT(tall / 2, static_cast<int>(steps.size()) * 2 / 3) << "two triangles a piece";
  EXPECT_GT(tall, 0);
}

// The cut for drawing follows the camera: after a scroll it is the cut of
// the strip as it stands, not of the strip it was first made from.
TEST_F(TerrainTest, TheDrawnCutFollowsTheStripAcrossAScroll) {
  loadWorld(worldText(forty, zigzag));
  Terrain& t = build();
  t.setOffsetX(1000);
  const std::vector<float> before = t.bodyTriangles();
  const size_t stepsBefore = t.backdropSteps().size();
  t.setOffsetX(2600);
  ASSERT_FALSE(t.bodyTriangles().empty());
  EXPECT_NE(t.bodyTriangles(), before);
  // Every corner lies within the strip as it now stands.
  const float left = t.hillVertices()[0].x, right = t.hillVertices()[static_cast<size_t>(t.nHillVertices() - 1)].x;
  for (engine::Vec2 p : corners(t.bodyTriangles())) {
    EXPECT_GE(p.x, left - 1e-3f);
    EXPECT_LE(p.x, right + 1e-3f);
  }
  EXPECT_EQ(t.backdropSteps().size() * 4, static_cast<size_t>(t.nHillVertices()));
  EXPECT_GT(stepsBefore, 0u);
}

TEST_F(TerrainTest, TheSkyFillsExactlyWhatTheBandsBodyLeavesUncovered) {
  loadWorld(worldText(forty, zigzag));
  Terrain& t = build();
  t.setOffsetX(1000);
  const auto& steps = t.backdropSteps();
  ASSERT_EQ(steps.size(), 60u);
  const auto body = corners(t.bodyTriangles());
  // A gap where the strip skipped a short span: sky over its whole height.
  std::vector<HillBackdrop::Step> gapped(steps.begin(), steps.begin() + 10);
  gapped.insert(gapped.end(), steps.begin() + 12, steps.end());
  const float left = steps.front().topP.x, right = steps.back().topQ.x;
  struct Case {
    const char* what;
    const std::vector<HillBackdrop::Step>* steps;
    float x0, x1, y0, y1;
  } cases[] = {
      {"inside the band, reaching below it", &steps, left + 7, right - 9, -700, 400},
      {"wider than the band", &steps, left - 50, right + 40, -300, 350},
      {"a gap between steps", &gapped, left, right, -450, 300},
      {"above the hills only", &steps, left, right, 250, 400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<engine::Vec2> sky;
    HillBackdrop::uncovered(*c.steps, c.x0, c.x1, c.y0, c.y1, sky);
    ASSERT_FALSE(sky.empty());
    int checked = 0;
    for (float y = c.y0 + 0.37f; y < c.y1; y += 13.1f)
      for (float x = c.x0 + 0.53f; x < c.x1; x += 7.3f) {
        const int inSky = containing(sky, {x, y}), inBody = containing(body, {x, y});
        const bool gap = c.steps == &gapped && x > steps[9].topQ.x && x < steps[12].topP.x;
        // The sky stays inside its rectangle, never under the body, and leaves no hole.
        if (gap) {
          EXPECT_EQ(inSky, 1) << x << ", " << y;
        } else {
          ASSERT_EQ(inSky + (inBody > 0 ? 1 : 0), 1) << x << ", " << y;
        }
        ++checked;
      }
    EXPECT_GT(checked, 100);
    // Above the body's highest point in view the sky is one rectangle, not a column a step.
    float roof = c.y0;
    for (const auto& s : *c.steps)
      if (s.topQ.x > c.x0 && s.topP.x < c.x1) roof = std::max({roof, s.cutP.y, s.cutMid.y, s.cutQ.y});
    int above = 0;
    for (size_t i = 0; i + 2 < sky.size(); i += 3)
      above += std::max({sky[i].y, sky[i + 1].y, sky[i + 2].y}) > roof + 1e-3f;
    EXPECT_EQ(above, roof < c.y1 ? 2 : 0);
  }
  // No band at all: the whole rectangle.
  std::vector<engine::Vec2> whole;
  HillBackdrop::uncovered({}, 0, 100, 0, 50, whole);
  EXPECT_FLOAT_EQ(totalArea(whole), 5000);
}

TEST_F(TerrainTest, TheHillsDrawTheSkyWhileTheyStandInFrontOfIt) {
  loadWorld(worldText(forty, zigzag));
  Terrain& t = build();
  Sky::setBackgroundImage("", 1);
  auto sky = Sky::skyWithTextureSize(1024);
  ASSERT_NE(sky, nullptr);
  game_.heroNode = engine::Node::create();
  t.setOffsetX(1000);
  auto& dev = engine::renderDevice();

  auto drawsOf = [&](engine::Node& n, bool visitIt) {
    dev.resetCounters();
    if (visitIt) n.visit(dev);
    else n.draw(dev);
    return dev.drawCalls();
  };
  const uint64_t alone = drawsOf(t, false);
  EXPECT_EQ(drawsOf(*sky, true), 1u);

  t.setBackdrop(sky);
  EXPECT_TRUE(sky->isDrawnByHills());
  EXPECT_EQ(drawsOf(*sky, true), 0u) << "the sky's own visit draws nothing";
  EXPECT_EQ(drawsOf(t, false), alone + 1) << "the hills draw it, cut";
  sky->setVisible(false);
  EXPECT_EQ(drawsOf(t, false), alone);

  // Without the hills the sky draws itself again.
  sky->setVisible(true);
  terrain_.reset();
  EXPECT_FALSE(sky->isDrawnByHills());
  EXPECT_EQ(drawsOf(*sky, true), 1u);
}
