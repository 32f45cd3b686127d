#pragma once
// The game's navigator: knows every screen, builds the one a move names and
// brings it in. Installed once at start-up (and by each test's fresh world).
#include "shell/Navigator.h"

class ScreenNavigator : public Navigator {
 public:
  bool go(const Move& move) override;
  engine::NodePtr make(const Move& move) override;
  engine::NodePtr firstScene() override;
  engine::NodePtr makeInvitation(InvitationClose onClose) override;
  void chooseRun(int world, int level) override;
  void addLoadingPicture(engine::Node& layer, engine::Vec2 phone, engine::Vec2 pad, int z) override;

  // The one navigator of the game, installed as Navigator::shared().
  static ScreenNavigator& installShared();
};
