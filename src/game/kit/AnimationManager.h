#pragma once
// Plays named cut-out animations from a group file in the data folder (a
// property list: animation name -> frames; a frame maps an image base name
// to its "x" and "y", the piece's top-left corner from the middle of a
// 100 x 100 box, y downward). Each frame is composed into a render texture,
// which is drawn at a point with a gentle rocking; the picture changes
// once every 10 draws.
#include <memory>
#include <optional>
#include <string>

#include "engine/RenderTexture.h"
#include "platform/PropertyList.h"

class ResourceManager;

class AnimationManager {
 public:
  static constexpr int kBoxSize = 100;
  static constexpr int kDrawsPerFrame = 10;

  AnimationManager();
  // Loads the group file of that name from the data folder; a missing file
  // is logged and keeps the group loaded before.
  void loadAnimationGroup(const std::string& fileName);
  // Starts `name` from frame 0.
  void beginAnimation(const std::string& name);
  void stopAnimation();
  // Draws the running animation centred at `p`, once per call.
  void drawFrame(engine::Vec2 p);

  bool isAnimating() const { return beginAnimation_; }
  int getCurrentFrame() const { return currentFrame; }
  float getAngle() const { return mfAngle; }
  int getCount() const { return mCount; }
  const std::string& activeAnimationName() const { return mActiveAnimationName; }
  bool hasGroup() const { return mDicAnimationGroup.has_value(); }
  const engine::RenderTexturePtr& getRenderTexture() const { return renderTexture; }

 private:
  const platform::PlistValue::Array* activeFrames() const;
  void composeFrame(const platform::PlistValue& frame);

  std::optional<platform::PlistValue> mDicAnimationGroup;
  std::string mActiveAnimationName;
  bool beginAnimation_ = false;
  int currentFrame = 0;
  ResourceManager* resManager;
  engine::RenderTexturePtr renderTexture;
  int mCount = 0;
  float mfAngle = 0;
};
