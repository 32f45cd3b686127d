#pragma once
// The hills of a run: key points from the level's path (or a random course
// in a tournament), a dense cosine-eased border through them, one static
// ground body along it, the pickups placed along it, and the textured band
// of the visible stretch, scrolled and zoomed with the camera.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/RenderTexture.h"
#include "engine/Sprite.h"
#include "engine/Types.h"
#include "play/HillBackdrop.h"
#include "play/Path.h"
#include "play/PathPoint.h"

class b2World;
class Sky;
class b2Body;

class Terrain : public engine::Node {
 public:
  // What the hills ask of the play layer that owns them.
  class Game {
   public:
    virtual ~Game() = default;
    virtual int getCurrentLevel() const = 0;  // 1..20
    // After each rebuild (run statistics).
    virtual void StartNewIsland(int islandCount) = 0;
    // The quimble's node (a child of the hills), or nullptr.
    virtual engine::Node* hero() const = 0;
    // The application delegate's tournament flag: a random course instead of the level's.
    virtual bool isInMultiplayer() const = 0;
  };

  static constexpr float kPointsPerMeter = 32;
  static constexpr float kBorderStep = 15;  // points per border and strip step
  static constexpr int kMaxHillVertices = 1500;
  static constexpr int kPickupWindow = 2048;  // pickups this far from the hero are drawn

  static std::shared_ptr<Terrain> terrainWithWorld(b2World* world, Game* parent);
  // The colour row of the hill texture (world - 1), set before the hills are made.
  static void setTerrainColorIndex(int index);
  static int terrainColorIndex();

  Terrain();
  ~Terrain() override;
  std::string className() const override { return "Terrain"; }
  bool initWithWorld(b2World* world, Game* parent);

  // Rebuilds hills, ground and pickups for the play layer's current level.
  void resetTerrain();
  // The level end: the sixth key point from the end of the path (the last
  // one for a shorter path; far right of everything when there is none).
  PathPoint continentStartIslandEndPos() const;
  PathPoint continentFeverDivePos() const { return continentStartIslandEndPos(); }
  // The key point at `index`; (0, 0), logged, outside the list.
  PathPoint getHillKeyPoint(int index) const;
  bool existBetweenValley(int a, int b, float x) const;
  static std::string number2cstring(float value, bool toInt);
  // Key points, border, reset, then ground and pickups.
  void generateNewIsland();
  int islandCount() const { return _islandCount; }
  void setIslandCount(int n) { _islandCount = n; }

  // Building steps.
  void GenerateRandomPath();
  void generateHillKeyPoints();
  void generateBorderVertices();
  // The ground body on the world, then the pickups' kinds and places.
  void createBox2DBody();

  // --- camera and drawing ---
  // The world x shown screenW / 8 points from the left of the screen.
  void setOffsetX(float x);
  void setOffsetY(float y) { _offsetY = y; }
  float offsetX() const { return _offsetX; }
  float offsetY() const { return _offsetY; }
  void resetHillVertices();
  void draw(engine::RenderDevice& device) override;
  engine::Color4F generateColor() const;
  engine::TexturePtr generateStripesTexture();
  engine::SpritePtr generateStripesSprite();
  // New hill texture; the visible range starts again at key point 0.
  void reset();
  const engine::SpritePtr& stripes() const { return _stripes; }
  void setStripes(engine::SpritePtr s) { _stripes = std::move(s); }

  // --- read-outs (play, tests, the preview tool) ---
  const std::vector<PathPoint>& hillKeyPoints() const { return hillKeyPoints_; }
  int nHillKeyPoints() const { return static_cast<int>(hillKeyPoints_.size()); }
  const std::vector<engine::Vec2>& borderVertices() const { return borderVertices_; }
  int nBorderVertices() const { return static_cast<int>(borderVertices_.size()); }
  // The ground loop as made on the world, in metres (repeated points left out).
  const std::vector<engine::Vec2>& groundLoop() const { return groundLoop_; }
  b2Body* body() const { return body_; }
  int fromKeyPointI() const { return fromKeyPointI_; }
  int toKeyPointI() const { return toKeyPointI_; }
  int nHillVertices() const { return nHillVertices_; }
  const std::array<engine::Vec2, kMaxHillVertices>& hillVertices() const { return hillVertices_; }
  const std::array<engine::Vec2, kMaxHillVertices>& hillTexCoords() const { return hillTexCoords_; }
  // The strip as drawn, in triangles of interleaved x, y, u, v: the opaque
  // body of the band, drawn without blending, and its translucent top edge
  // (the dark line), blended as the strip blends it.
  const std::vector<float>& bodyTriangles() const { return drawTriangles().body; }
  const std::vector<float>& edgeTriangles() const { return drawTriangles().edge; }
  // Points below the hill line that the top edge takes: the dark line and
  // the texels that filtering mixes with it.
  static constexpr float kEdgeDepth = 6;
  // How far (points, up or down) the body may stray from the hill line's
  // shape where steps are drawn together as one wide piece: a rasterizer
  // fills a few wide pieces far faster than many thin columns, and the
  // picture in the body moves by at most this much.
  static constexpr float kBodyTolerance = 0.5f;
  // The sky behind the hills: drawn by the hills, before their band and
  // only where the band's body leaves it uncovered. nullptr gives it back.
  void setBackdrop(const std::shared_ptr<Sky>& sky);
  // The band's steps when the strip is the regular run of four-vertex
  // steps that the sky is cut along; empty otherwise (then the sky is drawn whole).
  const std::vector<HillBackdrop::Step>& backdropSteps() const { return drawTriangles().steps; }
  int screenW() const { return screenW_; }
  int textureSize() const { return textureSize_; }
  int level() const { return level_; }
  const std::shared_ptr<Path>& currentPath() const { return currentPath_; }
  const engine::RenderTexturePtr& renderTexture() const { return _renderTexture; }
  // The world whose hill picture is used: the stored current world, or the
  // world being played when none is stored.
  int pictureWorld() const;

 private:
  void choosePath();
  void addStripVertex(engine::Vec2 position, engine::Vec2 texCoord);
  // The strip cut for drawing. The camera moves the strip every tick, but
  // it is drawn at most once a frame and never headless, so the cut is made
  // when asked for, once per change of the strip.
  struct DrawTriangles {
    std::vector<float> body, edge;
    std::vector<HillBackdrop::Step> steps;
    // The sky's cut: the wide pieces, each reaching a little into the body,
    // which is drawn over it.
    std::vector<HillBackdrop::Step> skySteps;
    bool stale = true;
  };
  const DrawTriangles& drawTriangles() const;
  void buildDrawTriangles(DrawTriangles& out) const;
  void buildBackdropSteps(DrawTriangles& out) const;
  // The body below the top edge in wide pieces along `out.steps`; false
  // (nothing added) when the strip is not a run of steps.
  bool buildWideBody(DrawTriangles& out) const;
  void drawBackdrop(engine::RenderDevice& device);

  Game* _game = nullptr;
  std::vector<PathPoint> hillKeyPoints_;
  int fromKeyPointI_ = 0, toKeyPointI_ = 0;
  std::array<engine::Vec2, kMaxHillVertices> hillVertices_{};
  std::array<engine::Vec2, kMaxHillVertices> hillTexCoords_{};
  int nHillVertices_ = 0;
  mutable DrawTriangles drawTriangles_;
  std::weak_ptr<Sky> backdrop_;
  std::vector<engine::Vec2> borderVertices_;
  std::vector<engine::Vec2> groundLoop_;
  engine::SpritePtr _stripes;
  float _offsetX = 0, _offsetY = 0;
  b2World* world_ = nullptr;
  b2Body* body_ = nullptr;
  int screenW_ = 0, screenH_ = 0;
  int textureSize_ = 512;
  int _islandCount = 1;
  bool firstTime_ = false;
  int prevFromKeyPointI_ = -1, prevToKeyPointI_ = -1;
  engine::RenderTexturePtr _renderTexture;
  int level_ = 1;
  std::shared_ptr<Path> currentPath_;
};
