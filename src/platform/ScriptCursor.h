#pragma once
// Plays a script one frame at a time: `wait N` lets N frames pass before
// the next command.
#include <vector>

#include "platform/Script.h"

namespace platform {

class ScriptCursor {
 public:
  explicit ScriptCursor(const Script* script = nullptr) : script_(script) {}
  // The commands to carry out in this frame (empty while waiting).
  std::vector<ScriptCommand> nextFrame();
  bool finished() const;

 private:
  const Script* script_;
  size_t next_ = 0;
  int waitLeft_ = 0;
};

}  // namespace platform
