#include "shell/Navigator.h"

#include <string>

#include "platform/Log.h"

namespace {
// Before start-up, or in a test that installs none: nothing to move to.
class NowhereNavigator : public Navigator {
 public:
  bool go(const Move& move) override {
    complain(move.to);
    return false;
  }
  engine::NodePtr make(const Move& move) override {
    complain(move.to);
    return nullptr;
  }
  engine::NodePtr makeInvitation(InvitationClose) override {
    platform::logError("navigator: no navigator installed; no store invitation");
    return nullptr;
  }
  // No result to report here, so the choice is dropped without a log entry.
  void chooseRun(int, int) override {}
  engine::NodePtr firstScene() override {
    complain(Screen::Title);
    return nullptr;
  }
  void addLoadingPicture(engine::Node&, engine::Vec2, engine::Vec2, int) override {}

 private:
  static void complain(Screen to) {
    platform::logError(std::string("navigator: no navigator installed; the move to ") + nameOf(to) + " is dropped");
  }
};

NowhereNavigator g_nowhere;
Navigator* g_installed = nullptr;
}  // namespace

Navigator& Navigator::shared() { return g_installed ? *g_installed : g_nowhere; }

// Handing back the earlier pointer lets a caller put it back later with a second install. The
// pointer is not owned, so a navigator must be uninstalled before it is destroyed.
Navigator* Navigator::install(Navigator* navigator) {
  Navigator* before = g_installed;
  g_installed = navigator;
  return before;
}

const char* Navigator::nameOf(Screen screen) {
  switch (screen) {
    case Screen::Title: return "title";
    case Screen::WorldSelection: return "world selection";
    case Screen::LevelSelection: return "level selection";
    case Screen::Help: return "help";
    case Screen::Options: return "options";
    case Screen::Store: return "store";
    case Screen::Play: return "play";
  }
  // Reached only by a value cast from outside the enum; a new screen needs its own case above.
  return "?";
}
