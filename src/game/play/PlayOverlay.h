#pragma once
// What the three overlays of a run (pause, game over, level complete) share:
// the half-transparent dark blue layer over the frozen play scene, the
// player's choice handed back to the play layer, the road out of the play
// scene, and the 0.05 s coin count-up.
#include <functional>
#include <memory>
#include <string>

#include "engine/LayerColor.h"
#include "engine/MenuItem.h"
#include "shell/Navigator.h"

class AppDelegate;
class GrowButton;
class RootViewController;
namespace engine {
class Sprite;
}

class PlayOverlay : public engine::LayerColor {
 public:
  // The key of the one count-up schedule of an overlay.
  static constexpr const char* kCountUpKey = "updateQuimblCoin";
  static constexpr float kCountUpInterval = 0.05f;
  static constexpr float kCountUpDelay = 1.0f;
  static constexpr float kFadeSeconds = 0.3f;

  PlayOverlay();
  std::string className() const override { return "PlayOverlay"; }

  // The pad layout applies only when the device says it is a pad.
  static bool isPad();
  static std::string pick(const std::string& phone, const std::string& pad) { return isPad() ? pad : phone; }
  static engine::Vec2 pickPoint(engine::Vec2 phone, engine::Vec2 pad) { return isPad() ? pad : phone; }

  // Whether the play layer gave a target to hand the choice back to.
  bool hasTarget() const { return static_cast<bool>(invocation_); }

 protected:
  static AppDelegate* app();
  static RootViewController* rootViewController();

  // setTarget:selector: — an empty call keeps what was stored.
  void storeInvocation(std::function<void()> call);
  // Calls the play layer back, then takes this overlay off its parent with
  // clean-up. Safe from the overlay's own button: the overlay is kept alive
  // until this returns, and nothing of it is touched after the removal.
  void handBackAndRemove();
  // Leaves the play scene for the screen `to`, through a fade through black:
  // tells the tournament service of a forfeit when asked, ends a tournament
  // run (clears the application's tournament flag) and stops the music. The
  // screen is built only after the music has stopped, so the menu music it
  // starts keeps playing.
  void leavePlayTo(Navigator::Screen to, bool reportForfeit);

  // A picture child at the device's place.
  engine::Sprite* addPicture(const std::string& phoneFile, const std::string& padFile, engine::Vec2 phonePos,
                             engine::Vec2 padPos, int z = 0);
  // A grow button child (normal and pressed images by device) that calls
  // `action` with the pressed item.
  GrowButton* addButton(const std::string& phoneOn, const std::string& phoneOff, const std::string& padOn,
                        const std::string& padOff, engine::Vec2 phonePos, engine::Vec2 padPos, int z,
                        engine::MenuItem::Callback action);

  // After kCountUpDelay seconds, displayGameOverAnimation (when the overlay
  // is still on the running tree by then).
  void runCountUpAfterDelay();
  // Starts the count-up: one named 0.05 s schedule, never two.
  void startCountUp();
  void stopCountUp();
  virtual void displayGameOverAnimation() { startCountUp(); }
  // One count-up tick.
  virtual void updateQuimblCoin(float) {}

 private:
  std::function<void()> invocation_;
};
