#include "services/LocalRewards.h"

#include <climits>

#include "platform/JsonFields.h"
#include "platform/MainQueue.h"
#include "services/JsonFile.h"
#include "services/ServiceRecorder.h"

namespace services {
namespace {
constexpr const char* kService = "rewards";
void rec(const std::string& call, nlohmann::json args = nlohmann::json::object()) {
  ServiceRecorder::shared().record(kService, call, std::move(args));
}
}  // namespace

void LocalRewards::update() {
  rec("update");
  std::weak_ptr<LocalRewards> weak = weak_from_this();
  platform::MainQueue::post([weak] {
    auto self = weak.lock();
    if (!self) return;
    auto state = JsonFile::read(kFile);
    const int n = state ? static_cast<int>(
                              platform::JsonFields::integer(*state, "pending", 0, INT_MAX, 0, JsonFile::path(kFile)))
                        : 0;
    self->refreshed_ = true;
    self->setPending(n);
  });
}

std::shared_ptr<RewardsInboxButton> LocalRewards::createInboxButton() {
  rec("createInboxButton", {{"given", buttonAvailable_}});
  if (!buttonAvailable_) return nullptr;
  auto b = std::make_shared<RewardsInboxButton>(engine::Rect(0, 0, 60, 60));
  b->setBadgeCount(pending_);
  // Held weakly, so the caller owns the button. Only the latest button created gets badge updates.
  button_ = b;
  return b;
}

void LocalRewards::showInbox() {
  rec("showInbox", {{"pending", pending_}});
  inboxDisplayed_ = true;
  setPending(0);  // opening the inbox collects what waited
}

void LocalRewards::closeInbox() {
  rec("closeInbox");
  inboxDisplayed_ = false;
}

void LocalRewards::showOffer() {
  rec("showOffer");
  offerDisplayed_ = true;
}

void LocalRewards::closeOffer(bool accepted) {
  rec("closeOffer", {{"accepted", accepted}});
  if (!offerDisplayed_) return;
  offerDisplayed_ = false;
  if (accepted && pending_ < INT_MAX) setPending(pending_ + 1);
}

void LocalRewards::setPending(int n) {
  bool changed = n != pending_;
  pending_ = n;
  if (auto b = button_.lock()) b->setBadgeCount(n);
  // The badge is refreshed every time, but the file is written only when the count differs.
  if (changed) JsonFile::write(kFile, {{"pending", n}});
}

}  // namespace services
