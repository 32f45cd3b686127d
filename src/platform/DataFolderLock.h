#pragma once
// One game per data folder. Each copy caches what it read and commits over
// the other, so two copies on one folder could hand out goods unpaid; the
// first copy holds an advisory lock on the folder for as long as it runs and
// a second copy is turned away at start.
#include <string>

namespace platform {

class DataFolderLock {
 public:
  enum class Result { Held, Busy, Unavailable };

  // Takes the lock on `folder` for the rest of the process. Busy when another
  // process holds it; Unavailable (with the reason) when the folder cannot be
  // locked at all, in which case the game goes on unguarded.
  static Result acquire(const std::string& folder, std::string& why);
  // Lets the lock go (tests; the process's end does it otherwise).
  static void release();
};

}  // namespace platform
