/*
 * Plays a named list of frames from the loaded group. drawFrame() shows the render texture and, on
 * every tenth counted draw, steps currentFrame and has composeFrame() paint that frame's pieces
 * into the texture for the draws that follow. The group is looked up by name at each draw, so a
 * new group takes effect without a restart.
 */
#include "kit/AnimationManager.h"

#include <cmath>
#include <filesystem>

#include "engine/RenderDevice.h"
#include "engine/Sprite.h"
#include "kit/ResourceManager.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Random.h"

// The rocking starts at a random whole angle below 12, so several managers need not swing in step.
AnimationManager::AnimationManager()
    : resManager(&ResourceManager::sharedResourceManager()),
      renderTexture(engine::RenderTexture::create(kBoxSize, kBoxSize)),
      mfAngle(static_cast<float>(platform::Random::shared().next() % 12)) {}

void AnimationManager::loadAnimationGroup(const std::string& fileName) {
  const std::string path = (std::filesystem::path(platform::dataDirectory()) / fileName).string();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    platform::logWarning("not exist animation file: " + fileName);
    return;
  }
  auto group = platform::PropertyList::readFile(path);
  if (!group || !group->isDictionary()) {
    // A broken file is no group: the one loaded before stays.
    platform::logError("animation group \"" + fileName + "\" is not a dictionary of animations");
    return;
  }
  // The old group is replaced only once the new file has been read and checked.
  mDicAnimationGroup = std::move(group);
}

// The name is not checked here; while the group lacks it, drawFrame() draws nothing.
void AnimationManager::beginAnimation(const std::string& name) {
  mActiveAnimationName = name;
  beginAnimation_ = true;
  currentFrame = 0;
}

void AnimationManager::stopAnimation() {
  beginAnimation_ = false;
  currentFrame = 0;
}

const platform::PlistValue::Array* AnimationManager::activeFrames() const {
  if (!mDicAnimationGroup) return nullptr;
  const platform::PlistValue* frames = mDicAnimationGroup->find(mActiveAnimationName);
  return frames ? frames->as<platform::PlistValue::Array>() : nullptr;
}

void AnimationManager::drawFrame(engine::Vec2 p) {
  if (!beginAnimation_) return;
  const auto* frames = activeFrames();
  // A group loaded during play may have fewer frames, so the index is checked again before use.
  if (!frames || frames->empty() || currentFrame >= static_cast<int>(frames->size())) return;

  mfAngle += 0.05f;
  const engine::SpritePtr& shown = renderTexture->getSprite();
  if (shown) {
    // The cosine swings the picture between -20 and 20; at 0.05 a draw, one full swing takes about
    // 126 draws.
    shown->setRotation(20 * std::cos(mfAngle));
    shown->setPosition(p);
    shown->visit(engine::renderDevice());
  }
  mCount = (mCount + 1) % kDrawsPerFrame;
  if (mCount != 0) return;
  currentFrame = (currentFrame + 1) % static_cast<int>(frames->size());
  composeFrame((*frames)[currentFrame]);
}

void AnimationManager::composeFrame(const platform::PlistValue& frame) {
  // Clearing comes first, so a frame that is no dictionary leaves an empty picture.
  renderTexture->beginWithClear(0, 0, 0, 0);
  if (const auto* pieces = frame.as<platform::PlistValue::Dictionary>()) {
    for (const auto& [image, place] : *pieces) {
      const float x = place.find("x") ? static_cast<float>(place.find("x")->number()) : 0;
      const float y = place.find("y") ? static_cast<float>(place.find("y")->number()) : 0;
      auto piece = resManager->getTextureWithName(image);
      const engine::Size s = piece->getContentSize();
      // Turns a top-left corner with y downward into a centre with y upward: x -10, y -20 and a 20
      // x 20 piece give (50, 60).
      piece->setPosition(x + 50 + s.width / 2, kBoxSize - (y + 50 + s.height / 2));
      piece->visit(engine::renderDevice());
    }
  }
  renderTexture->end();
}
