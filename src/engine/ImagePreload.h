#pragma once
// Pictures of the first screen decoded ahead on one worker while the main
// thread makes the window and its GL context. The texture cache asks here
// first and uploads what it is handed on the main thread, as always; a
// picture never asked for, or whose decode failed here, it decodes itself
// (and says why it failed).
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Image.h"

namespace engine {

class ImagePreload {
 public:
  static ImagePreload& shared();
  ImagePreload() = default;
  ImagePreload(const ImagePreload&) = delete;
  ImagePreload& operator=(const ImagePreload&) = delete;
  ~ImagePreload();

  // Decodes the files (paths as the texture cache resolves them), in order,
  // on a worker. What an earlier start left is dropped first.
  void start(std::vector<std::string> paths);
  // The decoded picture of `path`, handed over once; waits while the worker
  // has yet to come to it. Nothing when it was not asked for or did not decode.
  std::optional<Image> take(const std::string& path);
  // Waits for the worker and drops what was not taken.
  void finish();
  // Pictures asked for and not yet taken.
  size_t waiting() const;

 private:
  struct Slot {
    bool done = false;
    std::optional<Image> image;
  };
  void decode(const std::vector<std::string>& paths);

  mutable std::mutex mutex_;
  std::condition_variable decoded_;
  std::map<std::string, Slot> slots_;
  std::thread worker_;
};

}  // namespace engine
