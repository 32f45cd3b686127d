#pragma once
// A replay script (--script FILE): one command a line, played frame by
// frame by the application loop.
//   wait N          let N frames pass
//   down X Y        touch 1 begins at X Y (engine points)
//   move X Y        touch 1 moves
//   up              touch 1 ends
//   tap X Y         down, one frame, up
//   key NAME        a named key (escape, return, backspace, tab, left, right,
//                   up, down), "space", or one visible character typed
//   screenshot FILE after this frame's draw; the lines after it wait for the next frame
//   background / foreground / quit
// Blank lines and lines starting with # are skipped. A script with any
// malformed line is refused whole.
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct ScriptCommand {
  enum class Kind { Wait, Down, Move, Up, Key, Text, Screenshot, Background, Foreground, Quit };
  Kind kind = Kind::Wait;
  int frames = 0;      // Wait
  float x = 0, y = 0;  // Down, Move
  std::string text;    // Key name, typed Text, Screenshot path
  int line = 0;        // in the file, for messages
};

class Script {
 public:
  // Logs every malformed line as "<file>:<line>: <reason>" and answers
  // nothing when there is one.
  static std::optional<Script> parse(const std::string& text, const std::string& fileName = "script");
  // `fileRefused` tells a file that could not be taken at all (missing, a
  // folder, over BoundedFile::kScriptLimit) from one with malformed lines.
  static std::optional<Script> load(const std::string& path, bool* fileRefused = nullptr);

  // `tap` is already split into Down, Wait 1, Up.
  const std::vector<ScriptCommand>& commands() const { return commands_; }

 private:
  std::vector<ScriptCommand> commands_;
};

}  // namespace platform
