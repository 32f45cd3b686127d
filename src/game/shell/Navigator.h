#pragma once
// How a screen asks for another: by name. The screens live in rooms that
// must not know each other; the top room (road) knows them all and installs
// the one navigator at start-up. Every move between screens goes through
// it, with its fade, its purge of unused pictures and its loading picture.
#include <functional>

#include "engine/Node.h"
#include "engine/Types.h"

class Navigator {
 public:
  enum class Screen { Title, WorldSelection, LevelSelection, Help, Options, Store, Play };

  static constexpr float kFadeSeconds = 0.3f;
  static constexpr float kTournamentFadeSeconds = 0.1f;

  // The run the play screen starts; gameType is the world, or 0 for a
  // tournament run.
  struct Run {
    int world = 1;
    int level = 1;
    int gameType = 1;
    bool multiplayer = false;
  };

  struct Move {
    Screen to = Screen::Title;
    Run run{};
    // 0: the next screen comes in at once, without a fade.
    float fadeSeconds = kFadeSeconds;
    // Drops the textures, then the sprite frames, that nothing uses once the
    // next screen holds its own.
    bool purge = true;
    // World selection at the world the settings hold rather than the one
    // last on show.
    bool storedWorld = false;
    // The leaving screen's own clean-up, run after the next screen is built
    // (so shared pictures stay loaded) and before the purge.
    std::function<void()> onBuilt{};
  };

  virtual ~Navigator() = default;

  // Builds the screen and moves to it. A screen that cannot be built is
  // logged and the title comes instead; false when nothing could be shown.
  virtual bool go(const Move& move) = 0;
  // The screen built, not shown; empty when it could not be built.
  virtual engine::NodePtr make(const Move& move) = 0;
  // The store invitation, shown over the game over overlay; its close
  // button calls `onClose` with it, which answers whether the overlay took
  // it away.
  using InvitationClose = std::function<bool(engine::Node& invitation)>;
  virtual engine::NodePtr makeInvitation(InvitationClose onClose) = 0;
  // The run the play screen will start, chosen before the move to it (the
  // help screen or a loading delay may come between).
  virtual void chooseRun(int world, int level) = 0;
  // The screen the game starts with.
  virtual engine::NodePtr firstScene() = 0;
  // The loading picture shown while a move waits, added to `layer`.
  virtual void addLoadingPicture(engine::Node& layer, engine::Vec2 phone, engine::Vec2 pad, int z) = 0;

  // The navigator installed; until one is, a stand-in that logs each request
  // and moves nowhere.
  static Navigator& shared();
  // Installs `navigator` (not owned; null puts the stand-in back) and
  // returns the one it replaces.
  static Navigator* install(Navigator* navigator);

  static const char* nameOf(Screen screen);
};
