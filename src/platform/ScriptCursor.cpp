#include "platform/ScriptCursor.h"

namespace platform {

std::vector<ScriptCommand> ScriptCursor::nextFrame() {
  std::vector<ScriptCommand> out;
  if (!script_) return out;
  if (waitLeft_ > 0 && --waitLeft_ > 0) return out;
  const auto& cmds = script_->commands();
  while (next_ < cmds.size()) {
    const ScriptCommand& c = cmds[next_++];
    if (c.kind == ScriptCommand::Kind::Wait) {
      if (c.frames > 0) {
        waitLeft_ = c.frames;
        break;
      }
      continue;
    }
    out.push_back(c);
    // A screenshot shows the frame as it stands: what follows it waits for the next frame.
    if (c.kind == ScriptCommand::Kind::Quit || c.kind == ScriptCommand::Kind::Screenshot) break;
  }
  return out;
}

bool ScriptCursor::finished() const { return !script_ || (next_ >= script_->commands().size() && waitLeft_ == 0); }

}  // namespace platform
