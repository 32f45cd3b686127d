/*
 * Builds a modal panel from a title, an optional message and a table of rows, and hands it to the
 * director as an overlay. The content setters store their data and call rebuild(), which throws
 * away the drawn nodes and lays everything out again, but only while the sheet is showing. A touch
 * that begins on the sheet is claimed, and its end runs the owner's callback, which is expected to
 * call close(). A list of weak pointers lets shown() find the open sheets without keeping them
 * alive.
 */
#include "services/ServiceSheet.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/LayerColor.h"
#include "engine/Touch.h"
#include "platform/AlertCenter.h"

namespace services {
namespace {
constexpr const char* kFont = "Arial";
constexpr int kSheetZ = 900;  // over the game and its banners, under alerts
// With alerts, before every handler of the game, the store's own buttons
// (INT_MIN + 1) too: nothing under the sheet is pressed through it. While an
// alert shows over it, the sheet lets the alert have the touch.
constexpr int kSheetHandlerPriority = INT_MIN;
constexpr engine::Color3B kPanel{36, 40, 56};
constexpr engine::Color3B kOwnRow{64, 104, 196};
constexpr engine::Color3B kHint{176, 182, 200};

struct Metrics {
  float panelWidth, pad, titleSize, rowSize, rowHeight, hintSize, margin;
};
// Windows narrower than 600 get the small layout. panelWidth is an upper limit: in a window 320
// wide, rebuild() takes 320 - 2 * 10 = 300 instead of 360.
Metrics metricsFor(engine::Size win) {
  if (win.width < 600) return {360, 12, 20, 15, 26, 13, 10};
  return {600, 20, 28, 20, 36, 17, 40};
}

std::vector<std::weak_ptr<ServiceSheet>>& registry() {
  static std::vector<std::weak_ptr<ServiceSheet>> sheets;
  return sheets;
}

std::shared_ptr<engine::LabelTTF> line(const std::string& text, float size, engine::Vec2 anchor) {
  auto l = engine::LabelTTF::create(text, kFont, size);
  l->setAnchorPoint(anchor);
  return l;
}
}  // namespace

std::shared_ptr<ServiceSheet> ServiceSheet::show(const std::string& title, std::function<void()> onTap) {
  auto sheet = std::make_shared<ServiceSheet>(title, std::move(onTap));
  sheet->zOrder_ = kSheetZ;
  sheet->showing_ = true;
  sheet->rebuild();
  engine::Director::sharedDirector().addOverlay(sheet);
  auto& all = registry();
  // Sheets that have been destroyed leave their weak pointers behind; they are swept out here, so
  // the list does not grow with each sheet ever shown.
  std::erase_if(all, [](const std::weak_ptr<ServiceSheet>& w) { return w.expired(); });
  all.push_back(sheet);
  return sheet;
}

std::shared_ptr<ServiceSheet> ServiceSheet::notice(const std::string& title, const std::string& message,
                                                   std::function<void()> closed) {
  auto sheet = show(title, nullptr);
  std::weak_ptr<ServiceSheet> weak = sheet;
  // Set after show() because the callback needs the sheet it closes. It holds a weak pointer: a
  // shared one would make the sheet own itself through onTap_ until close() cleared it.
  sheet->onTap_ = [weak, closed = std::move(closed)] {
    if (auto s = weak.lock()) s->close();
    if (closed) closed();
  };
  sheet->setMessage(message);
  return sheet;
}

std::vector<ServiceSheet*> ServiceSheet::shown() {
  std::vector<ServiceSheet*> out;
  for (const auto& w : registry())
    if (auto s = w.lock(); s && s->showing_) out.push_back(s.get());
  return out;
}

ServiceSheet::ServiceSheet(std::string title, std::function<void()> onTap)
    : title_(std::move(title)), onTap_(std::move(onTap)) {
  touchEnabled_ = true;
}

ServiceSheet::~ServiceSheet() = default;

void ServiceSheet::report(nlohmann::json& out) const {
  Layer::report(out);
  out["title"] = title_;
  out["message"] = message_;
  nlohmann::json rows = nlohmann::json::array();
  // All the rows given are reported, also those rebuild() cut for lack of height; rowsDrawn()
  // counts the drawn ones.
  for (const auto& r : rows_) rows.push_back({{"cells", r.cells}, {"own", r.own}});
  out["rows"] = rows;
}

void ServiceSheet::setMessage(const std::string& message) {
  message_ = message;
  if (showing_) rebuild();
}

void ServiceSheet::setRows(std::vector<Row> rows) {
  rows_ = std::move(rows);
  if (showing_) rebuild();
}

void ServiceSheet::close() {
  // A second call does nothing, so the owner and a tap may both close the sheet.
  if (!showing_) return;
  showing_ = false;
  onTap_ = nullptr;
  engine::Director::sharedDirector().removeOverlay(this);
}

// Starts from nothing each time, so label pointers taken from the accessors before a setMessage()
// or setRows() no longer belong to what is on screen.
void ServiceSheet::rebuild() {
  removeAllChildrenWithCleanup(true);
  titleLabel_.reset();
  messageLabel_.reset();
  rowLabels_.clear();
  ownMarks_.clear();

  const engine::Size win = engine::Director::sharedDirector().getWinSize();
  const Metrics m = metricsFor(win);
  const float width = std::min(m.panelWidth, win.width - 2 * m.margin);
  const float inner = width - 2 * m.pad;
  const float titleH = m.titleSize * 1.4f, hintH = m.hintSize * 1.6f;
  const float fixed = m.pad + titleH + m.pad / 2 + hintH + m.pad;
  // The rows that fit the screen; a local board is short, so rarely a cut.
  const int fit = std::max(0, static_cast<int>(std::floor((win.height - 2 * m.margin - fixed) / m.rowHeight)));
  // In a 480 x 320 window the fixed parts take 12 + 28 + 6 + 20.8 + 12 = 78.8, which leaves 221.2
  // between the margins: 8 rows of 26. Rows past that are dropped from the end.
  const int rowCount = std::min(static_cast<int>(rows_.size()), fit);
  const float bodyH = (message_.empty() ? 0.0f : m.rowHeight) + static_cast<float>(rowCount) * m.rowHeight;
  const float height = fixed + bodyH;

  addChild(engine::LayerColor::create({0, 0, 0, 140}, win.width, win.height), 0);
  auto panel = engine::LayerColor::create({kPanel.r, kPanel.g, kPanel.b, 255}, width, height);
  panelRect_ = {(win.width - width) / 2, (win.height - height) / 2, width, height};
  panel->setPosition(panelRect_.origin);
  addChild(panel, 1);

  // From the top down.
  float y = height - m.pad - titleH / 2;
  titleLabel_ = line(title_, m.titleSize, {0.5f, 0.5f});
  titleLabel_->setPosition(width / 2, y);
  panel->addChild(titleLabel_);
  // From here on y is the top edge of the next free line, so a line is centred at y - rowHeight /
  // 2 and then moves y down by rowHeight.
  y -= titleH / 2 + m.pad / 2;
  if (!message_.empty()) {
    messageLabel_ = line(message_, m.rowSize, {0.5f, 0.5f});
    messageLabel_->setPosition(width / 2, y - m.rowHeight / 2);
    panel->addChild(messageLabel_);
    y -= m.rowHeight;
  }
  for (int i = 0; i < rowCount; ++i) {
    const Row& row = rows_[static_cast<size_t>(i)];
    const float mid = y - m.rowHeight / 2;
    if (row.own) {
      auto mark = engine::LayerColor::create({kOwnRow.r, kOwnRow.g, kOwnRow.b, 255}, width - m.pad, m.rowHeight - 2);
      // One unit stays free above and below the mark, so it does not touch the neighbouring rows.
      mark->setPosition(m.pad / 2, y - m.rowHeight + 1);
      panel->addChild(mark);
      ownMarks_.push_back(mark);
    }
    std::vector<std::shared_ptr<engine::LabelTTF>> labels;
    const size_t n = row.cells.size();
    for (size_t c = 0; c < n; ++c) {
      // A row with a single cell keeps it on the left; only with two or more does the last one go
      // to the right edge.
      const bool last = n > 1 && c + 1 == n;
      auto l = line(row.cells[c], m.rowSize, {last ? 1.0f : 0.0f, 0.5f});
      // A leading narrow column (the rank) when there are three or more.
      float x = m.pad;
      // With a panel 360 wide and pad 12, inner is 336: three cells start at 12, start at about 59
      // and end at 348.
      if (last) x = m.pad + inner;
      else if (c > 0) x = m.pad + inner * 0.14f * static_cast<float>(c);
      l->setPosition(x, mid);
      panel->addChild(l);
      labels.push_back(l);
    }
    rowLabels_.push_back(std::move(labels));
    y -= m.rowHeight;
  }
  auto hint = line(kTapToClose, m.hintSize, {0.5f, 0.5f});
  hint->setColor(kHint);
  hint->setPosition(width / 2, m.pad + hintH / 2);
  panel->addChild(hint);
}

void ServiceSheet::registerWithTouchDispatcher() {
  engine::TouchDispatcher::sharedDispatcher().addTargetedDelegate(this, kSheetHandlerPriority, true);
}

bool ServiceSheet::touchBegan(engine::Touch&) {
  // An alert over the sheet answers first.
  if (!showing_ || platform::AlertCenter::shared().visibleAlert()) return false;
  pressed_ = true;
  return true;  // modal: nothing below sees the touch
}

void ServiceSheet::touchEnded(engine::Touch&) {
  if (!pressed_ || !showing_) return;
  // Cleared before the callback, so each press gives at most one tap.
  pressed_ = false;
  auto keep = sharedFromThis();  // the owner may let go of it inside the callback
  // Calls a copy, because close() empties onTap_ and would otherwise destroy the function while it
  // is still running.
  if (auto tap = onTap_) tap();
}

}  // namespace services
