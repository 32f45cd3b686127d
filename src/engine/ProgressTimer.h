#pragma once
// Shows part of a sprite by a percentage: a radial sweep from 12 o'clock
// (clockwise or counter-clockwise) or a bar that fills from one side. The
// percentage is clamped to 0..100.
#include <memory>
#include <vector>

#include "engine/Node.h"
#include "engine/Sprite.h"

namespace engine {

enum class ProgressTimerType {
  RadialCCW,
  RadialCW,
  HorizontalBarLR,  // fills from the left
  HorizontalBarRL,  // fills from the right
  VerticalBarBT,    // fills from the bottom
  VerticalBarTB,    // fills from the top
};

class ProgressTimer : public Node {
 public:
  static std::shared_ptr<ProgressTimer> create(const std::string& file);
  static std::shared_ptr<ProgressTimer> create(SpritePtr sprite);

  explicit ProgressTimer(SpritePtr sprite);
  std::string className() const override { return "ProgressTimer"; }
  void report(nlohmann::json& out) const override;

  void setPercentage(float p);
  float getPercentage() const { return percentage_; }
  void setType(ProgressTimerType t);
  ProgressTimerType getType() const { return type_; }
  void setSprite(SpritePtr s);
  const SpritePtr& getSprite() const { return sprite_; }
  // The radial centre, in the sprite's unit square ((0.5, 0.5) = middle).
  void setMidpoint(Vec2 m);
  Vec2 getMidpoint() const { return midpoint_; }

  void setColor(Color3B c) override;
  void setOpacity(uint8_t o) override;

  void draw(RenderDevice& device) override;

  // The shape drawn for the current percentage: positions in node space and
  // texture coordinates, two floats each; a triangle fan (radial) or strip (bar).
  const std::vector<float>& vertexPositions() const { return positions_; }
  const std::vector<float>& vertexTexCoords() const { return texCoords_; }
  bool isRadial() const { return type_ == ProgressTimerType::RadialCCW || type_ == ProgressTimerType::RadialCW; }

 private:
  void updateShape();
  // Unit square (0..1 of the sprite's rectangle) to node position and texcoord.
  void addVertex(Vec2 unit);

  SpritePtr sprite_;
  ProgressTimerType type_ = ProgressTimerType::RadialCCW;
  float percentage_ = 0;
  Vec2 midpoint_{0.5f, 0.5f};
  std::vector<float> positions_, texCoords_;
};

using ProgressTimerPtr = std::shared_ptr<ProgressTimer>;

}  // namespace engine
