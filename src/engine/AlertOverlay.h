#pragma once
// Draws the platform's alert on show (platform::AlertCenter's front alert)
// over the running scene: a dimmed screen, a panel with the title, the
// message, an optional text field and one to three buttons side by side.
// While an alert shows it takes every touch (modal, before any menu); a tap
// on a button presses it by index. Typed text goes into the text field.
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/Layer.h"

namespace platform {
class AlertView;
}

namespace engine {

class LabelTTF;
class LayerColor;

// Served before every other handler: menus (-128) and the game's own
// buttons, which come before menus (INT_MIN + 1), alike.
inline constexpr int kAlertHandlerPriority = INT_MIN;

class AlertOverlay : public Layer {
 public:
  // Makes the overlay, puts it over every scene of the running director and
  // follows the alert centre. Installing again replaces the previous one.
  static std::shared_ptr<AlertOverlay> install();
  // The installed overlay, if any.
  static std::shared_ptr<AlertOverlay> current();

  AlertOverlay();
  ~AlertOverlay() override;
  std::string className() const override { return "AlertOverlay"; }
  void report(nlohmann::json& out) const override;

  // The alert now drawn (nullptr when none).
  const std::shared_ptr<platform::AlertView>& shownAlert() const { return alert_; }
  // Builds the drawing for `alert` (nullptr hides it).
  void showAlert(std::shared_ptr<platform::AlertView> alert);

  // Whether the alert on show has a text field (the window then takes text input).
  bool wantsTextInput() const;
  // Keyboard input; false when no text field is on show.
  bool insertText(const std::string& utf8);
  bool deleteBackward();

  // Where the buttons are, in world points (tests and scripts tap them).
  const std::vector<Rect>& buttonRects() const { return buttonRects_; }
  const std::shared_ptr<LabelTTF>& textFieldLabel() const { return fieldLabel_; }
  const std::shared_ptr<LabelTTF>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<LabelTTF>& messageLabel() const { return messageLabel_; }

  void registerWithTouchDispatcher() override;
  bool touchBegan(Touch& touch) override;
  void touchMoved(Touch& touch) override;
  void touchEnded(Touch& touch) override;
  void touchCancelled(Touch& touch) override;

 private:
  void rebuild();
  int buttonAt(Vec2 worldPoint) const;
  void highlight(int index);

  std::shared_ptr<platform::AlertView> alert_;
  std::shared_ptr<LabelTTF> titleLabel_, messageLabel_, fieldLabel_;
  std::vector<std::shared_ptr<LayerColor>> buttons_;
  std::vector<Rect> buttonRects_;
  int pressed_ = -1;
  int listenerToken_ = 0;
};

}  // namespace engine
