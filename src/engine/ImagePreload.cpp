/*
 * Decodes a list of pictures on one worker thread and hands each result over by path. start()
 * makes a slot per distinct path, decode() fills the slots in list order, and take() waits on a
 * slot, moves its picture out and erases it. The mutex guards the slots, but decoding runs outside
 * it.
 */
#include "engine/ImagePreload.h"

#include <system_error>

#include "platform/Log.h"

namespace engine {

ImagePreload& ImagePreload::shared() {
  static ImagePreload preload;
  return preload;
}

ImagePreload::~ImagePreload() { finish(); }

void ImagePreload::start(std::vector<std::string> paths) {
  // Assigning to a std::thread that is still joinable terminates the program, so the old worker is
  // joined first.
  finish();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& p : paths) slots_.try_emplace(p);
  }
  try {
    worker_ = std::thread([this, paths = std::move(paths)] { decode(paths); });
  } catch (const std::system_error& e) {
    platform::logWarning(std::string("ImagePreload: no worker (") + e.what() + "); pictures are decoded when shown");
    // With no worker no slot would become done, and take() would wait forever.
    std::lock_guard<std::mutex> lock(mutex_);
    slots_.clear();
  }
}

void ImagePreload::decode(const std::vector<std::string>& paths) {
  for (const auto& path : paths) {
    {
      // Taken or dropped meanwhile: nobody wants it any more.
      std::lock_guard<std::mutex> lock(mutex_);
      auto it = slots_.find(path);
      if (it == slots_.end() || it->second.done) continue;
    }
    Image image;
    const bool ok = image.initWithFile(path);
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = slots_.find(path);
    if (it == slots_.end()) continue;
    // Set after a failed decode too, so a waiting take() wakes and returns nothing.
    it->second.done = true;
    if (ok) it->second.image = std::move(image);
    decoded_.notify_all();
  }
}

std::optional<Image> ImagePreload::take(const std::string& path) {
  std::unique_lock<std::mutex> lock(mutex_);
  auto it = slots_.find(path);
  if (it == slots_.end()) return std::nullopt;
  decoded_.wait(lock, [&] { return it->second.done; });
  std::optional<Image> image = std::move(it->second.image);
  slots_.erase(it);
  return image;
}

void ImagePreload::finish() {
  // Joined before locking, because the worker needs the mutex to get through its list.
  if (worker_.joinable()) worker_.join();
  std::lock_guard<std::mutex> lock(mutex_);
  slots_.clear();
}

size_t ImagePreload::waiting() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return slots_.size();
}

}  // namespace engine
