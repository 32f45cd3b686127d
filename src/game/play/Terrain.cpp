#include "play/Terrain.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/ContentScale.h"
#include "engine/Director.h"
#include "engine/RenderDevice.h"
#include "kit/AppSettings.h"
#include "kit/ResourceManager.h"
#include "platform/Assert.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "play/CoinManager.h"
#include "play/DataManager.h"
#include "play/Sky.h"

namespace {

int g_terrainColorIndex = 0;

// Hill tint per world, multiplied under the world's hill picture.
constexpr uint8_t aryColor[6][3] = {
    {255, 255, 255}, {238, 207, 161}, {250, 250, 250}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255},
};

// The cosine-eased point j of s steps from (x0, y0) to (x1, y1); the hills'
// border and the drawn strip share it.
engine::Vec2 easedPoint(float x0, float y0, float x1, float y1, int s, int j) {
  const float step = (x1 - x0) / static_cast<float>(s);
  const float angle = static_cast<float>(M_PI / s);
  return {x0 + step * static_cast<float>(j), (y0 + y1) / 2 + (y0 - y1) / 2 * std::cos(angle * static_cast<float>(j))};
}

static_assert(sizeof(engine::Vec2) == 2 * sizeof(float), "the strip is handed over as packed floats");

int stepsOf(float d) { return static_cast<int>(std::floor(d / Terrain::kBorderStep)); }

}  // namespace

void Terrain::setTerrainColorIndex(int index) { g_terrainColorIndex = index; }
int Terrain::terrainColorIndex() { return g_terrainColorIndex; }

std::shared_ptr<Terrain> Terrain::terrainWithWorld(b2World* world, Game* parent) {
  auto terrain = std::make_shared<Terrain>();
  if (!terrain->initWithWorld(world, parent)) return nullptr;
  return terrain;
}

Terrain::Terrain() = default;

// The ground body belongs to the world, which the play layer may already
// have freed by now: only the pool goes with the hills.
Terrain::~Terrain() {
  if (auto sky = backdrop_.lock()) sky->setDrawnByHills(false);
  CoinManager::releaseCoinManager();
}

void Terrain::setBackdrop(const std::shared_ptr<Sky>& sky) {
  if (auto old = backdrop_.lock()) old->setDrawnByHills(false);
  backdrop_ = sky;
  if (sky) sky->setDrawnByHills(true);
}

bool Terrain::initWithWorld(b2World* world, Game* parent) {
  // Only the play layer makes the hills, and it passes itself.
  QUIMBLE_ASSERT(parent, "hills made without a play layer");
  if (!parent) {
    platform::logError("Terrain: made without a play layer");
    return false;
  }
  _game = parent;
  world_ = world;
  const engine::Size win = engine::Director::sharedDirector().getWinSize();
  const bool pad = platform::Device::current().isPad();
  screenW_ = static_cast<int>(win.width);
  screenH_ = static_cast<int>(pad ? win.height * 0.5f : win.height);
  textureSize_ = pad ? 1024 : 512;
  _renderTexture = engine::RenderTexture::create(textureSize_, textureSize_);
  _stripes = generateStripesSprite();
  CoinManager::sharedCoinManager().reset();
  _islandCount = 1;
  level_ = _game->getCurrentLevel();
  choosePath();
  generateHillKeyPoints();
  generateBorderVertices();
  createBox2DBody();
  setOffsetX(0);
  firstTime_ = true;
  return true;
}

void Terrain::choosePath() {
  if (_game->isInMultiplayer()) {
    GenerateRandomPath();
    return;
  }
  currentPath_ = DataManager::sharedManager().GetObjectAtIndexOfPathsArray(level_ - 1);
  if (!currentPath_) {
    platform::logError("Terrain: level " + std::to_string(level_) + " has no hill path; the hills stay empty");
    currentPath_ = std::make_shared<Path>();
  }
}

void Terrain::GenerateRandomPath() {
  auto path = std::make_shared<Path>();
  auto& random = platform::Random::shared();
  for (int i = 0; i < 100; ++i) {
    const float y = i < 4 ? 157.f : static_cast<float>(random.next() % 400);
    path->addPoint(PathPoint(static_cast<float>(200 * i - 300), y));
  }
  currentPath_ = std::move(path);
}

void Terrain::generateHillKeyPoints() {
  hillKeyPoints_.clear();
  if (!currentPath_) return;
  const bool pad = platform::Device::current().isPad();
  hillKeyPoints_.reserve(currentPath_->points().size());
  for (const PathPoint& p : currentPath_->points()) {
    if (pad) hillKeyPoints_.emplace_back(static_cast<float>(p.x * 2.13 + _offsetX), static_cast<float>(p.y * 2.4));
    else hillKeyPoints_.emplace_back(p.x + _offsetX, p.y);
  }
}

void Terrain::generateBorderVertices() {
  borderVertices_.clear();
  if (hillKeyPoints_.empty()) return;
  float a = hillKeyPoints_[0].x, b = hillKeyPoints_[0].y;
  for (const PathPoint& k : hillKeyPoints_) {
    const float c = k.x, e = k.y;
    const int s = stepsOf(c - a);
    borderVertices_.emplace_back(a, b);
    for (int j = 1; j <= s; ++j) borderVertices_.push_back(easedPoint(a, b, c, e, s, j));
    a = c;
    b = e;
  }
}

void Terrain::createBox2DBody() {
  platform::logInfo("Create box2d body");
  if (world_ && body_) world_->DestroyBody(body_);
  body_ = nullptr;
  groundLoop_.clear();

  // The outline: the hill line, a drop to 10 m below the origin at the end,
  // a bottom running far left, and back up to the start.
  std::vector<engine::Vec2> outline;
  outline.reserve(borderVertices_.size() + 2);
  for (const auto& v : borderVertices_) outline.emplace_back(v.x / kPointsPerMeter, v.y / kPointsPerMeter);
  if (!borderVertices_.empty()) {
    outline.emplace_back(borderVertices_.back().x / kPointsPerMeter, -10.f);
    outline.emplace_back(static_cast<float>(-(screenW_ / 4)), -10.f);
  }
  // Box2D refuses neighbours closer than its linear slop: the repeated key
  // points of the border go from the loop (the border keeps them, pickups
  // are placed by border index).
  const float slop2 = b2_linearSlop * b2_linearSlop;
  auto tooClose = [&](engine::Vec2 p, engine::Vec2 q) { return (p - q).lengthSquared() <= slop2; };
  for (const auto& v : outline)
    if (groundLoop_.empty() || !tooClose(groundLoop_.back(), v)) groundLoop_.push_back(v);
  while (groundLoop_.size() > 1 && tooClose(groundLoop_.back(), groundLoop_.front())) groundLoop_.pop_back();

  if (world_ && groundLoop_.size() >= 3) {
    b2BodyDef def;
    body_ = world_->CreateBody(&def);
    // Chain edges collide on their right-hand side only: the loop runs
    // counter-clockwise (the hill line right to left) so the solid side is
    // below the hills and a body above rests on them.
    std::vector<b2Vec2> ccw;
    ccw.reserve(groundLoop_.size());
    for (auto it = groundLoop_.rbegin(); it != groundLoop_.rend(); ++it) ccw.emplace_back(it->x, it->y);
    b2ChainShape loop;
    loop.CreateLoop(ccw.data(), static_cast<int32>(ccw.size()));
    body_->CreateFixture(&loop, 0.0f);
  } else if (world_) {
    platform::logError("Terrain: level " + std::to_string(level_) + " gives no ground (" +
                       std::to_string(groundLoop_.size()) + " outline points)");
  }

  // Pickups: kinds first, since a pickup's height rule depends on its kind.
  CoinManager& pool = CoinManager::sharedCoinManager();
  pool.generateCoins();
  const bool pad = platform::Device::current().isPad();
  const int first = pad ? 100 : 60, spacing = pad ? 5 : 3;
  const float lift = pad ? 40.f : 20.f;
  const auto& coins = pool.coinArray();
  auto& random = platform::Random::shared();
  int cursor = 0;
  for (int g = 0; g < CoinManager::maxCoinCount() / 10; ++g) {
    const int r = static_cast<int>(random.next() % 80);
    for (int k = 0; k < 10; ++k) {
      const int index = 10 * g + k;
      const int v = first + spacing * (cursor + r + k);
      if (v < nBorderVertices()) {
        pool.setCoinPosition(index, borderVertices_[static_cast<size_t>(v)].x,
                             borderVertices_[static_cast<size_t>(v)].y + lift);
      } else if (index < static_cast<int>(coins.size())) {
        // Past the end of these hills: the pickup is not laid out at all.
        coins[static_cast<size_t>(index)]->setCoinType(Coin::kNone);
        coins[static_cast<size_t>(index)]->setM_fFlag(false);
      }
    }
    cursor += r + 10;
  }
}

void Terrain::resetTerrain() {
  level_ = _game->getCurrentLevel();
  choosePath();
  setOffsetX(0);
  _islandCount = 1;
  firstTime_ = true;
  if (world_ && body_) world_->DestroyBody(body_);
  body_ = nullptr;
  generateHillKeyPoints();
  generateBorderVertices();
  createBox2DBody();
  reset();
  _game->StartNewIsland(_islandCount);
}

void Terrain::generateNewIsland() {
  generateHillKeyPoints();
  generateBorderVertices();
  reset();
  createBox2DBody();
}

PathPoint Terrain::continentStartIslandEndPos() const {
  const int n = nHillKeyPoints();
  if (n == 0) return PathPoint(std::numeric_limits<float>::max(), 0);
  return hillKeyPoints_[static_cast<size_t>(n >= 6 ? n - 6 : n - 1)];
}

PathPoint Terrain::getHillKeyPoint(int index) const {
  if (index < 0 || index >= nHillKeyPoints()) {
    platform::logError("Terrain: no key point " + std::to_string(index));
    return {};
  }
  return hillKeyPoints_[static_cast<size_t>(index)];
}

bool Terrain::existBetweenValley(int a, int b, float x) const {
  if (a < 0 || b < 0 || a >= nHillKeyPoints() || b >= nHillKeyPoints()) return false;
  return hillKeyPoints_[static_cast<size_t>(a)].x <= x && x <= hillKeyPoints_[static_cast<size_t>(b)].x;
}

std::string Terrain::number2cstring(float value, bool toInt) {
  char buf[64];
  if (toInt) std::snprintf(buf, sizeof buf, "%d", static_cast<int>(value));
  else std::snprintf(buf, sizeof buf, "%f", static_cast<double>(value));
  return buf;
}

// --- camera and drawing ---

void Terrain::setOffsetX(float x) {
  if (x == _offsetX && !firstTime_) return;
  firstTime_ = false;
  _offsetX = x;
  setPosition(static_cast<float>(screenW_ / 8) - x * getScale(), _offsetY);
  resetHillVertices();
}

void Terrain::addStripVertex(engine::Vec2 position, engine::Vec2 texCoord) {
  hillVertices_[static_cast<size_t>(nHillVertices_)] = position;
  hillTexCoords_[static_cast<size_t>(nHillVertices_)] = texCoord;
  nHillVertices_ = std::min(nHillVertices_ + 1, kMaxHillVertices - 1);
}

void Terrain::resetHillVertices() {
  prevFromKeyPointI_ = -1;
  prevToKeyPointI_ = -1;
  nHillVertices_ = 0;
  drawTriangles_.stale = true;
  const int n = nHillKeyPoints();
  if (n == 0) return;
  const float scale = getScale();
  const float left = _offsetX - static_cast<float>(screenW_ / 8) / scale;
  const float right = _offsetX + static_cast<float>(screenW_ * 7 / 8) / scale;
  fromKeyPointI_ = std::min(fromKeyPointI_, n - 1);
  toKeyPointI_ = std::min(toKeyPointI_, n - 1);
  while (fromKeyPointI_ + 1 < n && hillKeyPoints_[static_cast<size_t>(fromKeyPointI_ + 1)].x < left) ++fromKeyPointI_;
  while (toKeyPointI_ < n - 1 && hillKeyPoints_[static_cast<size_t>(toKeyPointI_)].x < right) ++toKeyPointI_;

  const float T = static_cast<float>(textureSize_);
  float x0 = hillKeyPoints_[static_cast<size_t>(fromKeyPointI_)].x;
  float y0 = hillKeyPoints_[static_cast<size_t>(fromKeyPointI_)].y;
  for (int i = fromKeyPointI_ + 1; i <= toKeyPointI_; ++i) {
    const float x1 = hillKeyPoints_[static_cast<size_t>(i)].x, y1 = hillKeyPoints_[static_cast<size_t>(i)].y;
    const int s = stepsOf(x1 - x0);
    if (s > 0) {
      engine::Vec2 p(x0, y0);
      for (int j = 1; j <= s; ++j) {
        const engine::Vec2 q = easedPoint(x0, y0, x1, y1, s, j);
        for (int k = 0; k < 2; ++k) {
          const float depth = static_cast<float>(k) * T;
          addStripVertex({p.x, p.y - depth}, {p.x / T, static_cast<float>(k)});
          addStripVertex({q.x, q.y - depth}, {q.x / T, static_cast<float>(k)});
        }
        p = q;
      }
    }
    x0 = x1;
    y0 = y1;
  }
  prevFromKeyPointI_ = fromKeyPointI_;
  prevToKeyPointI_ = toKeyPointI_;
}

namespace {
struct StripPoint {
  engine::Vec2 pos, tex;
};

// The point where the edge from a to b crosses texture row t. Always worked
// from the end nearer the hill line, so two triangles sharing the edge get
// the very same point and no pixel is left out or filled twice.
StripPoint crossing(StripPoint a, StripPoint b, float t) {
  if (a.tex.y > b.tex.y) std::swap(a, b);
  const float f = (t - a.tex.y) / (b.tex.y - a.tex.y);
  return {{a.pos.x + (b.pos.x - a.pos.x) * f, a.pos.y + (b.pos.y - a.pos.y) * f},
          {a.tex.x + (b.tex.x - a.tex.x) * f, t}};
}

void emit(std::vector<float>& out, const StripPoint& p) { out.insert(out.end(), {p.pos.x, p.pos.y, p.tex.x, p.tex.y}); }

// The part of the triangle on one side of texture row t, as triangles.
void clipTriangle(const StripPoint (&tri)[3], float t, bool above, std::vector<float>& out) {
  StripPoint poly[4];
  int n = 0;
  for (int i = 0; i < 3; ++i) {
    const StripPoint& a = tri[i];
    const StripPoint& b = tri[(i + 1) % 3];
    const bool aIn = above ? a.tex.y <= t : a.tex.y >= t;
    const bool bIn = above ? b.tex.y <= t : b.tex.y >= t;
    if (aIn) poly[n++] = a;
    if (aIn != bIn && a.tex.y != t && b.tex.y != t) poly[n++] = crossing(a, b, t);
  }
  for (int i = 1; i + 1 < n; ++i) {
    emit(out, poly[0]);
    emit(out, poly[i]);
    emit(out, poly[i + 1]);
  }
}
}  // namespace

const Terrain::DrawTriangles& Terrain::drawTriangles() const {
  if (drawTriangles_.stale) {
    buildDrawTriangles(drawTriangles_);
    drawTriangles_.stale = false;
  }
  return drawTriangles_;
}

void Terrain::buildDrawTriangles(DrawTriangles& out) const {
  out.body.clear();
  out.edge.clear();
  buildBackdropSteps(out);
  const bool wide = buildWideBody(out);
  const float edge = kEdgeDepth / static_cast<float>(textureSize_);
  size_t previousEdgeStart = 0, previousEdgeEnd = 0;
  for (int i = 0; i + 2 < nHillVertices_; ++i) {
    // The strip's four vertices a step (top start, top end, bottom start,
    // bottom end) cover each half of the step twice in a row; a window that
    // repeats the one before adds no pixel to the opaque body, but it does
    // blend the translucent edge once more, as the strip always has.
    if (i > 0 && hillVertices_[static_cast<size_t>(i + 2)] == hillVertices_[static_cast<size_t>(i - 1)]) {
      for (size_t k = previousEdgeStart; k < previousEdgeEnd; ++k) out.edge.push_back(out.edge[k]);
      previousEdgeStart = previousEdgeEnd = out.edge.size();
      continue;
    }
    StripPoint tri[3];
    for (int k = 0; k < 3; ++k)
      tri[k] = {hillVertices_[static_cast<size_t>(i + k)], hillTexCoords_[static_cast<size_t>(i + k)]};
    previousEdgeStart = out.edge.size();
    clipTriangle(tri, edge, true, out.edge);
    previousEdgeEnd = out.edge.size();
    // Wide pieces stand for each step's own two triangles; what joins two
    // steps that do not touch is drawn as it always was.
    const size_t k = static_cast<size_t>(i / 4) * 4;
    const bool joint = i % 4 >= 2 && k + 4 < static_cast<size_t>(nHillVertices_) &&
                       !(hillVertices_[k + 1] == hillVertices_[k + 4]);
    if (!wide || joint) clipTriangle(tri, edge, false, out.body);
  }
}

namespace {
// The part of the triangle between texture rows t0 and t1 (t0 < t1).
// `below` is scratch space, kept by the caller: this runs for every step of
// every frame.
void clipBetween(const StripPoint (&tri)[3], float t0, float t1, std::vector<float>& below, std::vector<float>& out) {
  below.clear();
  clipTriangle(tri, t0, false, below);
  for (size_t i = 0; i + 11 < below.size(); i += 12) {
    StripPoint part[3];
    for (int k = 0; k < 3; ++k) {
      const float* v = &below[i + static_cast<size_t>(k) * 4];
      part[k] = {{v[0], v[1]}, {v[2], v[3]}};
    }
    clipTriangle(part, t1, true, out);
  }
}
}  // namespace

bool Terrain::buildWideBody(DrawTriangles& out) const {
  out.skySteps.clear();
  if (out.steps.empty()) return false;
  const float T = static_cast<float>(textureSize_);
  const float tol = kBodyTolerance;
  // The wide pieces reach from `inner` below the hill line to `inner` above
  // the band's bottom; each stays within `tol` of the step-by-step shape,
  // so thin strips of the exact shape, `outer` deep, under the top edge
  // and over the bottom overlap them: no pixel between is left out.
  const float inner = kEdgeDepth + tol + 0.25f, outer = inner + tol + 0.25f;
  using engine::Vec2;
  auto addPiece = [&](Vec2 p, Vec2 q) {
    const StripPoint a{{p.x, p.y - inner}, {p.x / T, inner / T}}, b{{q.x, q.y - inner}, {q.x / T, inner / T}};
    const StripPoint c{{p.x, p.y - T + inner}, {p.x / T, 1 - inner / T}},
        d{{q.x, q.y - T + inner}, {q.x / T, 1 - inner / T}};
    for (const StripPoint* v : {&a, &b, &c, &b, &d, &c}) emit(out.body, *v);
  };
  // Runs of touching steps, each cut greedily into the widest pieces whose
  // chord stays within tol of every hill-line vertex it passes.
  const size_t n = out.steps.size();
  size_t start = 0;
  while (start < n) {
    size_t end = start;  // the piece covers steps start..end
    while (end + 1 < n && out.steps[end + 1].topP == out.steps[end].topQ) {
      const Vec2 p = out.steps[start].topP, q = out.steps[end + 1].topQ;
      bool straight = true;
      for (size_t k = start; k <= end && straight; ++k) {
        const Vec2 v = out.steps[k].topQ;
        const float onChord = p.y + (q.y - p.y) * ((v.x - p.x) / (q.x - p.x));
        straight = std::fabs(onChord - v.y) <= tol;
      }
      if (!straight) break;
      ++end;
    }
    const HillBackdrop::Step& first = out.steps[start];
    const HillBackdrop::Step& last = out.steps[end];
    addPiece(first.topP, last.topQ);
    // The sky down to tol below the chord of the body's top edge, and up
    // to tol above the chord of the band's bottom: both inside the body.
    const Vec2 cutP{first.topP.x, first.topP.y - kEdgeDepth - tol}, cutQ{last.topQ.x, last.topQ.y - kEdgeDepth - tol};
    const Vec2 bottomP{first.bottomP.x, first.bottomP.y + tol}, bottomQ{last.bottomQ.x, last.bottomQ.y + tol};
    out.skySteps.push_back({first.topP, last.topQ, cutP, (cutP + cutQ) * 0.5f, cutQ, bottomP, bottomQ});
    start = end + 1;
  }
  // The exact shape under the top edge and over the bottom, drawn after the
  // pieces so that where they overlap the exact picture shows.
  std::vector<float> scratch;
  for (size_t i = 0; i < n; ++i) {
    const int v = static_cast<int>(i) * 4;
    const StripPoint pts[4] = {{hillVertices_[static_cast<size_t>(v)], hillTexCoords_[static_cast<size_t>(v)]},
                               {hillVertices_[static_cast<size_t>(v + 1)], hillTexCoords_[static_cast<size_t>(v + 1)]},
                               {hillVertices_[static_cast<size_t>(v + 2)], hillTexCoords_[static_cast<size_t>(v + 2)]},
                               {hillVertices_[static_cast<size_t>(v + 3)], hillTexCoords_[static_cast<size_t>(v + 3)]}};
    const StripPoint first[3] = {pts[0], pts[1], pts[2]}, second[3] = {pts[1], pts[2], pts[3]};
    for (const auto* tri : {&first, &second}) {
      clipBetween(*tri, kEdgeDepth / T, outer / T, scratch, out.body);
      clipBetween(*tri, 1 - outer / T, 1, scratch, out.body);
    }
  }
  return true;
}

void Terrain::buildBackdropSteps(DrawTriangles& out) const {
  out.steps.clear();
  const int n = nHillVertices_;
  if (n == 0 || n % 4 != 0) return;
  const float edge = kEdgeDepth / static_cast<float>(textureSize_);
  auto at = [&](int i) {
    return StripPoint{hillVertices_[static_cast<size_t>(i)], hillTexCoords_[static_cast<size_t>(i)]};
  };
  for (int i = 0; i < n; i += 4) {
    const StripPoint a = at(i), b = at(i + 1), c = at(i + 2), d = at(i + 3);
    const bool column = a.pos.x == c.pos.x && b.pos.x == d.pos.x && a.pos.x < b.pos.x && a.tex.y == 0 && b.tex.y == 0 &&
                        c.tex.y == 1 && d.tex.y == 1;
    const bool ordered = out.steps.empty() || a.pos.x >= out.steps.back().topP.x;
    if (!column || !ordered) {
      // Not a run of steps (a full strip): the sky is drawn whole.
      out.steps.clear();
      return;
    }
    // The same crossings the body's triangles were cut at.
    out.steps.push_back(
        {a.pos, b.pos, crossing(a, c, edge).pos, crossing(b, c, edge).pos, crossing(b, d, edge).pos, c.pos, d.pos});
  }
}

void Terrain::drawBackdrop(engine::RenderDevice& d) {
  auto sky = backdrop_.lock();
  if (!sky || !sky->getVisible() || !sky->sprite() || !sky->sprite()->getVisible()) return;
  engine::Sprite& sprite = *sky->sprite();
  const engine::AffineTransform toHere = worldToNodeTransform().concat(sprite.nodeToWorldTransform());
  const DrawTriangles& cut = drawTriangles();
  if (HillBackdrop::draw(d, sprite, toHere, cut.skySteps.empty() ? cut.steps : cut.skySteps)) return;
  // A sky this cannot cut: drawn whole, where it stands.
  float m[16];
  toHere.toGL(m);
  d.pushMatrix();
  d.multMatrix(m);
  sprite.draw(d);
  d.popMatrix();
}

engine::Color4F Terrain::generateColor() const {
  int row = g_terrainColorIndex;
  if (row < 0 || row >= 6) {
    platform::logError("Terrain: no hill colour for index " + std::to_string(row) + "; using white");
    row = 0;
  }
  return {aryColor[row][0] / 255.f, aryColor[row][1] / 255.f, aryColor[row][2] / 255.f, 1.f};
}

int Terrain::pictureWorld() const {
  const int stored = AppSettings::getStage();
  if (stored >= 1 && stored <= ResourceManager::kWorldCount) return stored;
  const int played = g_terrainColorIndex + 1;
  const int world = played >= 1 && played <= ResourceManager::kWorldCount ? played : 1;
  platform::logError("Terrain: the stored world " + std::to_string(stored) + " is not 1..6; using world " +
                     std::to_string(world) + "'s hill picture");
  return world;
}

engine::TexturePtr Terrain::generateStripesTexture() {
  if (!_renderTexture) return nullptr;
  engine::RenderDevice& d = engine::renderDevice();
  const float T = static_cast<float>(textureSize_);
  const engine::BlendFunc savedBlend = d.blendFunc();
  _renderTexture->begin();  // drawn over, not cleared: the fill covers it all

  // The world's tint. The render texture's projection is in points already,
  // so there is no extra content-scale step here.
  const engine::Color4F c = generateColor();
  d.bindTexture(0);
  d.pushMatrix();
  d.setColor({1, 1, 1, 1});
  const float fill[12] = {0, 0, T, 0, T, T, 0, 0, 0, T, T, T};
  float colors[24];
  for (int i = 0; i < 6; ++i) {
    colors[i * 4] = c.r;
    colors[i * 4 + 1] = c.g;
    colors[i * 4 + 2] = c.b;
    colors[i * 4 + 3] = c.a;
  }
  engine::VertexArrays fillArrays;
  fillArrays.positions = fill;
  fillArrays.colorsF = colors;
  d.setBlendFunc({engine::kGL_ONE, engine::kGL_ONE_MINUS_SRC_ALPHA});
  d.drawArrays(engine::Primitive::Triangles, fillArrays, 0, 6);

  // The dark line along the hill tops (texture row 0 is the hill line).
  d.setLineWidth(3);
  d.setColor({0, 0, 0, 0.5f});
  const float line[4] = {0, 1.5f, T, 1.5f};
  engine::VertexArrays lineArrays;
  lineArrays.positions = line;
  d.setBlendFunc(engine::kBlendAlpha);
  d.drawArrays(engine::Primitive::LineStrip, lineArrays, 0, 2);
  d.setLineWidth(1);
  d.popMatrix();

  // The world's hill picture multiplied over the tint.
  const std::string tag = ResourceManager::sharedResourceManager().returnszName(pictureWorld() - 1);
  const bool pad = platform::Device::current().isPad();
  auto picture = engine::Sprite::create("hillsTexture_" + tag + (pad ? "-hd.jpg" : ".jpg"));
  picture->setBlendFunc({engine::kGL_DST_COLOR, engine::kGL_ZERO});
  picture->setPosition(static_cast<float>(textureSize_ / 2), static_cast<float>(textureSize_ / 2));
  picture->setScale(T / 512.f);
  d.setColor({1, 1, 1, 1});
  picture->visit(d);

  _renderTexture->end();
  d.setBlendFunc(savedBlend);
  d.setColor({1, 1, 1, 1});
  return _renderTexture->getTexture();
}

engine::SpritePtr Terrain::generateStripesSprite() {
  auto texture = generateStripesTexture();
  if (!texture) return nullptr;
  auto sprite = engine::Sprite::createWithTexture(texture);
  // Repeats along the hills, clamped down the band.
  texture->setTexParameters({engine::kGL_LINEAR, engine::kGL_LINEAR, engine::kGL_REPEAT, engine::kGL_CLAMP_TO_EDGE});
  return sprite;
}

void Terrain::reset() {
  _stripes = generateStripesSprite();
  fromKeyPointI_ = 0;
  toKeyPointI_ = 0;
}

void Terrain::draw(engine::RenderDevice& d) {
  drawBackdrop(d);
  if (_stripes && _stripes->getTexture() && nHillVertices_ > 0) {
    const engine::BlendFunc savedBlend = d.blendFunc();
    d.bindTexture(_stripes->getTexture()->getName());
    d.setColor({1, 1, 1, 1});
    constexpr int kStride = 4 * sizeof(float);
    auto drawTriangles = [&](const std::vector<float>& v) {
      if (v.empty()) return;
      engine::VertexArrays a;
      a.positions = v.data();
      a.positionStride = kStride;
      a.texCoords = v.data() + 2;
      a.texCoordStride = kStride;
      d.drawArrays(engine::Primitive::Triangles, a, 0, static_cast<int>(v.size() / 4));
    };
    // The hill texture is opaque below its top line: nothing under it shows.
    d.setBlendEnabled(false);
    drawTriangles(bodyTriangles());
    d.setBlendEnabled(true);
    d.setBlendFunc(engine::kBlendPremultiplied);
    drawTriangles(edgeTriangles());
    d.setBlendFunc(savedBlend);
  }

  const engine::Node* hero = _game ? _game->hero() : nullptr;
  const engine::Vec2 h = hero ? hero->getPosition() : engine::Vec2{};
  CoinManager& pool = CoinManager::sharedCoinManager();
  for (const auto& coin : pool.coinArray())
    coin->setM_fFlag(h.x - kPickupWindow <= coin->x() && coin->x() <= h.x + kPickupWindow);
  pool.draw(d);
}
