#include "menus/PlaySceneFactory.h"

#include "menus/PlayPlaceholderLayer.h"

namespace {
PlaySceneFactory::Factory& factory() {
  static PlaySceneFactory::Factory f;
  return f;
}
}  // namespace

void PlaySceneFactory::setFactory(Factory f) { factory() = std::move(f); }

bool PlaySceneFactory::hasFactory() { return static_cast<bool>(factory()); }

engine::NodePtr PlaySceneFactory::makePlayScene(int world, int level, int gameType, bool multiplayer) {
  if (factory()) {
    if (auto scene = factory()(world, level, gameType, multiplayer)) return scene;
  }
  return PlayPlaceholderLayer::node(world, level, gameType, multiplayer);
}
