/*
 * Holds one message and the time it was shown, and asks the clock each time whether it still
 * shows, so no timer has to end it. showNotification() starts the period, visit() skips the node
 * once it is over, and barRect() places both the bar and its label.
 */
#include "services/TournamentNotificationBanner.h"

#include <nlohmann/json.hpp>

#include "engine/RenderDevice.h"
#include "platform/Clock.h"
#include "platform/Device.h"

namespace services {

void TournamentNotificationBanner::report(nlohmann::json& out) const {
  Node::report(out);
  out["notificationPosition"] = notificationPosition_;
  out["showing"] = isShowingNotification();
  if (isShowingNotification()) out["text"] = text_;
}

void TournamentNotificationBanner::setNotificationPosition(int position) {
  // Any value but 1 means the top: 2 is stored as 0.
  notificationPosition_ = position == 1 ? 1 : 0;
  if (label_) label_->setPosition(barRect().midX(), barRect().midY());
}

void TournamentNotificationBanner::showNotification(const std::string& text) {
  text_ = text;
  // A new message replaces the old one and starts the full three seconds again.
  shownAt_ = platform::Clock::shared().monotonicNow();
  const bool pad = platform::Device::current().isPad();
  if (!label_) {
    label_ = engine::LabelTTF::create(text, "Arial", pad ? 24.f : 13.f);
    addChild(label_, 1);
  } else {
    label_->setString(text);
  }
  engine::Rect r = barRect();
  label_->setPosition(r.midX(), r.midY());
}

bool TournamentNotificationBanner::isShowingNotification() const {
  if (text_.empty()) return false;
  std::chrono::duration<double> age = platform::Clock::shared().monotonicNow() - shownAt_;
  // At exactly 3.0 seconds the message is gone; a negative age, from a clock set back, also counts
  // as not showing.
  return age.count() >= 0 && age.count() < kShowSeconds;
}

engine::Rect TournamentNotificationBanner::barRect() const {
  const auto& d = platform::Device::current();
  float h = d.isPad() ? 48.f : 24.f;
  // y runs upward, so the top bar starts its own height below the screen's edge: 768 - 48 = 720 on
  // a pad 768 points high.
  float y = notificationPosition_ == 0 ? d.screenHeightPoints() - h : 0.f;
  return {0, y, d.screenWidthPoints(), h};
}

void TournamentNotificationBanner::visit(engine::RenderDevice& device) {
  if (isShowingNotification()) Node::visit(device);
}

void TournamentNotificationBanner::draw(engine::RenderDevice& device) {
  if (!isShowingNotification()) return;
  engine::Rect r = barRect();
  // Bottom left, bottom right, top left, top right: the order in which a strip of two triangles
  // fills the rectangle.
  const float v[8] = {r.minX(), r.minY(), r.maxX(), r.minY(), r.minX(), r.maxY(), r.maxX(), r.maxY()};
  engine::VertexArrays arrays;
  arrays.positions = v;
  const engine::BlendFunc before = device.blendFunc();
  device.bindTexture(0);
  device.setBlendEnabled(true);
  device.setBlendFunc(engine::kBlendAlpha);
  device.setColor(engine::Color4F{0.05f, 0.1f, 0.3f, 0.8f});
  device.drawArrays(engine::Primitive::TriangleStrip, arrays, 0, 4);
  device.setColor(engine::Color4F{1, 1, 1, 1});
  device.setBlendFunc(before);
}

}  // namespace services
