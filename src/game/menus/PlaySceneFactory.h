#pragma once
// How the menus make the play scene. The play scene registers its maker
// here; until it does, a plain placeholder layer named "GameLayer" stands in
// so the road title -> world -> level -> play can be walked and checked.
#include <functional>

#include "engine/Node.h"

class PlaySceneFactory {
 public:
  // world 1..6, level 1..20; gameType is the world, or 0 for a tournament run.
  using Factory = std::function<engine::NodePtr(int world, int level, int gameType, bool multiplayer)>;

  PlaySceneFactory() = delete;

  // An empty factory brings the placeholder back.
  static void setFactory(Factory factory);
  static bool hasFactory();
  // The factory set now (empty: the placeholder), so a test can put it back.
  static Factory factory();
  // The play layer for that run.
  static engine::NodePtr makePlayScene(int world, int level, int gameType, bool multiplayer);
};
