#pragma once
// A service's own screen, drawn by the engine over every scene: the Game
// Center views (a table of rows) and the short notices the local stand-ins
// give when they have nothing to show. It takes every touch while it shows
// (before any button of the game; an alert over it answers first); a tap
// anywhere tells its owner, who closes it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Layer.h"

namespace engine {
class LabelTTF;
class LayerColor;
}  // namespace engine

namespace services {

class ServiceSheet : public engine::Layer {
 public:
  struct Row {
    std::vector<std::string> cells;  // left to right: the first left-aligned, the last right-aligned
    bool own = false;                // the local player's row, marked
  };
  static constexpr const char* kTapToClose = "Tap to close";

  // Makes the sheet and puts it over every scene of the running director.
  static std::shared_ptr<ServiceSheet> show(const std::string& title, std::function<void()> onTap);
  // A short notice that a tap closes; `closed` runs after it has gone.
  static std::shared_ptr<ServiceSheet> notice(const std::string& title, const std::string& message,
                                              std::function<void()> closed);
  // The sheets on show, oldest first.
  static std::vector<ServiceSheet*> shown();

  ServiceSheet(std::string title, std::function<void()> onTap);
  ~ServiceSheet() override;
  std::string className() const override { return "ServiceSheet"; }
  void report(nlohmann::json& out) const override;

  // A line in place of the rows ("Loading…", a notice); empty for none.
  void setMessage(const std::string& message);
  void setRows(std::vector<Row> rows);
  // Takes it off the screen; the owner's tap callback is not called.
  void close();
  bool isShowing() const { return showing_; }

  const std::string& title() const { return title_; }
  const std::string& message() const { return message_; }
  const std::vector<Row>& rows() const { return rows_; }
  // What is drawn, for tests: the rows that fit, each row's labels, the marks.
  size_t rowsDrawn() const { return rowLabels_.size(); }
  const std::vector<std::vector<std::shared_ptr<engine::LabelTTF>>>& rowLabels() const { return rowLabels_; }
  const std::vector<std::shared_ptr<engine::LayerColor>>& ownMarks() const { return ownMarks_; }
  const std::shared_ptr<engine::LabelTTF>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<engine::LabelTTF>& messageLabel() const { return messageLabel_; }
  engine::Rect panelRect() const { return panelRect_; }

  void registerWithTouchDispatcher() override;
  bool touchBegan(engine::Touch& touch) override;
  void touchEnded(engine::Touch& touch) override;

 private:
  void rebuild();

  std::string title_, message_;
  std::vector<Row> rows_;
  std::function<void()> onTap_;
  bool showing_ = false;
  bool pressed_ = false;
  std::shared_ptr<engine::LabelTTF> titleLabel_, messageLabel_;
  std::vector<std::vector<std::shared_ptr<engine::LabelTTF>>> rowLabels_;
  std::vector<std::shared_ptr<engine::LayerColor>> ownMarks_;
  engine::Rect panelRect_;
};

}  // namespace services
