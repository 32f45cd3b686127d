/*
 * Draws the alert centre's front alert as layers and labels and sends taps back to the centre.
 * install() registers a listener; each change it reports goes through showAlert() to rebuild(),
 * which throws the old drawing away and lays out a new one. The touch methods share pressed_, the
 * index of the button under the finger at touch-down, or -1, and hit-test against the rectangles
 * that rebuild() stored. Typed text goes to the alert's own field first, and the label is then
 * refreshed from it.
 */
#include "engine/AlertOverlay.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/ContentScale.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/LayerColor.h"
#include "engine/TextRenderer.h"
#include "engine/Touch.h"
#include "platform/AlertCenter.h"
#include "platform/AlertView.h"
#include "platform/Log.h"

namespace engine {
namespace {
// Weak, so this pointer alone never keeps an overlay alive; current() returns null once its last
// owner lets go.
std::weak_ptr<AlertOverlay> g_installed;

constexpr const char* kFont = "Arial";
constexpr int kOverlayZ = 1000;  // above every other overlay
constexpr Color3B kPanel{36, 40, 56};
constexpr Color3B kButton{64, 104, 196};
constexpr Color3B kCancelButton{88, 92, 108};
constexpr Color3B kPressedButton{120, 160, 240};
constexpr Color3B kField{250, 250, 250};
constexpr Color3B kFieldText{20, 20, 20};

// metricsFor() fills this by position, so adding or moving a field means changing both of its rows
// too.
struct Metrics {
  float panelWidth, pad, gap, titleSize, messageSize, buttonSize, buttonHeight, fieldHeight;
};

// Sizes are in points. A 480 wide window gets the 284 panel, a 1024 wide one the 420 panel.
Metrics metricsFor(Size win) {
  if (win.width < 600) return {284, 12, 8, 17, 14, 15, 38, 28};
  return {420, 18, 10, 22, 18, 19, 48, 36};
}

// The height (points) the text takes wrapped to `width` points.
float textHeight(const std::string& text, float size, float width) {
  // A height of 0 tells rebuild() to leave out the row and its gap.
  if (text.empty()) return 0;
  // Text is measured at pixel size and scaled back to points: at scale 2, a 14 point text that
  // measures 34 pixels high takes 17 points.
  float s = contentScaleFactor();
  Size px = measureText(text, kFont, size * s, width * s);
  return std::max(px.height / s, size);
}

std::shared_ptr<LabelTTF> label(const std::string& text, float size, Size box, TextAlignment align) {
  auto l = LabelTTF::create(text, box, align, kFont, size);
  l->setAnchorPoint({0, 0});
  return l;
}
}  // namespace

std::shared_ptr<AlertOverlay> AlertOverlay::install() {
  if (auto old = g_installed.lock()) Director::sharedDirector().removeOverlay(old.get());
  auto overlay = std::make_shared<AlertOverlay>();
  // The listener holds a weak pointer; a strong one would keep the overlay alive through its own
  // callback, and the destructor that removes the listener would not run.
  std::weak_ptr<AlertOverlay> weak = overlay;
  overlay->listenerToken_ = platform::AlertCenter::shared().addListener(
      [weak](const std::shared_ptr<platform::AlertView>& a) {
        if (auto o = weak.lock()) o->showAlert(a);
      });
  overlay->zOrder_ = kOverlayZ;
  Director::sharedDirector().addOverlay(overlay);
  // Picks up an alert that was already on show before the listener was added.
  overlay->showAlert(platform::AlertCenter::shared().visibleAlert());
  g_installed = overlay;
  return overlay;
}

std::shared_ptr<AlertOverlay> AlertOverlay::current() { return g_installed.lock(); }

AlertOverlay::AlertOverlay() {
  touchEnabled_ = true;
  visible_ = false;
}

AlertOverlay::~AlertOverlay() {
  // The token stays 0 for an overlay that was constructed without install(), which has no listener
  // to remove.
  if (listenerToken_) platform::AlertCenter::shared().removeListener(listenerToken_);
}

void AlertOverlay::report(nlohmann::json& out) const {
  Layer::report(out);
  out["alert"] = alert_ ? alert_->title() : "";
  if (alert_) {
    out["message"] = alert_->message();
    out["buttons"] = alert_->buttonTitles();
  }
}

void AlertOverlay::registerWithTouchDispatcher() {
  TouchDispatcher::sharedDispatcher().addTargetedDelegate(this, kAlertHandlerPriority, true);
}

void AlertOverlay::showAlert(std::shared_ptr<platform::AlertView> alert) {
  alert_ = std::move(alert);
  // Forgets a press begun on the previous alert, so lifting that finger cannot press the same
  // index on the new one.
  pressed_ = -1;
  rebuild();
}

// Buttons and their rectangles are filled in step, so one index serves both lists and the alert's
// own button numbering.
void AlertOverlay::rebuild() {
  removeAllChildrenWithCleanup(true);
  titleLabel_.reset();
  messageLabel_.reset();
  fieldLabel_.reset();
  buttons_.clear();
  buttonRects_.clear();
  visible_ = alert_ != nullptr;
  if (!alert_) return;

  const Size win = Director::sharedDirector().getWinSize();
  const Metrics m = metricsFor(win);
  const float inner = m.panelWidth - 2 * m.pad;
  const std::string& title = alert_->title();
  const std::string& message = alert_->message();
  const bool hasField = alert_->textFieldAtIndex(0) != nullptr;
  const int buttonCount = alert_->numberOfButtons();
  if (buttonCount > 3) platform::logWarning("AlertOverlay: more than three buttons; they share one row");

  const float titleH = textHeight(title, m.titleSize, inner);
  const float messageH = textHeight(message, m.messageSize, inner);
  // This sum must use the same rows and gaps as the walk down below. With small metrics, a 17
  // point title, a 34 point message and buttons: 12 + 17 + 4 + 34 + 8 + 38 + 12 = 125. The title
  // then sits at y 96, the message at 58 and the buttons at 12, exactly the bottom padding.
  float height = m.pad + titleH + (titleH > 0 && messageH > 0 ? m.gap / 2 : 0) + messageH;
  if (hasField) height += m.gap + m.fieldHeight;
  if (buttonCount > 0) height += m.gap + m.buttonHeight;
  height += m.pad;

  addChild(LayerColor::create({0, 0, 0, 120}, win.width, win.height), 0);
  // Opaque: the scene's own texts must not show through the message.
  auto panel = LayerColor::create({kPanel.r, kPanel.g, kPanel.b, 255}, m.panelWidth, height);
  const Vec2 origin{(win.width - m.panelWidth) / 2, (win.height - height) / 2};
  panel->setPosition(origin);
  addChild(panel, 1);

  // Laid out from the top down.
  float y = height - m.pad;
  if (titleH > 0) {
    y -= titleH;
    titleLabel_ = label(title, m.titleSize, {inner, titleH}, TextAlignment::Center);
    titleLabel_->setPosition(m.pad, y);
    panel->addChild(titleLabel_);
    if (messageH > 0) y -= m.gap / 2;
  }
  if (messageH > 0) {
    y -= messageH;
    messageLabel_ = label(message, m.messageSize, {inner, messageH}, TextAlignment::Center);
    messageLabel_->setPosition(m.pad, y);
    panel->addChild(messageLabel_);
  }
  if (hasField) {
    y -= m.gap + m.fieldHeight;
    auto field = LayerColor::create({kField.r, kField.g, kField.b, 255}, inner, m.fieldHeight);
    field->setPosition(m.pad, y);
    panel->addChild(field);
    const float textSize = m.messageSize;
    fieldLabel_ = LabelTTF::create(alert_->textFieldAtIndex(0)->text(), kFont, textSize);
    fieldLabel_->setAnchorPoint({0, 0.5f});
    fieldLabel_->setPosition(6, m.fieldHeight / 2);
    fieldLabel_->setColor(kFieldText);
    field->addChild(fieldLabel_);
  }
  if (buttonCount > 0) {
    y -= m.gap + m.buttonHeight;
    // Buttons share the inner width after the gaps are taken out. Two buttons in the small panel
    // get (260 - 8) / 2 = 126 each, at x 12 and 146, and the second ends at 272, one padding short
    // of 284.
    const float w = (inner - m.gap * static_cast<float>(buttonCount - 1)) / static_cast<float>(buttonCount);
    for (int i = 0; i < buttonCount; ++i) {
      Color3B c = i == alert_->cancelButtonIndex() ? kCancelButton : kButton;
      auto button = LayerColor::create({c.r, c.g, c.b, 255}, w, m.buttonHeight);
      const Vec2 at{m.pad + static_cast<float>(i) * (w + m.gap), y};
      button->setPosition(at);
      auto text = LabelTTF::create(alert_->buttonTitleAtIndex(i), kFont, m.buttonSize);
      text->setAnchorPoint({0.5f, 0.5f});
      text->setPosition(w / 2, m.buttonHeight / 2);
      button->addChild(text);
      panel->addChild(button);
      buttons_.push_back(button);
      // The button's position is relative to the panel, while touches are compared in world
      // points, hence the added origin.
      buttonRects_.push_back({origin + at, {w, m.buttonHeight}});
    }
  }
}

int AlertOverlay::buttonAt(Vec2 p) const {
  for (size_t i = 0; i < buttonRects_.size(); ++i)
    if (buttonRects_[i].containsPoint(p)) return static_cast<int>(i);
  return -1;
}

// Recolours every button on each call, so passing -1 restores them all to their normal colours.
void AlertOverlay::highlight(int index) {
  if (!alert_) return;
  for (size_t i = 0; i < buttons_.size(); ++i) {
    int n = static_cast<int>(i);
    buttons_[i]->setColor(n == index ? kPressedButton : n == alert_->cancelButtonIndex() ? kCancelButton : kButton);
  }
}

bool AlertOverlay::touchBegan(Touch& touch) {
  if (!alert_) return false;
  pressed_ = buttonAt(touch.getLocation());
  highlight(pressed_);
  return true;  // modal: nothing below sees the touch
}

// Sliding off the button drops the highlight but keeps pressed_, so sliding back lights it again.
// Other buttons stay unlit during that touch.
void AlertOverlay::touchMoved(Touch& touch) {
  if (pressed_ < 0) return;
  highlight(buttonAt(touch.getLocation()) == pressed_ ? pressed_ : -1);
}

void AlertOverlay::touchEnded(Touch& touch) {
  // The index is copied and pressed_ cleared before pressButton(), because the press can bring in
  // another alert and so run showAlert() on this overlay.
  int index = pressed_;
  pressed_ = -1;
  highlight(-1);
  if (index < 0 || !alert_ || buttonAt(touch.getLocation()) != index) return;
  // Only the alert this drawing shows; the centre then shows the next one.
  if (platform::AlertCenter::shared().visibleAlert() != alert_) return;
  platform::AlertCenter::shared().pressButton(index);
}

void AlertOverlay::touchCancelled(Touch&) {
  pressed_ = -1;
  highlight(-1);
}

bool AlertOverlay::wantsTextInput() const { return alert_ && alert_->textFieldAtIndex(0) && fieldLabel_; }

bool AlertOverlay::insertText(const std::string& utf8) {
  auto* field = alert_ ? alert_->textFieldAtIndex(0) : nullptr;
  if (!field || !fieldLabel_) return false;
  field->insertText(utf8);
  // Only the label changes here, with no rebuild. It shows what the field now holds, not the text
  // passed in.
  fieldLabel_->setString(field->text());
  return true;
}

bool AlertOverlay::deleteBackward() {
  auto* field = alert_ ? alert_->textFieldAtIndex(0) : nullptr;
  if (!field || !fieldLabel_) return false;
  field->deleteBackward();
  fieldLabel_->setString(field->text());
  return true;
}

}  // namespace engine
