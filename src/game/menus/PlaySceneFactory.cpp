/*
 * Keeps one process-wide maker of play scenes, and falls back to the placeholder layer when no
 * maker is set or the maker returns null.
 */
#include "menus/PlaySceneFactory.h"

#include "menus/PlayPlaceholderLayer.h"

namespace {
PlaySceneFactory::Factory& slot() {
  // Built on the first call, so setFactory() works even from another file's static initialiser.
  static PlaySceneFactory::Factory f;
  return f;
}
}  // namespace

PlaySceneFactory::Factory PlaySceneFactory::factory() { return slot(); }

void PlaySceneFactory::setFactory(Factory f) { slot() = std::move(f); }

bool PlaySceneFactory::hasFactory() { return static_cast<bool>(slot()); }

engine::NodePtr PlaySceneFactory::makePlayScene(int world, int level, int gameType, bool multiplayer) {
  if (slot()) {
    if (auto scene = slot()(world, level, gameType, multiplayer)) return scene;
  }
  return PlayPlaceholderLayer::node(world, level, gameType, multiplayer);
}
