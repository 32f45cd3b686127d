#pragma once
// Runs the actions of every node, one step per tick, before the nodes'
// own updates. Targets step in order of arrival, each target's actions in
// the order they were started; an action started during a step begins on
// the next tick.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Action.h"

namespace engine {

class Node;

class ActionManager {
 public:
  // The running director's action manager.
  static ActionManager& sharedManager();

  ActionManager();
  ~ActionManager();
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;

  void update(float dt);

  // Starts `action` on `target` (paused when the target is off the running tree).
  void addAction(ActionPtr action, Node* target, bool paused);
  // Removal stops the action (its stop() runs) without finishing it.
  void removeAction(const Action* action);
  void removeActionByTag(int tag, Node* target);
  void removeAllActionsFromTarget(Node* target);
  void removeAllActions();
  // The node is being destroyed: its actions go without stop().
  void forgetTarget(Node* target);

  ActionPtr getActionByTag(int tag, Node* target) const;
  int numberOfRunningActionsInTarget(Node* target) const;

  void pauseTarget(Node* target);
  void resumeTarget(Node* target);

 private:
  struct Entry {
    Node* target = nullptr;
    bool paused = false;
    bool dead = false;
    std::vector<ActionPtr> actions;  // a null slot is a removed action
  };
  std::shared_ptr<Entry> entry(const Node* target) const;
  void purge();

  std::vector<std::shared_ptr<Entry>> entries_;
  std::unordered_map<const Node*, std::shared_ptr<Entry>> index_;
  bool updating_ = false;
};

}  // namespace engine
