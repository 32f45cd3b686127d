#pragma once
// The game's navigator as the tests see it: every move asked of it is
// recorded and then made as the game makes it. The play screen can give
// way to a light stand-in named "GameLayer" that shows which run was asked
// for, and the store invitation to any maker, so that a screen's test does
// not depend on the screens it leads to.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Layer.h"
#include "road/ScreenNavigator.h"

class PlayStandIn : public engine::Layer {
 public:
  explicit PlayStandIn(Navigator::Run chosen) : run(chosen) {}
  std::string className() const override { return "GameLayer"; }
  Navigator::Run run;
};

class NavigatorStandIn : public ScreenNavigator {
 public:
  NavigatorStandIn() : before_(Navigator::install(this)) {}
  ~NavigatorStandIn() override { Navigator::install(before_); }
  NavigatorStandIn(const NavigatorStandIn&) = delete;
  NavigatorStandIn& operator=(const NavigatorStandIn&) = delete;

  bool go(const Move& move) override {
    moves.push_back(move);
    return ScreenNavigator::go(move);
  }
  engine::NodePtr make(const Move& move) override {
    if (move.to == Screen::Play && standInPlay) return std::make_shared<PlayStandIn>(move.run);
    return ScreenNavigator::make(move);
  }
  engine::NodePtr makeInvitation(InvitationClose onClose) override {
    ++invitationsMade;
    if (invitation) return (*invitation)(std::move(onClose));
    return ScreenNavigator::makeInvitation(std::move(onClose));
  }

  // The last move asked for (the test fails on none).
  const Move& lastMove() const { return moves.back(); }

  bool standInPlay = true;
  // When set, makes the invitation instead (may give none).
  std::optional<std::function<engine::NodePtr(InvitationClose)>> invitation;
  std::vector<Move> moves;
  int invitationsMade = 0;

 private:
  Navigator* before_;
};
