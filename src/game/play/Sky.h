#pragma once
// The play scene's background: the world's back and sky pictures painted
// once into a square render texture over light blue, shown through one
// sprite whose texture rectangle scrolls (the texture repeats) and whose
// scale follows the camera's zoom down to a floor.
#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/RenderTexture.h"
#include "engine/Sprite.h"

class Sky : public engine::Node {
 public:
  static void setBackgroundId(int) {}
  // Picks the pictures of the stored current world ("backTxt_<tag>",
  // "sky_<tag>"); the level's own image name is not used. When no world 1..6
  // is stored, `playedWorld` (the world being played) gives them.
  static void setBackgroundImage(const std::string& levelImage, int playedWorld = 1);
  static const std::string& backImageBase();
  static const std::string& skyImageBase();
  static std::shared_ptr<Sky> skyWithTextureSize(int size);

  Sky() = default;
  std::string className() const override { return "Sky"; }
  bool initWithTextureSize(int size);
  engine::TexturePtr generateTexture();
  engine::SpritePtr generateSprite();

  // Scrolls the picture sideways (the frame loop passes 0.2 × the hills' offset).
  void setOffsetX(float x);
  float offsetX() const { return _offsetX; }
  // Zooms the picture, never below screenH / textureSize.
  void setScale(float x) override;
  float scale() const { return _scale; }
  const engine::SpritePtr& sprite() const { return _sprite; }
  void setSprite(engine::SpritePtr s) { _sprite = std::move(s); }
  const engine::SpritePtr& sunShine() const { return _sunShine; }
  void setSunShine(engine::SpritePtr s) { _sunShine = std::move(s); }
  int textureSize() const { return textureSize_; }
  int screenW() const { return screenW_; }
  int screenH() const { return screenH_; }
  const engine::RenderTexturePtr& renderTexture() const { return _renderTexture; }
  // The hills in front draw the sky themselves, only where they leave it
  // uncovered; while they do, the sky's own visit draws nothing.
  void setDrawnByHills(bool v) { drawnByHills_ = v; }
  bool isDrawnByHills() const { return drawnByHills_; }
  void visit(engine::RenderDevice& device) override;
  bool drawsPlainly() const override { return false; }

 private:
  bool drawnByHills_ = false;
  engine::SpritePtr _sprite;
  float _offsetX = 0;
  float _scale = 1;
  int textureSize_ = 1024;
  int screenW_ = 0, screenH_ = 0;
  engine::SpritePtr _sunShine;
  engine::RenderTexturePtr _renderTexture;
};
