#pragma once
// The tournament service's notification banner: a node that the game makes
// the director's notification node, drawn over every scene. It shows the
// service's messages ("Tournament started", the final score) for a few
// seconds as a bar across the top or the bottom of the screen.
#include <chrono>
#include <string>

#include "engine/LabelTTF.h"
#include "engine/Node.h"
#include "services/TournamentDelegates.h"

namespace services {

class TournamentNotificationBanner : public engine::Node, public TournamentNotificationDelegate {
 public:
  static constexpr double kShowSeconds = 3.0;
  static std::shared_ptr<TournamentNotificationBanner> create() {
    return std::make_shared<TournamentNotificationBanner>();
  }

  std::string className() const override { return "TournamentNotificationBanner"; }
  void report(nlohmann::json& out) const override;

  // Where the bar appears: 0 at the top of the screen, 1 at the bottom.
  void setNotificationPosition(int position);
  int notificationPosition() const { return notificationPosition_; }

  void showNotification(const std::string& text) override;
  bool isShowingNotification() const;
  const std::string& notificationText() const { return text_; }
  // The bar in screen points (origin bottom-left), where it is drawn.
  engine::Rect barRect() const;

  // Nothing at all is drawn while no message shows.
  void visit(engine::RenderDevice& device) override;
  bool drawsPlainly() const override { return false; }
  void draw(engine::RenderDevice& device) override;

 private:
  std::shared_ptr<engine::LabelTTF> label_;
  int notificationPosition_ = 0;
  std::string text_;
  std::chrono::steady_clock::time_point shownAt_{};
};

}  // namespace services
