/*
 * Sizes a new scene to the director's window, its anchor centred.
 */
#include "engine/Scene.h"

#include "engine/Director.h"

namespace engine {

Scene::Scene() {
  relativeAnchorPoint_ = false;
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(Director::sharedDirector().getWinSize());
}

}  // namespace engine
