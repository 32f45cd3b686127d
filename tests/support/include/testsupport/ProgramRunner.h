#pragma once
// Runs a program (the built game unless told otherwise) as a player or CI
// would, headless, and answers its exit status and what it printed. Each
// runner has a work folder of its own for the run's inputs and outputs.
#include <string>
#include <utility>
#include <vector>

#include "testsupport/TempFolder.h"

namespace testsupport {

struct ProgramRun {
  int status = -1;  // the exit status; -1 when the program did not exit (a signal)
  int signal = 0;   // the signal that ended it, if one did
  std::string out;  // what it wrote to stdout
  std::string err;  // and to stderr
  // Both streams, for looking a message up wherever it was printed.
  std::string output() const { return out + err; }
};

class ProgramRunner {
 public:
  // The built game with no sound card, no shader cache, offscreen frames,
  // and "data" in the work folder as its data folder.
  ProgramRunner();
  explicit ProgramRunner(std::string program);

  // Set for every later run, over what this process has.
  void setEnv(const std::string& name, const std::string& value);
  // The data folder passed as --data-dir, relative to the work folder; "" passes none.
  void setDataFolder(const std::string& name);

  // Runs with these arguments, each passed as it is (no shell in between).
  ProgramRun run(const std::vector<std::string>& args) const;
  // Runs with `args` split at spaces (for arguments without spaces).
  ProgramRun run(const std::string& args) const;

  const TempFolder& folder() const { return folder_; }
  TempFolder& folder() { return folder_; }
  // A path in the work folder.
  std::string file(const std::string& name) const { return folder_.file(name); }
  std::string read(const std::string& name) const { return folder_.read(name); }
  void write(const std::string& name, const std::string& bytes) const { folder_.write(name, bytes); }

 private:
  std::string program_;
  std::vector<std::pair<std::string, std::string>> env_;
  std::string dataFolder_;
  TempFolder folder_;
};

// `text` cut at spaces, empty pieces left out.
std::vector<std::string> splitArgs(const std::string& text);

}  // namespace testsupport
