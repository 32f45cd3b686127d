#pragma once
// The intro film ("introvid.m4v"), full screen, then the title. The engine's
// animation is stopped while it plays, so the film draws itself on the GL
// view: while g_bVideoPlay is set the engine bridge ticks and draws the
// screen on show instead of the director, and gives it the touches. A tap
// anywhere stands for the skip button.
//
// Nothing in the game presents it; `quimble --intro` does (presentOver).
#include <memory>
#include <string>

#include "engine/Types.h"

namespace engine {
class RenderDevice;
class Texture2D;
}  // namespace engine
namespace platform {
class MoviePlayer;
struct Notification;
}  // namespace platform
class RootViewController;

class IntroMovieScreen : public std::enable_shared_from_this<IntroMovieScreen> {
 public:
  // initWithNibName:bundle: — the interface file would bring the skip
  // button; there is none, so the names are only kept.
  explicit IntroMovieScreen(std::string nibName = {}, std::string bundle = {});
  ~IntroMovieScreen();
  IntroMovieScreen(const IntroMovieScreen&) = delete;
  IntroMovieScreen& operator=(const IntroMovieScreen&) = delete;

  // Desktop plumbing: a screen that returns to `root`, presented over it.
  static std::shared_ptr<IntroMovieScreen> presentOver(RootViewController& root);

  // Starts the film (called once, when the screen is presented).
  void viewDidLoad();
  bool isViewLoaded() const { return viewLoaded_; }
  // The player's playback-finished notification.
  void moviePlaybackComplete(const platform::Notification& notification);
  // The skip button's action.
  void onSkip(void* sender);

  RootViewController* controller() const { return controller_; }
  void setController(RootViewController* c) { controller_ = c; }

  int supportedInterfaceOrientations() const { return 24; }
  bool shouldAutorotate() const { return true; }
  bool shouldAutorotateToInterfaceOrientation(int orientation) const { return orientation == 3 || orientation == 4; }

  const std::shared_ptr<platform::MoviePlayer>& moviePlayerController() const { return moviePlayerController_; }
  // The player's view in engine points: the whole screen of the device,
  // whatever the film's own size; empty when no view is shown.
  engine::Rect moviePlayerViewFrame() const { return playerViewShown_ ? playerViewFrame_ : engine::Rect{}; }
  int movieIdx() const { return movieIdx_; }

  // --- on the GL view ---
  // The screen whose film is on the GL view, or nullptr.
  static IntroMovieScreen* onScreen();
  // One fixed step of the film's clock.
  void tick(float dt);
  // The film's frame over the player's view, stretched to fill it.
  void draw(engine::RenderDevice& device);

 private:
  void removePlayerView();
  // Return: then replaceScreen on the controller.
  void handOver();

  std::string nibName_, bundle_;
  RootViewController* controller_ = nullptr;  // not owned
  std::shared_ptr<platform::MoviePlayer> moviePlayerController_;
  int movieIdx_ = 0;
  bool viewLoaded_ = false;
  bool playerViewShown_ = false;
  engine::Rect playerViewFrame_;
  std::shared_ptr<engine::Texture2D> frameTexture_;
  int uploadedFrame_ = -1;
};
