/*
 * Keeps one entry per node that has actions, held both in a list that fixes the stepping order and
 * in an index keyed by node. update() walks the list, while the removal methods find their entry
 * through the index and only empty its slots. The erasing is left to purge(), which runs at once
 * outside update() and after the loop inside it, so positions in an action list hold still while
 * actions run.
 */
#include "engine/ActionManager.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/Node.h"
#include "platform/Log.h"

namespace engine {

ActionManager& ActionManager::sharedManager() { return Director::sharedDirector().getActionManager(); }

ActionManager::ActionManager() = default;
ActionManager::~ActionManager() = default;

std::shared_ptr<ActionManager::Entry> ActionManager::entry(const Node* target) const {
  auto found = index_.find(target);
  return found == index_.end() ? nullptr : found->second;
}

void ActionManager::addAction(ActionPtr action, Node* target, bool paused) {
  if (!action || !target) {
    platform::logError("ActionManager: an action needs an action and a target");
    return;
  }
  auto e = entry(target);
  // `paused` counts only when the entry is made: a node that already has one keeps its own flag.
  if (!e) {
    e = std::make_shared<Entry>();
    e->target = target;
    e->paused = paused;
    index_[target] = e;
    entries_.push_back(e);
  }
  if (std::find(e->actions.begin(), e->actions.end(), action) != e->actions.end()) {
    platform::logError("ActionManager: the action already runs on this node");
    return;
  }
  e->actions.push_back(action);
  action->startWithTarget(target);
}

void ActionManager::removeAction(const Action* action) {
  if (!action) return;
  auto e = entry(action->getOriginalTarget());
  if (!e) return;
  for (auto& slot : e->actions)
    if (slot.get() == action) {
      // The slot is emptied before stop(), so code run by stop() no longer finds the action here;
      // `keep` holds it alive meanwhile.
      auto keep = std::move(slot);
      slot = nullptr;
      if (keep->getTarget()) keep->stop();
      break;
    }
  if (!updating_) purge();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  auto e = entry(target);
  if (!e) return;
  for (auto& slot : e->actions)
    if (slot && slot->getTag() == tag) {
      auto keep = std::move(slot);
      slot = nullptr;
      if (keep->getTarget()) keep->stop();
      break;
    }
  if (!updating_) purge();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  auto e = entry(target);
  if (!e) return;
  // Slots are emptied before each stop(), so a stop that stops more is safe.
  for (auto& slot : e->actions) {
    if (!slot) continue;
    auto keep = std::move(slot);
    slot = nullptr;
    if (keep->getTarget()) keep->stop();
  }
  if (!updating_) purge();
}

void ActionManager::forgetTarget(Node* target) {
  auto found = index_.find(target);
  if (found == index_.end()) return;
  // update() may hold this entry in its own copy of the list; the flag tells it to stop using the
  // node's pointer.
  found->second->dead = true;
  for (auto& slot : found->second->actions) slot = nullptr;
  index_.erase(found);
  if (!updating_) purge();
}

void ActionManager::removeAllActions() {
  // Targets are copied first, because each removal may purge and so shrink entries_.
  std::vector<Node*> targets;
  for (auto& e : entries_)
    if (!e->dead) targets.push_back(e->target);
  for (auto* t : targets) removeAllActionsFromTarget(t);
}

ActionPtr ActionManager::getActionByTag(int tag, Node* target) const {
  auto e = entry(target);
  if (!e) return nullptr;
  for (auto& a : e->actions)
    if (a && a->getTag() == tag) return a;
  return nullptr;
}

int ActionManager::numberOfRunningActionsInTarget(Node* target) const {
  auto e = entry(target);
  if (!e) return 0;
  return static_cast<int>(std::count_if(e->actions.begin(), e->actions.end(), [](auto& a) { return a != nullptr; }));
}

void ActionManager::pauseTarget(Node* target) {
  if (auto e = entry(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  if (auto e = entry(target)) e->paused = false;
}

// Drops the empty slots, then the entries left without any. A forgotten entry is already out of
// the index, so only a live one is erased there: the same address may by now belong to a new
// node's entry.
void ActionManager::purge() {
  for (auto& e : entries_) std::erase(e->actions, nullptr);
  std::erase_if(entries_, [this](const std::shared_ptr<Entry>& e) {
    if (!e->dead && e->actions.empty()) {
      index_.erase(e->target);
      e->dead = true;
    }
    return e->dead;
  });
}

void ActionManager::update(float dt) {
  updating_ = true;
  // Stepping walks a copy, since an action may add a node and so grow entries_; that node waits
  // for the next tick.
  const auto entries = entries_;
  for (auto& e : entries) {
    if (e->dead || e->paused) continue;
    // Keeps the node alive while its actions run: one may remove it.
    auto life = e->target->weak_from_this().lock();
    // Fixed before the loop: with 2 actions here, a third one added during a step gets index 2 and
    // is not stepped in this tick.
    const size_t count = e->actions.size();
    for (size_t i = 0; i < count && !e->dead && !e->paused; ++i) {
      ActionPtr action = e->actions[i];
      if (!action) continue;
      action->step(dt);
      if (e->dead || i >= e->actions.size() || e->actions[i] != action) continue;  // removed during its step
      if (action->isDone()) {
        e->actions[i] = nullptr;
        if (action->getTarget()) action->stop();
      }
    }
  }
  updating_ = false;
  purge();
}

}  // namespace engine
